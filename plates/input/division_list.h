// The divisions a chart or a plate design is asked for, as the user types
// them: "2-100,127,360", counts and ranges separated by commas; and the
// angles, "7.5,37d30m", each as --angle reads one (angle_text.h).
#ifndef PLATES_INPUT_DIVISION_LIST_H_
#define PLATES_INPUT_DIVISION_LIST_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workshop/angle_steps.h"

namespace plates::input {

// More lines than any chart wants: a typing slip ("2-10000000") is
// refused at once rather than planned for minutes.
constexpr uint64_t DIVISION_LIST_MAX = 100000;

// Each N from 2 to DIVISIONS_MAX, ascending and each once, or the complaint
// (naming option, "--divisions").
struct DivisionList {
  std::vector<uint64_t> divisions;
  std::string complaint;  // empty when the list was read
};
DivisionList parse_division_list(std::string_view option, std::string_view text);

// The angles in the order given, or the complaint.
struct AngleList {
  std::vector<workshop::AngleStep> angles;
  std::vector<std::string> texts;  // each as typed
  std::string complaint;
};
AngleList parse_angle_list(std::string_view option, std::string_view text);

}  // namespace plates::input

#endif  // PLATES_INPUT_DIVISION_LIST_H_
