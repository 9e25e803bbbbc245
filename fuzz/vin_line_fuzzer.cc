// Fuzzes the answer line that vin reads, for every type code: random bytes,
// NUL bytes, signs, blanks, huge numbers and lines of up to 100,000
// characters. The target is a heap block of exactly the type's size, so a
// store one byte too wide is a sanitizer report, and the value stored is
// checked against the C library's own conversions: the number the line
// begins with when it fits the type, else the default.
//
// Input: a conversion choice, a default choice (a table of awkward values, or
// eight raw bytes), a units choice, a count of thousands and a byte that the
// line starts with that many times, then the rest of standard input.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/value_io.h"
#include "fuzz/fuzz_support.h"

using console::cf;
using console::FMT_CHAR;
using console::FMT_DOUBLE;
using console::FMT_FLOAT;
using console::FMT_INT;
using console::FMT_LONG;
using console::FMT_SHORT;
using console::FMT_STRING;
using console::FMT_UINT;
using console::FMT_ULONG;
using console::FMT_USHORT;
using console::FormatClass;
using console::STRING_TARGET_SIZE;
using console::vin;

namespace {

struct Conversion {
  const char* text;
  FormatClass code;
};

constexpr Conversion CONVERSIONS[] = {
    {"c", FMT_CHAR},    {"s", FMT_STRING},  {"hd", FMT_SHORT},   {"hu", FMT_USHORT},
    {"d", FMT_INT},     {"i", FMT_INT},     {"u", FMT_UINT},     {"ld", FMT_LONG},
    {"li", FMT_LONG},   {"lu", FMT_ULONG},  {"%lu", FMT_ULONG},  {"%8lu\n", FMT_ULONG},
    {"f", FMT_FLOAT},   {"e", FMT_FLOAT},   {"G", FMT_FLOAT},    {"lf", FMT_DOUBLE},
    {"le", FMT_DOUBLE}, {"lg", FMT_DOUBLE}, {"%lE", FMT_DOUBLE}, {"%.3lf", FMT_DOUBLE},
};

constexpr double DEFAULTS[] = {
    360.0,         0.0,          -0.0,
    1.0,           -1.0,         65.0,
    360.9,         -2.7,         0.1,
    32767.5,       -32768.9,     65535.0,
    65536.0,       2147483647.0, 2147483648.0,
    -2147483649.0, 4294967295.0, 4294967296.0,
    9.3e18,        -9.3e18,      1.8446744073709552e19,
    1e20,          -1e300,       DBL_MAX,
    -DBL_MAX,      DBL_MIN / 4,  FLT_MAX,
    3.5e38,        HUGE_VAL,     -HUGE_VAL,
    NAN,
};

const char* const UNITS[] = {"", "mm", "degrees of arc",
                             "a unit text longer than thirty-four characters"};

constexpr size_t MAX_REPEAT = 100000;

bool is_signed(FormatClass code) {
  return code == FMT_CHAR || code == FMT_SHORT || code == FMT_INT || code == FMT_LONG;
}

int bits_of(FormatClass code) {
  return static_cast<int>(value_size(code)) * 8;
}

// The low 64 bits of the integer part of a double, in two's complement, read
// off its significand and exponent; 0 for an infinity or NaN.
uint64_t low_bits_of_whole(double value) {
  if (!std::isfinite(value)) return 0;
  int exponent;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  // |value| = significand * 2^(exponent - 53), significand a 53-bit integer.
  const auto significand = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = exponent - 53;
  uint64_t magnitude;
  if (shift >= 64) {
    magnitude = 0;
  } else if (shift >= 0) {
    magnitude = significand << shift;
  } else if (shift > -64) {
    magnitude = significand >> -shift;
  } else {
    magnitude = 0;
  }
  return value < 0 ? 0 - magnitude : magnitude;
}

// The default's low bits as the code's type holds them.
int64_t integer_default_of(double value, FormatClass code) {
  const uint64_t bits = low_bits_of_whole(value);
  const int width = bits_of(code);
  const uint64_t mask = (uint64_t{1} << width) - 1;
  const uint64_t low = bits & mask;
  if (is_signed(code) && (low >> (width - 1)) != 0) {
    return static_cast<int64_t>(low | ~mask);
  }
  return static_cast<int64_t>(low);
}

// What the line, as C text, gives for an integer code by strtoll/strtoull:
// the number when the line begins with one that the type can hold.
bool expected_integer(const char* text, FormatClass code, int64_t* value) {
  if (code == FMT_CHAR) {
    if (text[0] == '\0') return false;
    *value = static_cast<signed char>(text[0]);
    return true;
  }
  const int width = bits_of(code);
  char* end;
  errno = 0;
  if (is_signed(code)) {
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE) return false;
    const long long limit = 1LL << (width - 1);
    if (v < -limit || v >= limit) return false;
    *value = v;
    return true;
  }
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  if (*p == '-') return false;  // no negative number is a value of an unsigned type
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (end == text || errno == ERANGE) return false;
  if (v > (1ULL << width) - 1) return false;
  *value = static_cast<int64_t>(v);
  return true;
}

