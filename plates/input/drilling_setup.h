// What the machinist tells vernier-plates about the job: the pitch-circle
// diameter that both plates are drilled on, the drill, and the unit that
// lengths are given and shown in. Lengths are held in millimetres inside,
// and read and written by plates/units/length_text.h.
#ifndef PLATES_INPUT_DRILLING_SETUP_H_
#define PLATES_INPUT_DRILLING_SETUP_H_

#include <optional>
#include <string>
#include <string_view>

#include "plates/fault/fault.h"
#include "plates/units/length_text.h"

namespace plates::input {

struct DrillingSetup {
  long double diameter_mm;  // of the pitch circle; each length a double's value
  long double drill_mm;
  units::LengthUnit unit;
};

constexpr long double DEFAULT_DRILL_MM = 3.0L;
// Beyond these a length is a slip of the keyboard, not a dividing plate.
constexpr long double MIN_DIAMETER_MM = 1.0L;
constexpr long double MAX_DIAMETER_MM = 2000.0L;
constexpr long double MIN_DRILL_MM = 0.05L;
constexpr long double MAX_DRILL_MM = 100.0L;

// What every command says of a length that parse_length refuses, the text
// as given escaped (outside_text.h), and what is wrong with it: a decimal
// comma named as such ("--diameter 150,5: a decimal comma; give a decimal
// point, as 150.5"), hexadecimal, a number out of range, no number.
std::string not_a_length(std::string_view option, std::string_view text);

// Checks the lengths as the user gave them (in inches when inch is set; no
// drill means the 3 mm default) and makes the setup. The fault, of the
// "diameter" or the "drill", names the number as given when a length is
// outside its range.
fault::Result<DrillingSetup> make_drilling_setup(double diameter, std::optional<double> drill,
                                                 bool inch);

}  // namespace plates::input

#endif  // PLATES_INPUT_DRILLING_SETUP_H_
