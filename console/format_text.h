// printf into a std::string that grows to whatever the text needs.
//
// The value library formats into these instead of fixed buffers, so a value
// text can never run past its storage however wide the caller's conversion
// makes it.
#ifndef CONSOLE_FORMAT_TEXT_H_
#define CONSOLE_FORMAT_TEXT_H_

#include <cstdarg>
#include <string>

namespace console {

// Replaces *text with the formatted text, as snprintf would produce it (NUL
// bytes that a %c of 0 yields included). Returns false, leaving *text empty,
// when the formatter refuses: a text longer than INT_MAX characters.
bool format_text(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool vformat_text(std::string* text, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

}  // namespace console

#endif  // CONSOLE_FORMAT_TEXT_H_
