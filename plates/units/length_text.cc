// Lengths read and written: see length_text.h.
#include "plates/units/length_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace plates::units {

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

}  // namespace plates::units
