// The divisions a chart or a plate design is asked for, as the user types
// them: "2-100,127,360", counts and ranges separated by commas; and the
// angles, "7.5,37d30m", each as --angle reads one (angle_text.h).
#ifndef PLATES_INPUT_DIVISION_LIST_H_
#define PLATES_INPUT_DIVISION_LIST_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plates/fault/fault.h"
#include "workshop/angle_steps.h"

namespace plates::input {

// More lines than any chart wants: a typing slip ("2-10000000") is
// refused at once rather than planned for minutes.
constexpr uint64_t DIVISION_LIST_MAX = 100000;

// Each N from 2 to DIVISIONS_MAX, ascending and each once, or the fault of
// the option ("--divisions", its field "divisions"), its words naming it.
fault::Result<std::vector<uint64_t>> parse_division_list(std::string_view option,
                                                         std::string_view text);

// The angles in the order given, or the fault of the option, as above.
struct AngleList {
  std::vector<workshop::AngleStep> angles;
  std::vector<std::string> texts;  // each as typed
};
fault::Result<AngleList> parse_angle_list(std::string_view option, std::string_view text);

}  // namespace plates::input

#endif  // PLATES_INPUT_DIVISION_LIST_H_
