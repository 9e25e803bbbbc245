// Whole-file output: see write_outputs.h.
#include "plates/command/write_outputs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/console_io.h"
#include "plates/input/outside_text.h"

using console::con_output_errno;
using console::con_output_failed;
using console::con_set_streams;

using io::AtomicOutput;
using io::finish_outputs;
using io::hold_signals_until_exit;
using io::place_outputs;
using plates::input::STANDARD_OUTPUT_NAME;

namespace plates::command {

namespace {

// Writes a run's outputs in two phases. In the first, write_output_files fills one AtomicOutput
// per output and finish_outputs completes them as a batch; in the second, WrittenOutputs::place
// hands the same objects to place_outputs. Files and paths sit at equal indexes, so the index a
// failing batch call reports also finds the path for the Fault. write_outputs_and_text runs the
// command's print between the phases, so a failure of the console's output returns before place is
// reached.
std::vector<AtomicOutput*> pointers(std::vector<AtomicOutput>* files) {
  std::vector<AtomicOutput*> all;
  for (AtomicOutput& file : *files) all.push_back(&file);
  return all;
}

}  // namespace

fault::Status write_output_files(const std::vector<OutputText>& outputs, WrittenOutputs* written) {
  std::vector<AtomicOutput>& files = written->files_;
  files.clear();
  // Sized once, before any address is taken: the writer's lambda holds a reference into this
  // vector and pointers() collects addresses of its elements, which a later growth would leave
  // dangling.
  files.resize(outputs.size());
  written->paths_.clear();
  // Copied because place() has no access to `outputs`, yet must turn the index of a failed file
  // into its path.
  for (const OutputText& out : outputs) written->paths_.push_back(out.path);
  std::string why;
  for (size_t i = 0; i < outputs.size(); ++i) {
    const bool opened = outputs[i].path == STANDARD_OUTPUT_NAME
                            ? files[i].open_standard_output(&why)
                            : files[i].open(outputs[i].path, &why);
    if (!opened) {
      files.clear();  // the files opened so far are discarded as they go
      return fault::Fault{outputs[i].path, why};
    }
    if (outputs[i].writer) {
      // Pieces go through the stream's own buffer; a failed write is kept
      // for the finish to report. A text that could not be made is
      // reported at once.
      AtomicOutput& file = files[i];
      fault::Status made = outputs[i].writer(
          [&](std::string_view piece) { return file.write(piece.data(), piece.size()); });
      if (!made.ok()) {
        files.clear();
        return fault::Fault{outputs[i].path, fault::describe(made.fault())};
      }
    } else {
      // The texts are whole in memory: one write each, into an unbuffered
      // stream so that nothing is copied.
      std::setvbuf(files[i].stream(), nullptr, _IONBF, 0);
      files[i].write(outputs[i].text.data(), outputs[i].text.size());
    }
  }
  size_t failed = 0;
  const std::vector<AtomicOutput*> all = pointers(&files);
  // Empty braces make the ok Status. This is the one way out with ok, and it leaves the files in
  // *written for place().
  if (finish_outputs(all, &failed, &why)) return {};
  files.clear();
  return fault::Fault{outputs[failed].path, why};
}

fault::Status WrittenOutputs::place() {
  hold_signals_until_exit();
  size_t failed = 0;
  std::string why;
  const std::vector<AtomicOutput*> all = pointers(&files_);
  if (place_outputs(all, &failed, &why)) return {};
  return fault::Fault{paths_[failed], why};
}

std::string output_shown(const std::string& path) {
  return path == STANDARD_OUTPUT_NAME ? "standard output" : input::printable_text(path);
}

int write_outputs_and_text(const std::vector<OutputText>& outputs, const std::string& who,
                           const std::function<void()>& print) {
  const bool to_standard_output =
      std::any_of(outputs.begin(), outputs.end(),
                  [](const OutputText& out) { return out.path == STANDARD_OUTPUT_NAME; });
  // Must come before print: with "-" among the outputs, standard output already carries that
  // output's own bytes, and the command's text would be mixed into them.
  if (to_standard_output) con_set_streams(stdin, stderr);
  const auto cannot_write = [&](const fault::Fault& failure) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", who.c_str(),
                 output_shown(failure.field).c_str(),
                 input::printable_text(failure.message).c_str());
    return EXIT_FAILURE;
  };
  WrittenOutputs written;
  if (fault::Status status = write_output_files(outputs, &written); !status.ok()) {
    return cannot_write(status.fault());
  }
  print();
  // print returns nothing, so the failure of its writes is learnt from the console's own state.
  // Returning here destroys `written` without a call to place().
  if (con_output_failed()) {
    std::fprintf(stderr, "%s: cannot write %s: %s; no file was written\n", who.c_str(),
                 to_standard_output ? "standard error" : "standard output",
                 std::strerror(con_output_errno()));
    return EXIT_FAILURE;
  }
  if (fault::Status status = written.place(); !status.ok()) return cannot_write(status.fault());
  return EXIT_SUCCESS;
}

}  // namespace plates::command
