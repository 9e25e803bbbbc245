// Parsing the one conversion of a format: see printf_conversion.h.
#include "console/printf_conversion.h"

#include <cstring>

namespace console {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Reads one conversion starting at the '%' at format[at].
bool parse_one(const std::string& format, size_t at, PrintfConversion* parsed) {
  size_t i = at + 1;
  const size_t n = format.size();
  while (i < n && format[i] != '\0' && std::strchr("-+ #0", format[i]) != nullptr) ++i;
  while (i < n && is_digit(format[i])) ++i;
  // A '.' with no digits after it is accepted. A '*' is never skipped, so in "%*d" it is taken as
  // the letter below and refused.
  if (i < n && format[i] == '.') {
    ++i;
    while (i < n && is_digit(format[i])) ++i;
  }
  LengthModifier length = LengthModifier::NONE;
  if (i < n && format[i] == 'h') {
    length = LengthModifier::H;
    ++i;
    if (i < n && format[i] == 'h') {
      length = LengthModifier::HH;
      ++i;
    }
  } else if (i < n && format[i] == 'l') {
    length = LengthModifier::L;
    ++i;
    if (i < n && format[i] == 'l') {
      length = LengthModifier::LL;
      ++i;
    }
  } else if (i < n && format[i] == 'L') {
    length = LengthModifier::BIG_L;
    ++i;
  }
  // The format ended before any letter, as in "%" or "%5l".
  if (i >= n) return false;
  // This may be a NUL held inside the string. strchr would match it against its list's terminator,
  // hence the separate test before the real letters.
  const char letter = format[i];
  ArgumentKind kind;
  if (letter == 'd' || letter == 'i') {
    kind = ArgumentKind::SIGNED;
  } else if (letter == 'u' || letter == 'o' || letter == 'x' || letter == 'X') {
    kind = ArgumentKind::UNSIGNED;
  } else if (letter == 'c') {
    kind = ArgumentKind::CHARACTER;
  } else if (letter == 's') {
    kind = ArgumentKind::STRING;
  } else if (letter != '\0' && std::strchr("eEfFgGaA", letter) != nullptr) {
    kind = ArgumentKind::REAL;
  } else {
    return false;
  }
  switch (kind) {
    case ArgumentKind::SIGNED:
    case ArgumentKind::UNSIGNED:
      if (length == LengthModifier::BIG_L) return false;
      break;
    case ArgumentKind::CHARACTER:
    case ArgumentKind::STRING:
      // %lc and %ls take wide characters, which the library never has.
      if (length != LengthModifier::NONE) return false;
      break;
    case ArgumentKind::REAL:
      if (length != LengthModifier::NONE && length != LengthModifier::L &&
          length != LengthModifier::BIG_L) {
        return false;
      }
      break;
  }
  // Written only once every check has passed, so a refusal here leaves *parsed as it was. "%5.2lf
  // V" gives begin 0 and end 6.
  parsed->begin = at;
  parsed->end = i + 1;
  parsed->length = length;
  parsed->letter = letter;
  parsed->kind = kind;
  return true;
}

}  // namespace

bool parse_conversion(const std::string& format, PrintfConversion* parsed) {
  bool found = false;
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    // Both characters are skipped together, so the second '%' can't start a conversion: in "%%%d"
    // the conversion begins at index 2.
    if (i + 1 < format.size() && format[i + 1] == '%') {
      i += 2;
      continue;
    }
    // By now *parsed describes the first conversion, so its contents mean nothing to a caller that
    // gets false.
    if (found) return false;
    if (!parse_one(format, i, parsed)) return false;
    found = true;
    i = parsed->end;
  }
  // Still false for an empty format or one of literal text alone.
  return found;
}

std::string literal_text(const std::string& format_text) {
  std::string text;
  for (size_t i = 0; i < format_text.size(); ++i) {
    text.push_back(format_text[i]);
    // The first '%' is already copied, so skipping its partner makes "5%%" into "5%"; a '%'
    // without a partner stays.
    if (format_text[i] == '%' && i + 1 < format_text.size() && format_text[i + 1] == '%') ++i;
  }
  return text;
}

}  // namespace console
