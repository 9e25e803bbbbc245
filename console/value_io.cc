// Showing and prompting for values, vpr and vin: see value_io.h.
//
// A line read from the console is taken as C text: it ends at its first NUL
// byte, so a NUL stops a number the way it stops sscanf, and a line that
// starts with a NUL holds no value. Lines are read whole, however long, and
// only the part that can hold the value is kept (answer_line.h).
#include "console/value_io.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "console/answer_line.h"
#include "console/console_io.h"
#include "console/format_text.h"
#include "console/printf_conversion.h"
#include "console/real_format.h"
#include "console/value_bytes.h"

namespace console {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

#pragma GCC diagnostic push
// The caller's conversion string is the format; parse_conversion has checked
// that it takes exactly one argument of the kind handed over here.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
bool format_integer(std::string* text, const std::string& format, const PrintfConversion& parsed,
                    int64_t v) {
  const char* f = format.c_str();
  if (parsed.kind == ArgumentKind::CHARACTER) return format_text(text, f, static_cast<int>(v));
  const bool is_signed = parsed.kind == ArgumentKind::SIGNED;
  switch (parsed.length) {
    case LengthModifier::NONE:
    case LengthModifier::H:
    case LengthModifier::HH:
      return is_signed ? format_text(text, f, static_cast<int>(v))
                       : format_text(text, f, static_cast<unsigned>(v));
    case LengthModifier::L:
      return is_signed ? format_text(text, f, static_cast<long>(v))
                       : format_text(text, f, static_cast<unsigned long>(v));
    case LengthModifier::LL:
      return is_signed ? format_text(text, f, static_cast<long long>(v))
                       : format_text(text, f, static_cast<unsigned long long>(v));
    default:
      return false;
  }
}

bool format_string(std::string* text, const std::string& format, const char* value) {
  return format_text(text, format.c_str(), value);
}
#pragma GCC diagnostic pop

// The value text of the codes 0 to 7. The argument handed to the formatter
// has the type the conversion's letter and size letter ask for, converted
// from the value's own; a string can only go to %s and a number never can.
bool plain_value_text(const void* value, FormatClass code, const char* conversion,
                      std::string* text) {
  std::string format;
  if (!std::strchr(conversion, '%')) format = '%';
  format += conversion;
  PrintfConversion parsed;
  if (!parse_conversion(format, &parsed)) return false;
  if (code == FMT_STRING) {
    if (parsed.kind != ArgumentKind::STRING) return false;
    return format_string(text, format, static_cast<const char*>(value));
  }
  const bool takes_integer = parsed.kind == ArgumentKind::SIGNED ||
                             parsed.kind == ArgumentKind::UNSIGNED ||
                             (parsed.kind == ArgumentKind::CHARACTER && code == FMT_CHAR);
  if (!takes_integer) return false;
  return format_integer(text, format, parsed, load_integer(value, code));
}

// Puts a comma before every group of three digits left of integer_end, where
// a digit stands left of the group. npos means: the last '.', else just past
// the last digit.
void group_digits(std::string* text, size_t integer_end) {
  if (integer_end == std::string::npos) {
    integer_end = text->rfind('.');
    if (integer_end == std::string::npos) {
      const size_t last_digit = text->find_last_of("0123456789");
      if (last_digit == std::string::npos) return;
      integer_end = last_digit + 1;
    }
  }
  // Each comma goes right of every position still to visit.
  for (size_t at = integer_end; at >= 4;) {
    at -= 3;
    if (is_digit((*text)[at - 1])) text->insert(at, 1, ',');
  }
}

// The default for an integer code: truncated toward zero, then its
// low-order bits in two's complement. Beyond 64 bits the low-order bits of
// the integer value are still taken (a double that large is a multiple of
// 2^11, so its low 32 bits are 0); an infinity or NaN gives 0.
uint64_t integer_default(double value) {
  const double whole = std::trunc(value);
  if (!std::isfinite(whole)) return 0;
  // Exact: fmod never rounds, and the remainder is below 2^64.
  const double low = std::fmod(std::fabs(whole), 18446744073709551616.0);
  const uint64_t bits = static_cast<uint64_t>(low);
  return whole < 0 ? 0 - bits : bits;
}

// The number at the start of text, as %d, %u and their h and l forms scan
// it: blanks skipped, an optional sign, decimal digits. A number outside the
// range of the code's type, or any minus sign for an unsigned type ("-0"
// too), is no value of it. The digits are gathered in 64 bits with an
// overflow mark, so no length of line can wrap them into range.
bool scan_integer(const char* text, FormatClass code, int64_t* value) {
  if (code == FMT_CHAR) {
    // %c takes the first character, a blank included.
    if (*text == '\0') return false;
    // A char is signed here, as the conversion's value is: a byte above
    // 0x7f reads as negative, on purpose.
    *value = static_cast<signed char>(*text);  // NOLINT(bugprone-signed-char-misuse)
    return true;
  }
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  if (!is_digit(*p)) return false;
  uint64_t magnitude = 0;
  bool too_large = false;
  for (; is_digit(*p); ++p) {
    const uint64_t digit = static_cast<uint64_t>(*p - '0');
    if (magnitude > (UINT64_MAX - digit) / 10) {
      too_large = true;
    } else {
      magnitude = magnitude * 10 + digit;
    }
  }
  if (too_large) return false;
  int width = 32;
  if (code == FMT_SHORT || code == FMT_USHORT || code == FMT_INT || code == FMT_UINT) width = 16;
  const bool is_signed = code == FMT_SHORT || code == FMT_INT || code == FMT_LONG;
  if (is_signed) {
    const uint64_t limit = uint64_t{1} << (width - 1);
    if (negative ? magnitude > limit : magnitude >= limit) return false;
    *value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  } else {
    if (negative || magnitude > (uint64_t{1} << width) - 1) return false;
    *value = static_cast<int64_t>(magnitude);
  }
  return true;
}

void prompt_string(char* target) {
  con_printf("%s] ? ", target);
  const std::string line = read_answer(AnswerScan::TEXT);
  const char* text = line.c_str();
  if (*text == '\0') return;
  const size_t length = std::min(std::strlen(text), static_cast<size_t>(STRING_TARGET_SIZE - 1));
  std::memcpy(target, text, length);
  target[length] = '\0';
}

}  // namespace

