// Prompting for and showing single values of the basic types.
//
// A value's type is described only by a printf-style conversion string such
// as "lu" or "%ld": cf() classifies it, vpr() shows a value with its digits
// grouped by commas, and vin() asks for a value with a default in brackets.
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

// Capacity of a FMT_STRING target: the longest line it keeps, plus the NUL.
constexpr int STRING_TARGET_SIZE = 40;

FormatClass cf(const char* conversion);
void vpr(const char* label, const void* value, const char* conversion);
void vin(const char* label, void* target, const char* conversion, double default_value,
         const char* units);

#endif  // CONSOLE_VALUE_IO_H_
