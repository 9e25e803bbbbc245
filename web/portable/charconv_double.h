// std::from_chars and std::to_chars for double, which the libc++ of Debian's
// emscripten (LLVM 14) lacks, for the web build only: web/CMakeLists.txt
// forces this header into every source. The work is done in namespace
// portable, by the C library (musl rounds correctly both ways), so that
// web-test.sh can check it natively against libstdc++'s own:
//
// - from_chars takes what it takes in the fixed and scientific forms that
//   chars_format::general stands for: digits with an optional point and
//   fraction, then an optional exponent, or inf, infinity or nan; no sign
//   of its own, no blanks, no hexadecimal. Out of range is an error.
// - to_chars, without a precision, gives the shortest text that reads back
//   as the same double: the correctly rounded one of the fewest significant
//   digits, in fixed notation, or for general as printf's %g chooses.
#ifndef WEB_PORTABLE_CHARCONV_DOUBLE_H_
#define WEB_PORTABLE_CHARCONV_DOUBLE_H_

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace portable {

inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  const auto digit = [last](const char* p) {
    return p < last && std::isdigit(static_cast<unsigned char>(*p));
  };
  const auto word = [first, last](const char* w) {
    const size_t n = std::strlen(w);
    if (static_cast<size_t>(last - first) < n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (std::tolower(static_cast<unsigned char>(first[i])) != w[i]) return false;
    }
    return true;
  };
  if (word("inf")) {
    value = HUGE_VAL;
    return {first + (word("infinity") ? 8 : 3), std::errc()};
  }
  if (word("nan")) {
    value = std::nan("");
    const char* p = first + 3;
    if (p < last && *p == '(') {
      const char* q = p + 1;
      while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q < last && *q == ')') p = q + 1;
    }
    return {p, std::errc()};
  }
  const char* p = first;
  const char* digits = p;
  while (digit(p)) ++p;
  bool any = p != digits;
  if (p < last && *p == '.') {
    const char* fraction = ++p;
    while (digit(p)) ++p;
    any = any || p != fraction;
  }
  if (!any) return {first, std::errc::invalid_argument};
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent < last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (digit(exponent)) {
      p = exponent;
      while (digit(p)) ++p;
    }
  }
  const std::string text(first, p);
  errno = 0;
  const double parsed = std::strtod(text.c_str(), nullptr);
  // Out of range is overflow, or underflow to zero; a subnormal is a value.
  if (errno == ERANGE && (parsed == 0 || parsed == HUGE_VAL || parsed == -HUGE_VAL)) {
    return {p, std::errc::result_out_of_range};
  }
  value = parsed;
  return {p, std::errc()};
}

inline std::to_chars_result to_chars(char* first, char* last, double value,
                                     std::chars_format format) {
  // The fewest significant digits that read back as value, and its decimal
  // exponent.
  char text[64];
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  const int exponent = std::atoi(std::strchr(text, 'e') + 1);
  // General is fixed notation for decimal exponents from -4 to 5, else
  // scientific, as printf's %g at its default precision chooses.
  if (format == std::chars_format::fixed || (exponent >= -4 && exponent < 6)) {
    const int decimals = digits - 1 - exponent;
    std::snprintf(text, sizeof text, "%.*f", decimals > 0 ? decimals : 0, value);
  }
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc()};
}

}  // namespace portable

#ifndef WEB_PORTABLE_CHECK
namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return portable::from_chars(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return portable::to_chars(first, last, value, format);
}

}  // namespace std
#endif

#endif  // WEB_PORTABLE_CHARCONV_DOUBLE_H_
