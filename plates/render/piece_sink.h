// Where a text too large to hold goes as it is made: piece by piece, to a
// sink that writes each piece on (a file being written whole or not at all,
// command/write_outputs.h). A division table of millions of rows and a step
// sheet of thousands of pages are made this way.
#ifndef PLATES_RENDER_PIECE_SINK_H_
#define PLATES_RENDER_PIECE_SINK_H_

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "plates/fault/fault.h"

namespace plates::render {

// Takes the next piece of a text; false when it could not be written.
using PieceSink = std::function<bool(std::string_view)>;

// Hands a text to the sink piece by piece. Returns the fault where the text
// could not be made. A piece the sink refused ends the writing and is no
// fault of the text: it is the file's own error, which is said when the
// file is finished.
using PieceWriter = std::function<fault::Status(const PieceSink&)>;

// A writer's status from a maker that says whether it wrote all and, where
// the text could not be made, why (why empty where the sink refused).
inline fault::Status text_status(bool written, std::string why) {
  if (written || why.empty()) return {};
  return fault::Fault{{}, std::move(why)};
}

}  // namespace plates::render

#endif  // PLATES_RENDER_PIECE_SINK_H_
