// What the machinist tells vernier-plates about the job: the pitch-circle
// diameter that both plates are drilled on, the drill, and the unit that
// lengths are given and shown in. Lengths are held in millimetres inside.
#ifndef PLATES_INPUT_DRILLING_SETUP_H_
#define PLATES_INPUT_DRILLING_SETUP_H_

#include <optional>
#include <string>
#include <string_view>

namespace plates::input {

enum class LengthUnit { MM, INCH };

struct DrillingSetup {
  long double diameter_mm;  // of the pitch circle; each length a double's value
  long double drill_mm;
  LengthUnit unit;
};

constexpr long double MM_PER_INCH = 25.4L;
constexpr long double DEFAULT_DRILL_MM = 3.0L;
// Beyond these a length is a slip of the keyboard, not a dividing plate.
constexpr long double MIN_DIAMETER_MM = 1.0L;
constexpr long double MAX_DIAMETER_MM = 2000.0L;
constexpr long double MIN_DRILL_MM = 0.05L;
constexpr long double MAX_DRILL_MM = 100.0L;

// A length as the command line gives it: a decimal number, with a sign, a
// fraction and an exponent as it pleases ("80", "-2", "3.5", ".5", "1e2"),
// blanks around it ignored. Empty for anything else: hexadecimal such as
// 0x50, "inf" and "nan", trailing text, or a number beyond a double.
std::optional<double> parse_length(std::string_view text);

// What every command says of a length that parse_length refuses, the text
// as given escaped (outside_text.h), and what is wrong with it: a decimal
// comma named as such ("--diameter 150,5: a decimal comma; give a decimal
// point, as 150.5"), hexadecimal, a number out of range, no number.
std::string not_a_length(std::string_view option, std::string_view text);

// Checks the lengths as the user gave them (in inches when inch is set; no
// drill means the 3 mm default) and fills setup. Returns the complaint when a
// length is not a number or outside its range, naming the number as given,
// or nothing when all is well.
[[nodiscard]] std::optional<std::string> make_drilling_setup(double diameter,
                                                             std::optional<double> drill, bool inch,
                                                             DrillingSetup* setup);

// A length in the user's unit, with its unit name: "6.973 mm", "0.2745 in".
// Inches get one decimal more than millimetres.
std::string format_length(long double mm, LengthUnit unit, int mm_decimals);
long double length_in_unit(long double mm, LengthUnit unit);
const char* unit_name(LengthUnit unit);

// printf's fixed notation, without the "-0.000" that a value a hair below zero
// would give.
std::string fixed_text(long double value, int decimals);

// A value given, as briefly as it reads back the same, for a message that
// quotes it: 100.0000001, not the 100 of "%g".
std::string given_number_text(double value);

}  // namespace plates::input

#endif  // PLATES_INPUT_DRILLING_SETUP_H_
