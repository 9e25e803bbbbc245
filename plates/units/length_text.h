// Lengths as the command line gives them and as every output shows them:
// a decimal number read, and a length in millimetres written in the unit
// the user works in, millimetres or inches. Lengths are held in
// millimetres inside; the job's lengths and their ranges are
// plates/input/drilling_setup.h's.
#ifndef PLATES_UNITS_LENGTH_TEXT_H_
#define PLATES_UNITS_LENGTH_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

namespace plates::units {

enum class LengthUnit { MM, INCH };

constexpr long double MM_PER_INCH = 25.4L;

// A length as the command line gives it: a decimal number, with a sign, a
// fraction and an exponent as it pleases ("80", "-2", "3.5", ".5", "1e2"),
// blanks around it ignored. Empty for anything else: hexadecimal such as
// 0x50, "inf" and "nan", trailing text, or a number beyond a double.
std::optional<double> parse_length(std::string_view text);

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

}  // namespace plates::units

#endif  // PLATES_UNITS_LENGTH_TEXT_H_
