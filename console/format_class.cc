// Classifying a conversion string: see format_class.h.
#include "console/format_class.h"

#include <cstring>

#include "console/console_io.h"

namespace console {

FormatClass cf(const char* conversion) {
  auto holds = [conversion](char letter) { return std::strchr(conversion, letter) != nullptr; };
  if (holds('c')) return FMT_CHAR;
  if (holds('s')) return FMT_STRING;
  int code = -1;
  // Later matches override earlier ones: a string holding both d and f ends as FMT_FLOAT.
  if (holds('d') || holds('i')) code = FMT_INT;
  if (holds('u')) code = FMT_UINT;
  if (std::strpbrk(conversion, "eEfFgG") != nullptr) code = FMT_FLOAT;
  if (holds('h')) code -= 2;
  // Size letters shift the code: "hu" gives 5 - 2 = 3, "lu" 5 + 2 = 7, "lf" 8 + 1 = 9. Without the
  // test for code >= 0, a lone "l" would turn -1 into 1, FMT_STRING.
  if ((holds('l') || holds('L')) && code >= 0) code += code == FMT_FLOAT ? 1 : 2;
  if (code < 0) con_write_line("cf ERROR");
  return static_cast<FormatClass>(code);
}

}  // namespace console
