// Whole-file output: see write_outputs.h.
#include "plates/command/write_outputs.h"

#include <cstdio>
#include <utility>

#include "io/atomic_output.h"

std::optional<OutputFailure> write_output_files(const std::vector<OutputText>& outputs) {
  OutputFailure failure{0, {}};
  std::vector<AtomicOutput> files(outputs.size());
  std::vector<AtomicOutput*> pending;
  for (size_t i = 0; i < outputs.size(); ++i) {
    // The texts are whole in memory: one write each, into an unbuffered
    // stream so that nothing is copied.
    if (!files[i].open(outputs[i].path, &failure.why)) {
      failure.index = i;
      return failure;  // the files opened so far are discarded as they go
    }
    if (outputs[i].writer) {
      // Pieces go through the stream's own buffer; a failed write is kept
      // for the commit to report. A text that could not be made is
      // reported at once.
      AtomicOutput& file = files[i];
      std::string why;
      if (!outputs[i].writer(
              [&](std::string_view piece) { return file.write(piece.data(), piece.size()); },
              &why) &&
          !why.empty()) {
        failure.index = i;
        failure.why = std::move(why);
        return failure;  // every file opened is discarded as it goes
      }
    } else {
      std::setvbuf(files[i].stream(), nullptr, _IONBF, 0);
      files[i].write(outputs[i].text.data(), outputs[i].text.size());
    }
    pending.push_back(&files[i]);
  }
  if (commit_outputs(pending, &failure.index, &failure.why)) return std::nullopt;
  return failure;
}
