// Whole-file output: see write_outputs.h.
#include "plates/command/write_outputs.h"

#include <cstdio>
#include <utility>

#include "plates/input/outside_text.h"

using io::AtomicOutput;
using io::finish_outputs;
using io::hold_signals_until_exit;
using io::place_outputs;
using plates::input::STANDARD_OUTPUT_NAME;

namespace plates::command {

namespace {

std::vector<AtomicOutput*> pointers(std::vector<AtomicOutput>* files) {
  std::vector<AtomicOutput*> all;
  for (AtomicOutput& file : *files) all.push_back(&file);
  return all;
}

}  // namespace

std::optional<OutputFailure> write_output_files(const std::vector<OutputText>& outputs,
                                                WrittenOutputs* written) {
  OutputFailure failure{0, {}};
  std::vector<AtomicOutput>& files = written->files_;
  files.clear();
  files.resize(outputs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    const bool opened = outputs[i].path == STANDARD_OUTPUT_NAME
                            ? files[i].open_standard_output(&failure.why)
                            : files[i].open(outputs[i].path, &failure.why);
    if (!opened) {
      failure.index = i;
      files.clear();  // the files opened so far are discarded as they go
      return failure;
    }
    if (outputs[i].writer) {
      // Pieces go through the stream's own buffer; a failed write is kept
      // for the finish to report. A text that could not be made is
      // reported at once.
      AtomicOutput& file = files[i];
      std::string why;
      if (!outputs[i].writer(
              [&](std::string_view piece) { return file.write(piece.data(), piece.size()); },
              &why) &&
          !why.empty()) {
        failure.index = i;
        failure.why = std::move(why);
        files.clear();
        return failure;
      }
    } else {
      // The texts are whole in memory: one write each, into an unbuffered
      // stream so that nothing is copied.
      std::setvbuf(files[i].stream(), nullptr, _IONBF, 0);
      files[i].write(outputs[i].text.data(), outputs[i].text.size());
    }
  }
  const std::vector<AtomicOutput*> all = pointers(&files);
  if (finish_outputs(all, &failure.index, &failure.why)) return std::nullopt;
  files.clear();
  return failure;
}

std::optional<OutputFailure> WrittenOutputs::place() {
  hold_signals_until_exit();
  OutputFailure failure{0, {}};
  const std::vector<AtomicOutput*> all = pointers(&files_);
  if (place_outputs(all, &failure.index, &failure.why)) return std::nullopt;
  return failure;
}

std::string output_shown(const std::string& path) {
  return path == STANDARD_OUTPUT_NAME ? "standard output" : input::printable_text(path);
}

}  // namespace plates::command
