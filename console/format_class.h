// The type code of a conversion string.
//
// The value library describes a value's type only by a printf-style
// conversion string such as "lu" or "%ld". cf() reads the type from the
// letters the string holds; vpr and vin (value_io.h), the real-number helpers
// (real_format.h) and the loads and stores of values (value_bytes.h) all work
// from the code it gives.
#ifndef CONSOLE_FORMAT_CLASS_H_
#define CONSOLE_FORMAT_CLASS_H_

#include <cstdint>

namespace console {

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

// Strings are the one kind of value whose target is the caller's fixed
// buffer, not a string that grows: its capacity, terminator included. vin
// keeps at most the first 39 characters of the line there, plus the NUL.
constexpr int STRING_TARGET_SIZE = 40;

// The type code of a conversion string, from the letters it holds anywhere
// (literal text included); negative, after the line "cf ERROR", when it names
// no type.
FormatClass cf(const char* conversion);

}  // namespace console

#endif  // CONSOLE_FORMAT_CLASS_H_
