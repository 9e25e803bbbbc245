// Whether a table is worth writing: see table_budget.h.
#include "plates/command/table_budget.h"

#include <filesystem>

#include "plates/input/output_file.h"
#include "plates/render/plan_table.h"

namespace plates::command {

std::optional<std::string> table_too_large(const std::string& path, uint64_t bytes, bool named) {
  if (path == input::STANDARD_OUTPUT_NAME) return std::nullopt;  // a pipe has no bound
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return std::nullopt;
  }
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const std::filesystem::space_info space = std::filesystem::space(folder, ec);
  const std::string size = "the table would take up to " + render::byte_size_text(bytes);
  if (!ec && bytes > space.available) {
    const std::string where = folder == "." ? "the current folder" : folder.string();
    return "No table written: " + size + ", more than the " +
           render::byte_size_text(space.available) + " free in " + where +
           ". Free the space, or give --table FILE elsewhere.";
  }
  if (!named && bytes > TABLE_BYTES_UNASKED) {
    return "No table written: " + size + ". Give --table FILE to write it anyway.";
  }
  return std::nullopt;
}

}  // namespace plates::command
