// Whole-file output: see output_file.h.
#include "plates/output_file.h"

#include <filesystem>

#include "vernier/atomic_output.h"
#include "vernier/output_identity.h"

bool write_output_files(const std::vector<OutputText>& outputs, size_t* failed,
                        std::string* error) {
  std::vector<AtomicOutput> files(outputs.size());
  std::vector<AtomicOutput*> pending;
  for (size_t i = 0; i < outputs.size(); ++i) {
    // The texts are whole in memory: one write each, into an unbuffered
    // stream so that nothing is copied.
    if (!files[i].open(outputs[i].path, error)) {
      *failed = i;
      return false;  // the files opened so far are discarded as they go
    }
    std::setvbuf(files[i].stream(), nullptr, _IONBF, 0);
    files[i].write(outputs[i].text.data(), outputs[i].text.size());
    pending.push_back(&files[i]);
  }
  return commit_outputs(pending, failed, error);
}

bool same_output_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return output_identity(a) == output_identity(b);
}
