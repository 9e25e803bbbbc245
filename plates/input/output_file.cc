// Whole-file output: see output_file.h.
#include "plates/output_file.h"

#include <filesystem>

#include "io/atomic_output.h"
#include "io/output_identity.h"
#include "plates/outside_text.h"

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

std::optional<std::string> output_path_fault(const std::string& option, const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return option + ": no file named";
  const std::string shown = printable_text(path);
  const std::string named = option + " " + shown;
  if (path[0] == '-') {
    return named + ": a file name, not an option, was expected (for a file of that name, give ./" +
           shown + ")";
  }
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) return named + ": that is a folder; name a file to write";
  if (fs::is_fifo(status)) {
    return named +
           ": that is a FIFO, which would hold the run until something reads it; name a "
           "file to write";
  }
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    return named + ": there is no folder " + printable_text(folder.string()) + " to write it in";
  }
  return std::nullopt;
}

std::string same_output_fault(const std::string& first_option, const std::string& second_option,
                              const std::string& path) {
  return first_option + " and " + second_option + " name the same file, " + printable_text(path);
}

bool same_output_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return output_identity(a) == output_identity(b);
}
