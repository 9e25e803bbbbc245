// Whole-file output: see output_file.h.
#include "plates/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

void remove_output_file(const std::string& path) {
  std::error_code ignored;
  if (fs::is_regular_file(fs::symlink_status(path, ignored))) fs::remove(path, ignored);
}

std::optional<std::string> write_output_file(const std::string& path, const std::string& text) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return std::strerror(errno);
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  ok = std::fflush(out) == 0 && ok;
  int saved = errno;
  ok = std::fclose(out) == 0 && ok;
  if (ok) return std::nullopt;
  const std::string why = std::strerror(saved != 0 ? saved : errno);
  remove_output_file(path);
  return why;
}
