// Which file an output writes: see output_identity.h.
#include "io/output_identity.h"

#include <filesystem>
#include <system_error>

#include "io/atomic_output.h"

namespace io {

std::string output_identity(const std::string& path) {
  namespace fs = std::filesystem;
  std::string target;
  // When no link can be followed, the path itself is the target.
  if (follow_output_links(path, &target) != 0) target = path;
  const fs::path name(target);
  fs::path folder = name.parent_path();
  // A bare name has no parent path; with "." in its place, chart.csv and ./chart.csv get one
  // identity.
  if (folder.empty()) folder = ".";
  std::error_code ignored;
  const fs::path canonical = fs::weakly_canonical(fs::absolute(folder, ignored), ignored);
  return (canonical / name.filename()).lexically_normal().string();
}

}  // namespace io
