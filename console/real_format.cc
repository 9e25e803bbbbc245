// Real-number values: see real_format.h.
#include "console/real_format.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "console/format_text.h"
#include "console/printf_conversion.h"
#include "console/value_bytes.h"
#include "console/x87_hex_text.h"

namespace console {

namespace {

// x under "%.<precision>" and the letter. The formatter treats a double the
// same with and without an l before the letter, so "%.3lf" is "%.3f" here.
std::string format_with_letter(char letter, int precision, double x) {
  std::string text;
  switch (letter) {
    case 'e':
      format_text(&text, "%.*e", precision, x);
      break;
    case 'E':
      format_text(&text, "%.*E", precision, x);
      break;
    case 'F':
      format_text(&text, "%.*F", precision, x);
      break;
    case 'g':
      format_text(&text, "%.*g", precision, x);
      break;
    case 'G':
      format_text(&text, "%.*G", precision, x);
      break;
    default:
      format_text(&text, "%.*f", precision, x);
      break;
  }
  return text;
}

// Below this exponent pow(10.0, -exponent) is beyond the largest double, so
// the power is applied in two steps.
constexpr int LARGEST_DOUBLE_POWER = 308;
constexpr int SPLIT_POWER = 300;

// m = a × 10^-e rounded to Real, for a > 0.
template <typename Real>
Real scale_down(Real a, int e) {
  if (-e <= LARGEST_DOUBLE_POWER) {
    return static_cast<Real>(static_cast<double>(a) * std::pow(ENGINEERING_BASE, -e));
  }
  // Only a double below about 1e-308 gets here, never a float. The first
  // step lifts it to about 1e-300, the second to the mantissa; the extra
  // rounding is far inside the tolerance the mantissa is shown to.
  const double partial = static_cast<double>(a) * std::pow(ENGINEERING_BASE, -e - SPLIT_POWER);
  return static_cast<Real>(partial * std::pow(ENGINEERING_BASE, SPLIT_POWER));
}

template <typename Real>
void split_engineering(Real value, Real* mantissa, int16_t* exponent) {
  // Zero has no logarithm and no mantissa of 1 or more: it shows as 0 E0.
  if (value == 0) {
    *mantissa = 0;
    *exponent = 0;
    return;
  }
  // An infinity or NaN has no logarithm to take; callers show the
  // formatter's own text for them instead.
  if (!std::isfinite(value)) {
    *mantissa = value;
    *exponent = 0;
    return;
  }
  const Real a = std::fabs(value);
  int16_t e = static_cast<int16_t>(std::floor(std::log10(static_cast<double>(a))));
  Real m = scale_down(a, e);
  // m starts within rounding of [1, 10), so this takes at most three steps.
  while (e % 3 != 0 || m < 1) {
    m = static_cast<Real>(m * 10);
    e = static_cast<int16_t>(e - 1);
  }
  const Real sign = value > 0 ? Real(1) : Real(-1);
  *mantissa = static_cast<Real>(sign * m);
  *exponent = e;
}

// The mantissa is shown under f, with the fewest decimals for its own type.
template <typename Real>
std::string engineering_text_of(Real value, const std::string& tail, size_t* integer_end) {
  Real m;
  int16_t e;
  engineering_parts(value, &m, &e);
  constexpr FormatClass MANTISSA_CODE = sizeof(Real) == sizeof(float) ? FMT_FLOAT : FMT_DOUBLE;
  const int precision = shortest_precision(&m, MANTISSA_CODE, 'f');
  std::string text;
  format_text(&text, "%.*f E%-d", precision, static_cast<double>(m), static_cast<int>(e));
  const size_t mantissa_end = text.find(" E");
  const size_t dot = text.find('.');
  *integer_end = dot < mantissa_end ? dot : mantissa_end;
  text += tail;
  return text;
}

bool is_real_letter(char letter) {
  return letter != '\0' && std::strchr("eEfFgG", letter) != nullptr;
}

// Past blanks and a sign, where the number's own text begins.
const char* number_start(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (*text == '+' || *text == '-') ++text;
  return text;
}

#pragma GCC diagnostic push
// The scan conversion is built from the caller's letter at run time.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <typename Real>
bool scan_real(const char* text, const char* format, Real* value) {
  Real scanned;
  if (std::sscanf(text, format, &scanned) != 1) return false;
  // For a number beyond the type's range the C library's scanner stores
  // the infinity its strtod gives (glibc does; the C standard leaves it
  // open). That is no value of the type, unlike a spelled-out "inf".
  if (std::isinf(scanned) && std::tolower(static_cast<unsigned char>(*number_start(text))) != 'i') {
    return false;
  }
  *value = scanned;
  return true;
}

// The caller's conversion string is the format here; real_value_text has
// checked that it takes exactly one real.
bool format_real_conversion(std::string* text, const char* conversion,
                            const PrintfConversion& parsed, double x) {
  if (parsed.length == LengthModifier::BIG_L) {
    // In hex, a long double other than x87's has digits of its own.
    const bool hex = parsed.letter == 'a' || parsed.letter == 'A';
    std::string shown;
    if (std::numeric_limits<long double>::digits != 64 && hex &&
        x87_hex_text(std::string(conversion + parsed.begin, conversion + parsed.end), x, &shown)) {
      *text = literal_text(std::string(conversion, parsed.begin)) + shown +
              literal_text(std::string(conversion + parsed.end));
      return true;
    }
    return format_text(text, conversion, static_cast<long double>(x));
  }
  return format_text(text, conversion, x);
}
#pragma GCC diagnostic pop

}  // namespace

char real_conversion_letter(const char* conversion) {
  const char* letter = std::strpbrk(conversion, "eEfFgG");
  return letter ? *letter : '\0';
}

int16_t shortest_precision(const void* value, FormatClass code, char letter) {
  if (letter == 0) letter = 'f';
  const bool is_float = code == FMT_FLOAT;
  const float xf = is_float ? load<float>(value) : 0.0f;
  const double x = is_float ? static_cast<double>(xf) : load<double>(value);
  for (int16_t i = 0; i < PRECISION_FALLBACK; ++i) {
    const std::string trial = format_with_letter(letter, i, x);
    double y = std::strtod(trial.c_str(), nullptr);
    // A float reads back as the float nearest to the text; the difference
    // is then taken between the two floats.
    if (is_float) y = static_cast<double>(nearest_float(y));
    if (std::fabs(x - y) < PRECISION_TOLERANCE) return i;
  }
  return PRECISION_FALLBACK;
}

float nearest_float(double value) {
  // Halfway between FLT_MAX and the next power of two rounds to even, which
  // is the infinity; anything beyond FLT_MAX and below that rounds down.
  constexpr double FLOAT_OVERFLOW = 0x1.ffffffp127;
  if (std::fabs(value) >= FLOAT_OVERFLOW) return value > 0 ? HUGE_VALF : -HUGE_VALF;
  if (std::fabs(value) > FLT_MAX) return value > 0 ? FLT_MAX : -FLT_MAX;
  return static_cast<float>(value);
}

void engineering_parts(float value, float* mantissa, int16_t* exponent) {
  split_engineering(value, mantissa, exponent);
}

void engineering_parts(double value, double* mantissa, int16_t* exponent) {
  split_engineering(value, mantissa, exponent);
}

std::string engineering_text(float value, const std::string& tail, size_t* integer_end) {
  return engineering_text_of(value, tail, integer_end);
}

std::string engineering_text(double value, const std::string& tail, size_t* integer_end) {
  return engineering_text_of(value, tail, integer_end);
}

bool real_value_text(const void* value, FormatClass code, const char* conversion, std::string* text,
                     size_t* integer_end) {
  const bool is_float = code == FMT_FLOAT;
  const float xf = is_float ? load<float>(value) : 0.0f;
  const double x = is_float ? static_cast<double>(xf) : load<double>(value);
  // What follows the exponent in engineering notation: the text after the
  // conversion letter, or, in a full format, the literal text after the
  // conversion (text before the conversion is not shown, as the mantissa
  // replaces the whole value text).
  std::string after_exponent;
  if (std::strchr(conversion, '%') == nullptr) {
    // The caller's width, precision and size letter give way to the
    // shortest precision; only the letter and the tail are kept.
    const char* letter = std::strpbrk(conversion, "eEfFgG");
    if (letter == nullptr) return false;
    *text = format_with_letter(*letter, shortest_precision(value, code, *letter), x);
    after_exponent = letter + 1;
    *text += after_exponent;
  } else {
    PrintfConversion parsed;
    if (!parse_conversion(conversion, &parsed) || parsed.kind != ArgumentKind::REAL) return false;
    if (!format_real_conversion(text, conversion, parsed, x)) return false;
    after_exponent = literal_text(std::string(conversion).substr(parsed.end));
  }
  *integer_end = std::string::npos;
  // An infinity or NaN has no mantissa; it keeps the formatter's text, which
  // can hold an e only through the literal text.
  if (text->find_first_of("eE") != std::string::npos && std::isfinite(x)) {
    *text = is_float ? engineering_text(xf, after_exponent, integer_end)
                     : engineering_text(x, after_exponent, integer_end);
  }
  return true;
}

bool scan_float(const char* text, char letter, float* value) {
  if (!is_real_letter(letter)) return false;
  const char format[] = {'%', letter, '\0'};
  return scan_real(text, format, value);
}

bool scan_double(const char* text, char letter, double* value) {
  if (!is_real_letter(letter)) return false;
  const char format[] = {'%', 'l', letter, '\0'};
  return scan_real(text, format, value);
}

}  // namespace console
