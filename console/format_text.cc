// Formatting into growable strings: see format_text.h.
#include "console/format_text.h"

#include <cstdio>

namespace console {

bool vformat_text(std::string* text, const char* format, va_list args) {
  text->clear();
  // Most texts fit at once; a longer one is formatted again at its length.
  char small[128];
  va_list again;
  va_copy(again, args);
  int length = vsnprintf(small, sizeof small, format, args);
  if (length < 0) {
    va_end(again);
    return false;
  }
  const size_t size = static_cast<size_t>(length);
  if (size < sizeof small) {
    text->assign(small, size);
  } else {
    text->resize(size);
    // The string's own terminator slot takes the formatter's NUL.
    vsnprintf(text->data(), size + 1, format, again);
  }
  va_end(again);
  return true;
}

bool format_text(std::string* text, const char* format, ...) {
  va_list args;
  va_start(args, format);
  bool ok = vformat_text(text, format, args);
  va_end(args);
  return ok;
}

}  // namespace console