void vpr(const char* label, const void* value, const char* conversion) {
  const FormatClass code = cf(conversion);
  std::string text;
  size_t integer_end = std::string::npos;
  bool ok = false;
  if (code == FMT_FLOAT || code == FMT_DOUBLE) {
    ok = real_value_text(value, code, conversion, &text, &integer_end);
  } else if (code >= 0) {
    ok = plain_value_text(value, code, conversion, &text);
  }
  if (!ok) {
    con_write_line("vpr ERROR");
    return;
  }
  // A %c of the character 0 ends the text, as it ends a C string.
  text.resize(std::strlen(text.c_str()));
  if (code >= FMT_INT) group_digits(&text, integer_end);
  if (*label != '\0') con_printf("%s = ", label);
  con_write(text.c_str());
  if (std::strchr(conversion, '\n') != nullptr && text.find('\n') == std::string::npos) {
    con_write("\n");
  }
}

void vin(const char* label, void* target, const char* conversion, double default_value,
         const char* units) {
  con_printf("%s [", label);
  std::string closing;
  if (*units != '\0') {
    closing = " ";
    closing += units;
  }
  closing += "] ? ";
  const FormatClass code = cf(conversion);
  if (code < 0) {
    con_write_line("VIN ERROR");
    return;
  }
  if (code == FMT_STRING) {
    prompt_string(static_cast<char*>(target));
    return;
  }
  const char letter = real_conversion_letter(conversion);
  if (code == FMT_FLOAT) {
    const float fallback = nearest_float(default_value);
    vpr("", &fallback, conversion);
    con_write(closing.c_str());
    float scanned;
    store(target,
          scan_float(read_answer(AnswerScan::REAL).c_str(), letter, &scanned) ? scanned : fallback);
    return;
  }
  if (code == FMT_DOUBLE) {
    vpr("", &default_value, conversion);
    con_write(closing.c_str());
    double scanned;
    store(target, scan_double(read_answer(AnswerScan::REAL).c_str(), letter, &scanned)
                      ? scanned
                      : default_value);
    return;
  }
  // The default is shown from a variable of the target's own type.
  alignas(8) unsigned char fallback[8];
  const uint64_t fallback_bits = integer_default(default_value);
  store_integer(fallback, code, fallback_bits);
  vpr("", fallback, conversion);
  con_write(closing.c_str());
  int64_t scanned;
  const AnswerScan scan = code == FMT_CHAR ? AnswerScan::TEXT : AnswerScan::INTEGER;
  if (scan_integer(read_answer(scan).c_str(), code, &scanned)) {
    store_integer(target, code, static_cast<uint64_t>(scanned));
  } else {
    store_integer(target, code, fallback_bits);
  }
}

}  // namespace console
