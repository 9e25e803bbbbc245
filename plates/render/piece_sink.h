// Where a text too large to hold goes as it is made: piece by piece, to a
// sink that writes each piece on (a file being written whole or not at all,
// command/write_outputs.h). A division table of millions of rows and a step
// sheet of thousands of pages are made this way.
#ifndef PLATES_RENDER_PIECE_SINK_H_
#define PLATES_RENDER_PIECE_SINK_H_

#include <functional>
#include <string_view>

#include "plates/fault/fault.h"

namespace plates::render {

// Takes the next piece of a text; false when it could not be written.
using PieceSink = std::function<bool(std::string_view)>;

// Hands a text to the sink piece by piece. Returns the fault when the text
// could not be made; a piece the sink refused is no fault of the writer's
// (it may stop there, done): the file's own error is reported.
using PieceWriter = std::function<fault::Status(const PieceSink&)>;

}  // namespace plates::render

#endif  // PLATES_RENDER_PIECE_SINK_H_
