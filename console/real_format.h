// Showing and reading float and double values for the value library.
//
// A real is shown with the fewest decimals whose text reads back as the
// value, and a text that would carry an exponent is shown in engineering
// notation instead: a mantissa from 1 to below 1000 and an exponent that is a
// multiple of 3, "12.5 E3". vpr and vin (value_io.h) call these for the codes
// FMT_FLOAT and FMT_DOUBLE.
#ifndef CONSOLE_REAL_FORMAT_H_
#define CONSOLE_REAL_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/format_class.h"

namespace console {

// A trial text reads back as the value when it differs by less than this,
// absolutely, whatever the size of the value.
constexpr double PRECISION_TOLERANCE = 1e-9;
// The count shortest_precision gives when no trial reads back.
constexpr int16_t PRECISION_FALLBACK = 10;
// The trial texts of shortest_precision are designed to hold at most 79
// characters. A large double under an f conversion needs up to 320; the
// trial is then formatted whole, never cut, since a cut text would read back
// as another number.
constexpr double ENGINEERING_BASE = 10.0;

// The first of e E f F g G in the conversion string, or 0 when there is none.
char real_conversion_letter(const char* conversion);

// The fewest decimals, 0 to 9, with which the value formatted under the
// conversion letter (real_conversion_letter of the caller's conversion)
// reads back within PRECISION_TOLERANCE; 10 when none does. value points to
// a float when the code is FMT_FLOAT, to a double otherwise. No letter (0)
// is tried as f.
int16_t shortest_precision(const void* value, FormatClass code, char letter);

// The nearest float, as the hardware rounds: an infinity beyond the largest
// float's rounding range, NaN for NaN.
float nearest_float(double value);

// Splits a finite value into the mantissa and exponent of engineering
// notation: mantissa × 10^exponent is the value, the mantissa's magnitude is
// from 1 to below 1000 (0 for zero) and the exponent a multiple of 3. Every
// step is rounded to the value's own type. An infinity or NaN comes back as
// its own mantissa with the exponent 0.
void engineering_parts(float value, float* mantissa, int16_t* exponent);
void engineering_parts(double value, double* mantissa, int16_t* exponent);

// The engineering text of a finite value, "-12.345678 E3", followed by tail.
// *integer_end receives the index where the mantissa's integer part ends,
// for digit grouping.
std::string engineering_text(float value, const std::string& tail, size_t* integer_end);
std::string engineering_text(double value, const std::string& tail, size_t* integer_end);

// The value text vpr shows for a real of the code FMT_FLOAT or FMT_DOUBLE,
// before digit grouping. *integer_end receives where grouping ends, or
// std::string::npos when the plain rule (the last '.', else past the last
// digit) applies. False when the conversion string holds a '%' but is not a
// format of one real conversion; then nothing may be shown.
bool real_value_text(const void* value, FormatClass code, const char* conversion, std::string* text,
                     size_t* integer_end);

// Scans a real from the start of text, as sscanf does with "%" and the
// letter (float) or "%l" and the letter (double); the letter is one of
// e E f F g G, else nothing is scanned. A number too large for the type (the
// scanner's infinity without the text spelling one) is no value.
bool scan_float(const char* text, char letter, float* value);
bool scan_double(const char* text, char letter, double* value);

}  // namespace console

#endif  // CONSOLE_REAL_FORMAT_H_
