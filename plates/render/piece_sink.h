// Where a text too large to hold goes as it is made: piece by piece, to a
// sink that writes each piece on (a file being written whole or not at all,
// command/write_outputs.h). A division table of millions of rows and a step
// sheet of thousands of pages are made this way.
#ifndef PLATES_RENDER_PIECE_SINK_H_
#define PLATES_RENDER_PIECE_SINK_H_

#include <functional>
#include <string>
#include <string_view>

// Takes the next piece of a text; false when it could not be written.
using PieceSink = std::function<bool(std::string_view)>;

// Hands a text to the sink piece by piece. Returns false when the sink
// refused a piece, or when the text could not be made, with why in *why
// (left empty where the sink refused: the file's own error is reported).
using PieceWriter = std::function<bool(const PieceSink&, std::string* why)>;

#endif  // PLATES_RENDER_PIECE_SINK_H_
