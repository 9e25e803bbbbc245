// The job's lengths and their units: see drilling_setup.h.
#include "plates/input/drilling_setup.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plates/input/outside_text.h"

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

std::optional<double> parse_length(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  // from_chars takes no plus sign, and no hexadecimal, infinity or NaN in
  // the fixed and scientific forms that "general" stands for.
  const bool negative = text[0] == '-';
  if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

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

std::string given_number_text(double value) {
  char text[64];
  const double size = std::fabs(value);
  const auto format = size == 0 || (size >= 1e-4 && size < 1e15) ? std::chars_format::fixed
                                                                 : std::chars_format::general;
  const auto end = std::to_chars(text, text + sizeof text, value, format).ptr;
  return std::string(text, end);
}

std::string fixed_text(long double value, int decimals) {
  char text[128];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
  if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1)) {
    return text + 1;
  }
  return text;
}

long double length_in_unit(long double mm, LengthUnit unit) {
  // In double, which rounds alike on every platform (the lengths are a
  // double's values): long double's quotient is x87's here and 128 bits in
  // WebAssembly, and would print a tie of the last digit apart.
  if (unit == LengthUnit::MM) return mm;
  return static_cast<double>(mm) / static_cast<double>(MM_PER_INCH);
}

const char* unit_name(LengthUnit unit) {
  return unit == LengthUnit::INCH ? "in" : "mm";
}

std::string format_length(long double mm, LengthUnit unit, int mm_decimals) {
  int decimals = unit == LengthUnit::INCH ? mm_decimals + 1 : mm_decimals;
  return fixed_text(length_in_unit(mm, unit), decimals) + " " + unit_name(unit);
}

std::optional<std::string> make_drilling_setup(double diameter, std::optional<double> drill,
                                               bool inch, DrillingSetup* setup) {
  const LengthUnit unit = inch ? LengthUnit::INCH : LengthUnit::MM;
  // The lengths in mm are rounded to double once, with double's own
  // product: long double is x87's here and 128 bits in WebAssembly, and the
  // plan and the drawing must come out the same from both.
  const double scale = inch ? static_cast<double>(MM_PER_INCH) : 1.0;
  const auto diameter_mm = static_cast<long double>(diameter * scale);
  // Written so that a NaN fails the test as well.
  if (!(diameter_mm >= MIN_DIAMETER_MM && diameter_mm <= MAX_DIAMETER_MM)) {
    return "--diameter " + given_number_text(diameter) + ": the pitch-circle diameter must be " +
           range_text(MIN_DIAMETER_MM, MAX_DIAMETER_MM, unit, inch ? 1 : 0, inch ? 1 : 0);
  }
  long double drill_mm = DEFAULT_DRILL_MM;
  if (drill) {
    drill_mm = static_cast<long double>(*drill * scale);
    // Below the least a drill can be, it would be shown as 0.000 mm.
    if (!(drill_mm >= MIN_DRILL_MM && drill_mm <= MAX_DRILL_MM)) {
      return "--drill " + given_number_text(*drill) + ": the drill's diameter must be " +
             range_text(MIN_DRILL_MM, MAX_DRILL_MM, unit, 2, inch ? 1 : 0);
    }
  }
  *setup = DrillingSetup{diameter_mm, drill_mm, unit};
  return std::nullopt;
}

}  // namespace plates::input
