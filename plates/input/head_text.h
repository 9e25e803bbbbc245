// A head as the user names and types it: the names a head can have, the
// --have list of index plates and the --gears list of change gears, read
// into the numbers the planning core keeps in a head
// (workshop/dividing_head.h), and both lists written back in the forms they
// are read in, for the plan's report and the heads' list.
#ifndef PLATES_INPUT_HEAD_TEXT_H_
#define PLATES_INPUT_HEAD_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plates/fault/fault.h"

namespace plates::input {

constexpr size_t HEAD_NAME_MAX = 32;

// Whether a name can be a head's: 1 to HEAD_NAME_MAX of a-z, 0-9, '-', '_'.
bool valid_head_name(std::string_view name);

// Reads a --have list of plates: plates separated by '/', each plate's
// circles by ',' (hole counts, HEAD_CIRCLE_MIN to HEAD_CIRCLE_MAX); "bs" or
// "cincinnati" for those plates, alone or together ("bs,cincinnati"), but
// not among hole counts; "none" alone for no plates. Each plate's
// circles ascending, each once; else the fault of the "have".
fault::Result<std::vector<std::vector<uint64_t>>> parse_plate_groups(std::string_view text);

// Reads a --gears list: teeth separated by ',', a gear owned twice named
// twice; "none" for no gears. Ascending; else the fault of the "gears".
fault::Result<std::vector<uint64_t>> parse_gear_list(std::string_view text);

// Reads a --dial: MARKS, or MARKS/LINES for a vernier of LINES lines to a
// mark (MARKS 2 to DIAL_MARKS_MAX, LINES 2 to DIAL_LINES_MAX); "none" for no
// dial (marks 0); else the fault of the "dial".
struct DialText {
  uint64_t marks = 0;
  uint64_t lines = 0;  // 0 without a vernier
};
fault::Result<DialText> parse_dial(std::string_view text);

// "240/6", "100" or "none": the form a dial is read in.
std::string dial_text(uint64_t marks, uint64_t lines);

// "15,16,17/21,23,27" and "24,24,28": the forms the lists are read in.
std::string plates_text(const std::vector<std::vector<uint64_t>>& plates);
std::string gears_text(const std::vector<uint64_t>& gears);

}  // namespace plates::input

#endif  // PLATES_INPUT_HEAD_TEXT_H_
