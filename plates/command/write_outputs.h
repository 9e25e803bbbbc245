// Writing the output files of a run whole, or not at all.
#ifndef PLATES_COMMAND_WRITE_OUTPUTS_H_
#define PLATES_COMMAND_WRITE_OUTPUTS_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/atomic_output.h"
#include "plates/fault/fault.h"
#include "plates/input/output_file.h"
#include "plates/render/piece_sink.h"

namespace plates::command {

// One file to write and all of its text; or, for a text too large to hold
// (a division table of millions of rows, a step sheet of thousands of
// pages), a writer that makes it as it goes.
struct OutputText {
  std::string path;
  std::string text;
  render::PieceWriter writer = {};
};

// The outputs of a run, written whole and closed beside their names, not
// yet in place; dropped unless placed.
class WrittenOutputs {
 public:
  // Puts every file in place, each replacing any file of its name (through
  // a symlink, the file the link names), with every signal that would end
  // the process held off from now to its end: the program's last act, after
  // its text to standard output. Returns the failure: its field the path
  // of the file that could not be put in place, its message why.
  fault::Status place();

 private:
  friend fault::Status write_output_files(const std::vector<OutputText>&, WrittenOutputs*);
  std::vector<io::AtomicOutput> files_;
  std::vector<std::string> paths_;  // each file's, as its output names it
};

// Writes each text to its file, "-" to standard output as it comes. Every
// write, the sync and the close are checked. Returns ok when every file is
// whole in *written, else the failure, its field the path of the output
// that could not be written, its message why; after a failure no file is
// changed, and nothing of this run is left behind.
fault::Status write_output_files(const std::vector<OutputText>& outputs, WrittenOutputs* written);

// The name of an output in a message: "standard output" for "-", else the
// name escaped.
std::string output_shown(const std::string& path);

// A command's outputs and its text, in the order that keeps them true to
// each other: the files written whole beside their names, then the text
// (print, through the console's writes; to standard error where an output
// is "-"), then, only once the text is out, the files put in place. A
// failure is said on standard error after "who: " ("vernier-plates
// chart"), and then no file is changed. Returns the status.
int write_outputs_and_text(const std::vector<OutputText>& outputs, const std::string& who,
                           const std::function<void()>& print);

}  // namespace plates::command

#endif  // PLATES_COMMAND_WRITE_OUTPUTS_H_
