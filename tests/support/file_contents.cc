// Reading files back in tests: see file_contents.h.
#include "tests/support/file_contents.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A file that did not open inserts nothing here, so the result is an empty string and no error.
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no specified order, so sorting is what makes the list
  // comparable.
  std::sort(names.begin(), names.end());
  return names;
}
