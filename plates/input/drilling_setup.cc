// The job's lengths and their units: see drilling_setup.h.
#include "plates/input/drilling_setup.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plates/input/outside_text.h"

using plates::units::format_length;
using plates::units::given_number_text;
using plates::units::LengthUnit;
using plates::units::MM_PER_INCH;
using plates::units::parse_length;

namespace plates::input {

namespace {

// "from 1 mm to 2000 mm": each bound with the decimals given for
// millimetres, to which inches add one.
std::string range_text(long double low_mm, long double high_mm, LengthUnit unit, int low_decimals,
                       int high_decimals) {
  return "from " + format_length(low_mm, unit, low_decimals) + " to " +
         format_length(high_mm, unit, high_decimals);
}

}  // namespace

std::string not_a_length(std::string_view option, std::string_view text) {
  const std::string given = std::string(option) + " " + printable_text(text) + ": ";
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return std::string(option) + " " + (text.empty() ? "\"\"" : printable_text(text)) +
           ": no number given; give a decimal number, as 80, 3.5 or 1e2";
  }
  std::string_view number = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  // A decimal comma, as much of Europe writes 150,5: said as such, with the
  // number it would be.
  const size_t comma = number.find(',');
  if (comma != std::string_view::npos && number.find(',', comma + 1) == std::string_view::npos) {
    std::string pointed(number);
    pointed[comma] = '.';
    if (comma > 0 && comma + 1 < number.size() &&
        std::isdigit(static_cast<unsigned char>(number[comma - 1])) &&
        std::isdigit(static_cast<unsigned char>(number[comma + 1])) && parse_length(pointed)) {
      return given + "a decimal comma; give a decimal point, as " + pointed;
    }
  }
  // The next option, taken for the value of one left without it.
  if (number.size() > 1 && number[0] == '-' &&
      std::isalpha(static_cast<unsigned char>(number[1]))) {
    return given + "a number, not an option, was expected";
  }
  if (number.size() > 2 && number.substr(0, 2) == "--")
    return given + "a number, not an option, was expected";
  if (!number.empty() && (number[0] == '+' || number[0] == '-')) number.remove_prefix(1);
  if (number.size() > 1 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X')) {
    return given + "not a decimal number; give one as 80, 3.5 or 1e2, never hexadecimal";
  }
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                            std::chars_format::general);
  if (error == std::errc::result_out_of_range && end == number.data() + number.size()) {
    return given + "a number out of range";
  }
  return given + "not a decimal number; give one as 80, 3.5 or 1e2";
}

fault::Result<DrillingSetup> make_drilling_setup(double diameter, std::optional<double> drill,
                                                 bool inch) {
  const LengthUnit unit = inch ? LengthUnit::INCH : LengthUnit::MM;
  // The lengths in mm are rounded to double once, with double's own
  // product: long double is x87's here and 128 bits in WebAssembly, and the
  // plan and the drawing must come out the same from both.
  const double scale = inch ? static_cast<double>(MM_PER_INCH) : 1.0;
  const auto diameter_mm = static_cast<long double>(diameter * scale);
  // Written so that a NaN fails the test as well.
  if (!(diameter_mm >= MIN_DIAMETER_MM && diameter_mm <= MAX_DIAMETER_MM)) {
    return fault::Fault{
        "diameter",
        "--diameter " + given_number_text(diameter) + ": the pitch-circle diameter must be " +
            range_text(MIN_DIAMETER_MM, MAX_DIAMETER_MM, unit, inch ? 1 : 0, inch ? 1 : 0)};
  }
  long double drill_mm = DEFAULT_DRILL_MM;
  if (drill) {
    drill_mm = static_cast<long double>(*drill * scale);
    // Below the least a drill can be, it would be shown as 0.000 mm.
    if (!(drill_mm >= MIN_DRILL_MM && drill_mm <= MAX_DRILL_MM)) {
      return fault::Fault{
          "drill", "--drill " + given_number_text(*drill) + ": the drill's diameter must be " +
                       range_text(MIN_DRILL_MM, MAX_DRILL_MM, unit, 2, inch ? 1 : 0)};
    }
  }
  return DrillingSetup{diameter_mm, drill_mm, unit};
}

}  // namespace plates::input
