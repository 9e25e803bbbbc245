// Writing the output files of a run whole, or not at all.
#ifndef PLATES_COMMAND_WRITE_OUTPUTS_H_
#define PLATES_COMMAND_WRITE_OUTPUTS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "plates/render/piece_sink.h"

// One file to write and all of its text; or, for a text too large to hold
// (a division table of millions of rows, a step sheet of thousands of
// pages), a writer that makes it as it goes.
struct OutputText {
  std::string path;
  std::string text;
  PieceWriter writer = {};
};

// Which output could not be written, and why.
struct OutputFailure {
  size_t index;
  std::string why;
};

// Writes each text to its file. Every write, the sync and the close are
// checked, and the files are put in place only when all of them are
// complete, each replacing any file of its name (through a symlink, the file
// the link names). Returns the failure, or nothing when every file is in
// place; after a failure no file is changed, and nothing of this run is left
// behind.
[[nodiscard]] std::optional<OutputFailure> write_output_files(
    const std::vector<OutputText>& outputs);

#endif  // PLATES_COMMAND_WRITE_OUTPUTS_H_
