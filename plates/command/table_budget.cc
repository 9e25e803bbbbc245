// Whether a table is worth writing: see table_budget.h.
#include "plates/command/table_budget.h"

#include "plates/command/output_budget.h"
#include "plates/render/plan_table.h"

namespace plates::command {

std::optional<std::string> table_too_large(const std::string& path, uint64_t bytes, bool named) {
  const std::optional<FreeSpace> space = free_space_for(path);
  if (!space) return std::nullopt;  // a device, a FIFO or standard output: no bound
  const std::string size = "the table would take up to " + render::byte_size_text(bytes);
  if (bytes > space->available) {
    return "No table written: " + size + ", more than the " + render::byte_size_text(space->free) +
           " free in " + space->folder + " can hold with " + render::byte_size_text(space->spare) +
           " to spare. Free the space, or give --table FILE elsewhere.";
  }
  if (!named && bytes > TABLE_BYTES_UNASKED) {
    return "No table written: " + size + ". Give --table FILE to write it anyway.";
  }
  return std::nullopt;
}

}  // namespace plates::command
