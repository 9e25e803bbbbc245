// Golden case directories: see golden_cases.h.
#include "tests/golden_cases.h"

#include <algorithm>
#include <filesystem>

// Collects bare directory names from one level of dir, without descending; a dir that cannot be
// opened throws filesystem_error.
std::vector<std::string> golden_cases(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  // directory_iterator visits entries in an unspecified order.
  std::sort(names.begin(), names.end());
  return names;
}
