// The dividing heads a machinist owns: the worm ratio, the index plates
// (each plate with its circles, since a compound move stays on one plate),
// the change gears, and whether the head takes a gear train from the spindle
// to the plate (differential indexing).
//
// Three heads are built in (bs, cincinnati, rotary90); more come from a
// heads file, and --ratio, --have and --gears override a head's parts: their
// texts are read by plates/input/ (heads_file.h, head_text.h).
#ifndef WORKSHOP_DIVIDING_HEAD_H_
#define WORKSHOP_DIVIDING_HEAD_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workshop {

// The limits of a head, built in or from a file: index plates' circles of
// up to 1000 holes, few enough that a compound move's search, which pairs
// every two circles of a plate, stays well under a second.
constexpr uint64_t HEAD_RATIO_MAX = 10000;
constexpr uint64_t HEAD_PLATES_MAX = 8;
constexpr uint64_t PLATE_CIRCLES_MAX = 32;
constexpr uint64_t HEAD_CIRCLE_MIN = 2;
constexpr uint64_t HEAD_CIRCLE_MAX = 1000;
// A compound train tries every four gears of the set in order: 32 gears are
// under a million trains, more than any head's box holds.
constexpr uint64_t HEAD_GEARS_MAX = 32;
constexpr uint64_t GEAR_TEETH_MIN = 8;
constexpr uint64_t GEAR_TEETH_MAX = 1000;
constexpr uint64_t HEAD_IDLERS_MAX = 3;
// A dial on the crank: its graduations a turn, and a vernier's lines that
// split one graduation.
constexpr uint64_t DIAL_MARKS_MAX = 100000;
constexpr uint64_t DIAL_LINES_MAX = 1000;

struct DividingHead {
  std::string name;
  uint64_t ratio;                             // crank turns per spindle turn
  std::vector<std::vector<uint64_t>> plates;  // each ascending, each circle once
  std::vector<uint64_t> gears;                // ascending; a gear owned twice is listed twice
  bool takes_train;                           // a train can be set from the spindle to the plate
  // The idlers between the two gears of a simple train that make the plate
  // turn with the crank; one more reverses it. A compound train, whose
  // middle pair turns together, needs one idler fewer for the same way
  // (or one more where that would be none less than none).
  uint64_t simple_with_idlers;
  // A dial on the crank, where the head has one: the marks of its turn,
  // and the lines of a vernier beside it that split one mark (only with
  // marks); rotary90's is 240 marks and 6 lines. The dial's method reads
  // them (dial_indexing.h).
  std::optional<uint64_t> dial_marks = std::nullopt;
  std::optional<uint64_t> dial_lines = std::nullopt;
};

// The heads built in, in the order `vernier-plates heads` lists them.
const std::vector<DividingHead>& builtin_heads();

// The built-in or listed head of that name; empty when there is none.
std::optional<DividingHead> find_head(std::string_view name,
                                      const std::vector<DividingHead>& more = {});

// Every circle of every plate, ascending, each once.
std::vector<uint64_t> head_circles(const DividingHead& head);

}  // namespace workshop

#endif  // WORKSHOP_DIVIDING_HEAD_H_
