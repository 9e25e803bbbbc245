// A double shown by a %La or %LA conversion as the C library shows it where
// long double is x87's: the 64-bit significand in hex from its top bit, so
// 1.0 is 0x8p-3, where a 113-bit long double (64-bit ARM) gives 0x1p+0.
//
// vpr shows a value by the caller's conversion, and a conversion with L
// shows the double as a long double. Every other letter prints the same
// decimal text in either format, since the double converts exactly; the hex
// letters print the format's own digits. A build whose long double is not
// x87's makes them here, so that vernier's output is x86-64's to the byte;
// the tests hold this to the C library on x86-64.
#ifndef CONSOLE_X87_HEX_TEXT_H_
#define CONSOLE_X87_HEX_TEXT_H_

#include <string>

namespace console {

// The text of one conversion, given as its characters from the '%' to the
// letter (flags - + blank # 0, a width and a precision of digits, L, and a
// or A), for a finite nonzero x. False for anything else, which the C
// library shows alike in both formats.
bool x87_hex_text(const std::string& conversion, double x, std::string* text);

}  // namespace console

#endif  // CONSOLE_X87_HEX_TEXT_H_
