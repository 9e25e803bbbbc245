// Prompting for and showing single values of the basic types.
//
// A value's type is described only by a printf-style conversion string such
// as "lu" or "%ld": cf() (format_class.h) classifies it, vpr() shows a value with its digits
// grouped by commas, and vin() asks for a value with a default in brackets.
// None of them keeps any state from one call to the next.
#ifndef CONSOLE_VALUE_IO_H_
#define CONSOLE_VALUE_IO_H_

#include "console/format_class.h"

namespace console {

// STRING_TARGET_SIZE, the capacity of vin's string target, is format_class.h's.
// The dialogue is designed for a value text of at most 39 characters. The
// library holds its texts in strings that grow, so a longer value text,
// conversion string or units is used whole, never cut and never written past
// any storage. The answer line is read whole, however long, and only the
// part that can decide the value is kept (answer_line.h).
constexpr int VALUE_TEXT_SIZE = 40;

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

}  // namespace console

#endif  // CONSOLE_VALUE_IO_H_
