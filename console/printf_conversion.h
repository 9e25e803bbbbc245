// Finds the one conversion in a printf format that shows one value.
//
// vpr hands the caller's conversion string to the formatter as the format.
// Before it does, it must know that the format takes exactly one argument and
// of which type, so that a string such as "%d %d", "%n" or "%*d" can never
// make the formatter read or write memory it was not given.
#ifndef CONSOLE_PRINTF_CONVERSION_H_
#define CONSOLE_PRINTF_CONVERSION_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace console {

enum class ArgumentKind : int8_t {
  SIGNED,     // d i: int, long or long long as the length says
  UNSIGNED,   // u o x X: the unsigned types likewise
  CHARACTER,  // c: an int
  STRING,     // s: a terminated string
  REAL,       // e E f F g G a A: a double, or a long double with L
};

enum class LengthModifier : int8_t { NONE, HH, H, L, LL, BIG_L };

struct PrintfConversion {
  size_t begin = 0;  // index of the '%'
  size_t end = 0;    // index just past the conversion letter
  LengthModifier length = LengthModifier::NONE;
  char letter = 0;
  ArgumentKind kind = ArgumentKind::SIGNED;
};

// True when the format holds exactly one conversion that takes an argument
// ("%%" is literal text), written with the standard flags (- + blank # 0),
// a width and precision of digits only (no '*'), a length modifier that
// suits the letter (hh h l ll for integers, l L for reals, none for c and
// s), and one of the letters d i u o x X c s e E f F g G a A.
bool parse_conversion(const std::string& format, PrintfConversion* parsed);

// What the formatter prints for literal format text: every "%%" becomes "%".
std::string literal_text(const std::string& format_text);

}  // namespace console

#endif  // CONSOLE_PRINTF_CONVERSION_H_
