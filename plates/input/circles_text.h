// The circles of simple indexing as the user types them: a --have list of
// hole counts and the names of the sets, read into the ascending list of
// circles the planning core takes (workshop/index_circles.h).
#ifndef PLATES_INPUT_CIRCLES_TEXT_H_
#define PLATES_INPUT_CIRCLES_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plates/fault/fault.h"

namespace plates::input {

// A circle of simple indexing has 2 to 100000 holes: more than any plate
// holds, so that a circle drilled for the job can be named too.
constexpr uint64_t INDEX_CIRCLE_MIN = 2;
constexpr uint64_t INDEX_CIRCLE_MAX = 100000;

// Reads a --have list: comma-separated hole counts (INDEX_CIRCLE_MIN to
// INDEX_CIRCLE_MAX), "bs" and "cincinnati" for those sets, or "none" alone
// for no circles. Returns the circles ascending, each once, or the fault of
// the "have".
fault::Result<std::vector<uint64_t>> parse_index_circles(std::string_view text);

}  // namespace plates::input

#endif  // PLATES_INPUT_CIRCLES_TEXT_H_