bool spells_infinity(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  if (*p == '+' || *p == '-') ++p;
  return *p == 'i' || *p == 'I';
}

template <typename Real>
bool same_bits(Real x, Real y) {
  return std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y));
}

float float_default(double value) {
  if (std::isnan(value) || std::fabs(value) <= FLT_MAX) return static_cast<float>(value);
  // Beyond the largest float, up to halfway to the next power of two, the
  // hardware rounds to the largest float; from there on to the infinity.
  const float largest = std::fabs(value) < 0x1.ffffffp127 ? FLT_MAX : HUGE_VALF;
  return std::signbit(value) ? -largest : largest;
}

// A real target holds the default or the number the line begins with, as
// strtod (strtof) reads it; never an infinity that the line does not spell.
template <typename Real>
void check_real(const uint8_t* target, const char* text, Real fallback) {
  Real stored;
  std::memcpy(&stored, target, sizeof stored);
  if (std::isinf(stored)) FUZZ_CHECK(spells_infinity(text) || same_bits(stored, fallback));
  if (same_bits(stored, fallback)) return;
  char* end;
  Real scanned;
  if constexpr (sizeof(Real) == sizeof(float)) {
    scanned = std::strtof(text, &end);
  } else {
    scanned = std::strtod(text, &end);
  }
  FUZZ_CHECK(end != text);
  FUZZ_CHECK(same_bits(stored, scanned));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const Conversion& conversion =
      CONVERSIONS[take_byte(in) % (sizeof CONVERSIONS / sizeof CONVERSIONS[0])];
  const uint8_t default_choice = take_byte(in);
  constexpr size_t DEFAULT_COUNT = sizeof DEFAULTS / sizeof DEFAULTS[0];
  const double default_value =
      default_choice < DEFAULT_COUNT ? DEFAULTS[default_choice] : take_double(in);
  const char* units = UNITS[take_byte(in) % (sizeof UNITS / sizeof UNITS[0])];
  const size_t repeat = std::min<size_t>(size_t{take_byte(in)} * 1000, MAX_REPEAT);
  const char fill = static_cast<char>(take_byte(in));
  const std::string input = std::string(repeat, fill) + take_rest(in);

  // The line as vin must see it: up to the first newline, without a "\r"
  // before it, and as C text up to its first NUL.
  const size_t newline = input.find('\n');
  std::string line = input.substr(0, newline);
  if (newline != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
  const char* text = line.c_str();
  const size_t consumed = newline == std::string::npos ? input.size() : newline + 1;

  FUZZ_CHECK(cf(conversion.text) == conversion.code);
  const FormatClass code = conversion.code;
  const size_t size_of_target = value_size(code);
  auto* target = new uint8_t[size_of_target];
  constexpr char CURRENT_STRING[] = "current string";
  if (code == FMT_STRING) {
    std::memset(target, '#', size_of_target);
    std::memcpy(target, CURRENT_STRING, sizeof CURRENT_STRING);
  } else {
    std::memset(target, 0xA5, size_of_target);
  }

  std::string output;
  long taken;
  {
    MemoryConsole console(input);
    vin("Label", target, conversion.text, default_value, units);
    output = console.output();
    taken = console.input_taken();
  }
  FUZZ_CHECK(static_cast<size_t>(taken) == consumed);  // one line, read whole
  FUZZ_CHECK(output.rfind("Label [", 0) == 0);
  const std::string closing =
      code == FMT_STRING || *units == '\0' ? "] ? " : " " + std::string(units) + "] ? ";
  FUZZ_CHECK(output.size() >= closing.size() &&
             output.compare(output.size() - closing.size(), closing.size(), closing) == 0);

  if (code == FMT_STRING) {
    // A non-empty line replaces the string, cut to the target's room; the
    // bytes after its terminator are left alone.
    uint8_t expected[STRING_TARGET_SIZE];
    std::memset(expected, '#', sizeof expected);
    std::memcpy(expected, CURRENT_STRING, sizeof CURRENT_STRING);
    const size_t length = std::strlen(text);
    if (length > 0) {
      const size_t kept = std::min<size_t>(length, STRING_TARGET_SIZE - 1);
      std::memcpy(expected, text, kept);
      expected[kept] = '\0';
    }
    FUZZ_CHECK(std::memcmp(target, expected, sizeof expected) == 0);
  } else if (code == FMT_FLOAT) {
    check_real<float>(target, text, float_default(default_value));
  } else if (code == FMT_DOUBLE) {
    check_real<double>(target, text, default_value);
  } else {
    int64_t expected;
    if (!expected_integer(text, code, &expected))
      expected = integer_default_of(default_value, code);
    FUZZ_CHECK(stored_integer(target, code) == expected);
  }
  delete[] target;
  return 0;
}
