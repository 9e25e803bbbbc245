// Whether the outputs fit: see output_budget.h.
#include "plates/command/output_budget.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "plates/input/output_file.h"
#include "plates/render/plan_table.h"

using plates::input::STANDARD_OUTPUT_NAME;
using plates::render::byte_size_text;

namespace plates::command {

// Adds up the most that each output may take, file system by file system, and refuses the first
// that takes the sum past what is available there. The room kept back is a twentieth of the file
// system up to a cap: 10 GiB keeps 512 MiB, and from 20 GiB on it stays at 1 GiB. Outputs whose
// space cannot be bounded are passed over and count towards no sum.
uint64_t room_to_spare(uint64_t file_system_bytes) {
  return std::min(file_system_bytes / 20, ROOM_TO_SPARE_MAX);
}

std::optional<FreeSpace> free_space_for(const std::string& path) {
  if (path == STANDARD_OUTPUT_NAME) return std::nullopt;
  struct stat existing {};
  // A path that does not exist yet fails stat and goes on to its folder's space.
  if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return std::nullopt;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent path, which statvfs would reject.
  if (folder.empty()) folder = ".";
  struct statvfs vfs {};
  struct stat where {};
  if (::statvfs(folder.c_str(), &vfs) != 0 || ::stat(folder.c_str(), &where) != 0) {
    return std::nullopt;
  }
  // What an unprivileged user may take, as df shows it.
  const uint64_t free = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  const uint64_t size = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  const uint64_t spare = room_to_spare(size);
  // The numbers are unsigned, so a disk already below its spare room must give 0 rather than wrap
  // round.
  return FreeSpace{static_cast<uint64_t>(where.st_dev), free > spare ? free - spare : 0, free,
                   spare, folder == "." ? "the current folder" : folder.string()};
}

fault::Status outputs_do_not_fit(const std::vector<OutputSize>& outputs) {
  std::map<uint64_t, uint64_t> taken;  // by file system, the outputs so far
  for (const OutputSize& out : outputs) {
    const std::optional<FreeSpace> space = free_space_for(out.path);
    if (!space) continue;
    uint64_t& before = taken[space->device];
    // The sum stops at UINT64_MAX, so a huge bound cannot wrap to a small total and pass. With 3
    // GiB available, two outputs of 2 GiB each reach 4 GiB and the second is refused.
    const uint64_t total = out.bytes > UINT64_MAX - before ? UINT64_MAX : before + out.bytes;
    if (total > space->available) {
      const std::string with = out.bytes > space->available
                                   ? ""
                                   : " (with the outputs before it, " + byte_size_text(total) + ")";
      // Drops a leading "--", so "--steps" gives the field "steps".
      return fault::Fault{out.option.substr(out.option.rfind("--", 0) == 0 ? 2 : 0),
                          out.option + " " + out.path + ": " + out.what + " would take up to " +
                              byte_size_text(out.bytes) + with + ", more than the " +
                              byte_size_text(space->free) + " free in " + space->folder +
                              " can hold with " + byte_size_text(space->spare) +
                              " to spare; nothing was written"};
    }
    before = total;
  }
  return {};
}

}  // namespace plates::command
