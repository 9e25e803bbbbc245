// Text that comes from outside the program, made safe for where it goes.
//
// A file name, a field of a table or an argument can hold any bytes: a NUL,
// a terminal's escape sequence, bytes that are not UTF-8. Echoed raw to a
// terminal they cut a message short or reprogram the terminal; written raw
// into a document that declares UTF-8 (the SVG drawing, a PDF) they make it
// unreadable. Every such text passes through one of these on its way out.
#ifndef PLATES_INPUT_OUTSIDE_TEXT_H_
#define PLATES_INPUT_OUTSIDE_TEXT_H_

#include <string>
#include <string_view>

namespace plates::input {

// The text for a message on the terminal: printable ASCII and printable
// UTF-8 characters as they are; every other byte (controls such as NUL, tab,
// newline and ESC, DEL, the C1 controls, the format characters such as the
// right-to-left override U+202E and the zero-width space, the line and
// paragraph separators, bytes that are not UTF-8) as \xNN, so that a
// message stays whole, on one line, and shows what it holds in the order
// it holds it.
std::string printable_text(std::string_view text);

// The text as valid UTF-8 that XML 1.0 allows: each byte that does not
// begin a well-formed UTF-8 sequence, and each of U+FFFE and U+FFFF, becomes
// U+FFFD, the replacement character. Control characters are left to the
// caller, whose format decides what stands for them.
std::string valid_utf8(std::string_view text);

}  // namespace plates::input

#endif  // PLATES_INPUT_OUTSIDE_TEXT_H_
