// Prompting for and showing single values of the basic types.
//
// A value's type is described only by a printf-style conversion string such
// as "lu" or "%ld": cf() classifies it, vpr() shows a value with its digits
// grouped by commas, and vin() asks for a value with a default in brackets.
// None of them keeps any state from one call to the next.
#ifndef CONSOLE_VALUE_IO_H_
#define CONSOLE_VALUE_IO_H_

#include <cstdint>

typedef int8_t FormatClass;

constexpr FormatClass FMT_CHAR = 0;    // one 8-bit character
constexpr FormatClass FMT_STRING = 1;  // terminated string
constexpr FormatClass FMT_SHORT = 2;   // 16-bit signed
constexpr FormatClass FMT_USHORT = 3;  // 16-bit unsigned
constexpr FormatClass FMT_INT = 4;     // 16-bit signed
constexpr FormatClass FMT_UINT = 5;    // 16-bit unsigned
constexpr FormatClass FMT_LONG = 6;    // 32-bit signed
constexpr FormatClass FMT_ULONG = 7;   // 32-bit unsigned
constexpr FormatClass FMT_FLOAT = 8;   // IEEE single
constexpr FormatClass FMT_DOUBLE = 9;  // IEEE double

// The sizes the dialogue is designed for, terminator included: a value text
// of 39 characters, a format of 19, an input line of 39, units of 34 (in a
// prompt tail of 39). The library holds its texts in strings that grow, so a
// longer value text, conversion string, input line or units is used whole,
// never cut and never written past any storage. The one exception is the
// string target of vin, which is the caller's fixed buffer.
constexpr int VALUE_TEXT_SIZE = 40;
constexpr int FORMAT_TEXT_SIZE = 20;
constexpr int INPUT_LINE_SIZE = 40;
constexpr int PROMPT_TAIL_SIZE = 40;

// Capacity of a FMT_STRING target: vin keeps at most the first 39
// characters of the line, plus the NUL.
constexpr int STRING_TARGET_SIZE = INPUT_LINE_SIZE;

// The type code of a conversion string, from the letters it holds anywhere
// (literal text included); negative, after the line "cf ERROR", when it names
// no type.
FormatClass cf(const char* conversion);

// Shows the value at `value` (for FMT_STRING, the string itself) as the
// conversion describes it, after "label = " when the label is not empty.
// The value is of the code's type: char, int16_t (codes 2 to 5, signed for
// the even ones), int32_t or uint32_t, float or double. Prints "vpr ERROR"
// alone when the conversion names no type, or when it holds a '%' but is not
// a format of exactly one conversion that suits the type.
void vpr(const char* label, const void* value, const char* conversion);

// Prompts "label [default] ? " (or "label [default units] ? ") and reads one
// line. Stores the number the line begins with, or the default when the line
// holds no value of the target's type; the default is truncated to an
// integer type or rounded to a float. A FMT_STRING target (room for
// STRING_TARGET_SIZE bytes) shows its current string as the default and
// keeps it for an empty line.
void vin(const char* label, void* target, const char* conversion, double default_value,
         const char* units);

#endif  // CONSOLE_VALUE_IO_H_
