// Writing the output files of a run whole, or not at all.
#ifndef PLATES_OUTPUT_FILE_H_
#define PLATES_OUTPUT_FILE_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Takes the next piece of a text; false when it could not be written.
using PieceSink = std::function<bool(std::string_view)>;

// Hands a text to the sink piece by piece. Returns false when the sink
// refused a piece, or when the text could not be made, with why in *why
// (left empty where the sink refused: the file's own error is reported).
using PieceWriter = std::function<bool(const PieceSink&, std::string* why)>;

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

// True when the two paths name one file, existing or not: through symlinks
// to it or to the folders on the way.
bool same_output_file(const std::string& a, const std::string& b);

// The message for two options that name one file, path as the first gives
// it, escaped.
std::string same_output_fault(const std::string& first_option, const std::string& second_option,
                              const std::string& path);

// Why the path an option names cannot be an output file, found before any
// work starts: an empty name, an option taken for the name (CLI11 takes the
// next argument whatever it is, so "--csv --svg s.svg" would write a file
// named --svg), a folder, a folder that does not exist, or a FIFO, which
// would hold the run until something reads it. A device such as /dev/null
// is a file to write. Nothing when the path can be written; the message
// shows the path escaped (outside_text.h).
std::optional<std::string> output_path_fault(const std::string& option, const std::string& path);

#endif  // PLATES_OUTPUT_FILE_H_
