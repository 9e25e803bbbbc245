// Whether a table is worth writing: see table_budget.h.
#include "plates/table_budget.h"

#include <filesystem>
#include <iterator>

std::string byte_size_text(uint64_t bytes) {
  const char* units[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB"};
  size_t unit = 0;
  uint64_t whole = bytes, tenths = 0;
  while (whole >= 1000 && unit + 1 < std::size(units)) {
    tenths = whole % 1000 / 100;
    whole /= 1000;
    ++unit;
  }
  std::string text = std::to_string(whole);
  if (unit > 0 && whole < 100) text += "." + std::to_string(tenths);
  return text + " " + units[unit];
}

// Returns the reason not to write, or nothing to go ahead. Naming the file lifts the
// TABLE_BYTES_UNASKED limit but not the check of free space.
std::optional<std::string> table_too_large(const std::string& path, uint64_t bytes, bool named) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // An existing path that isn't a regular file, such as /dev/null, skips both checks.
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return std::nullopt;
  }
  // A bare file name has an empty parent, which space() could not look up.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const std::filesystem::space_info space = std::filesystem::space(folder, ec);
  const std::string size = "the table would take up to " + byte_size_text(bytes);
  // If the free space can't be read, ec is set and this check is passed over.
  if (!ec && bytes > space.available) {
    const std::string where = folder == "." ? "the current folder" : folder.string();
    return "No table written: " + size + ", more than the " + byte_size_text(space.available) +
           " free in " + where + ". Free the space, or give --table FILE elsewhere.";
  }
  if (!named && bytes > TABLE_BYTES_UNASKED) {
    return "No table written: " + size + ". Give --table FILE to write it anyway.";
  }
  return std::nullopt;
}
