// The UTF-8 oracle: see utf8_oracle.h.
#include "tests/support/utf8_oracle.h"

#include <iconv.h>

// Converts to UTF-32LE only to see whether iconv objects; a failed iconv_open also gives false.
bool iconv_takes_as_utf8(const std::string& text) {
  iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = text;
  // Each input byte yields at most one four-byte code point, so the room suffices.
  std::string out(4 * text.size() + 4, '\0');
  char* from = in.data();
  size_t from_left = in.size();
  char* to = out.data();
  size_t to_left = out.size();
  const size_t done = iconv(cd, &from, &from_left, &to, &to_left);
  iconv_close(cd);
  return done != static_cast<size_t>(-1) && from_left == 0;
}
