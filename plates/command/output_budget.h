// Whether the outputs of a run fit in the free space of their folders, told
// before the search from the most each can take (render/output_bounds.h,
// render/plan_table.h), so that no run fills a disk: an output that would
// not fit with room to spare is refused, with its size named, before any
// work, and nothing is written.
#ifndef PLATES_COMMAND_OUTPUT_BUDGET_H_
#define PLATES_COMMAND_OUTPUT_BUDGET_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plates/fault/fault.h"

namespace plates::command {

// The free space a run leaves on a file system at least: a twentieth of
// it, or 1 GiB where that is less, for whatever else needs the disk.
constexpr uint64_t ROOM_TO_SPARE_MAX = uint64_t{1} << 30;
uint64_t room_to_spare(uint64_t file_system_bytes);

// The space an output to path may take: its folder's free space less the
// room to spare, and which file system that is. Nothing when it has no
// bound: "-" (standard output), a device or a FIFO, written in place, or a
// folder whose space cannot be told.
struct FreeSpace {
  uint64_t device;     // the file system's
  uint64_t available;  // for the outputs
  uint64_t free;       // all that is free
  uint64_t spare;      // the room kept
  std::string folder;  // "the current folder", or the folder's name as given
};
std::optional<FreeSpace> free_space_for(const std::string& path);

struct OutputSize {
  std::string option;  // "--steps"
  std::string path;
  std::string what;  // "the step list"
  uint64_t bytes;    // at most
};

// Why the outputs cannot be written: the first that, with those before it
// on its file system, would leave less than the room to spare. The message
// names the option, the file, the size and the space, as given (the caller
// escapes it for the terminal); the fault is the option's ("steps").
fault::Status outputs_do_not_fit(const std::vector<OutputSize>& outputs);

}  // namespace plates::command

#endif  // PLATES_COMMAND_OUTPUT_BUDGET_H_
