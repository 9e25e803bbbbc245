// Outside text made safe: see outside_text.h.
#include "plates/input/outside_text.h"

#include <cstdint>

namespace plates::input {

namespace {

// The code point of the well-formed UTF-8 sequence at the start of text and
// its length, or a length of 0 when the first byte does not begin one: a
// continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF, or a sequence cut short.
struct Decoded {
  uint32_t code_point;
  size_t length;
};

Decoded decode_utf8(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return {first, 1};
  size_t length;
  uint32_t code_point;
  uint32_t least;  // the smallest code point of that length: shorter forms are overlong
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    code_point = first & 0x1Fu;
    least = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    code_point = first & 0x0Fu;
    least = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    code_point = first & 0x07u;
    least = 0x10000;
  } else {
    return {0, 0};
  }
  if (text.size() < length) return {0, 0};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    code_point = code_point << 6 | (byte(i) & 0x3Fu);
  }
  if (code_point < least || code_point > 0x10FFFF) return {0, 0};
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return {0, 0};
  return {code_point, length};
}

void append_escaped_byte(unsigned char byte, std::string& out) {
  constexpr char HEX[] = "0123456789abcdef";
  out += "\\x";
  out += HEX[byte >> 4];
  out += HEX[byte & 0x0F];
}

constexpr char REPLACEMENT_CHARACTER[] = "\xEF\xBF\xBD";  // U+FFFD

// The characters that are printed as nothing but change how the text
// around them shows: Unicode's format characters (category Cf, as of
// Unicode 15: the bidirectional overrides and isolates such as U+202E, which
// turn what follows right to left, zero-width spaces and joiners, the
// byte-order mark, the tags) and the line and paragraph separators, which
// end a line. A message holding one would not show what it holds.
struct CodeRange {
  uint32_t first, last;
};
constexpr CodeRange INVISIBLE[] = {
    {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},     {0x6DD, 0x6DD},
    {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},     {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool invisible(uint32_t code_point) {
  for (const CodeRange& r : INVISIBLE) {
    if (code_point >= r.first && code_point <= r.last) return true;
  }
  return false;
}

}  // namespace

std::string printable_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const Decoded d = decode_utf8(text.substr(at));
    const bool printable =
        d.length != 0 && ((d.code_point >= 0x20 && d.code_point < 0x7F) || d.code_point >= 0xA0) &&
        !invisible(d.code_point);
    if (printable) {
      out.append(text.substr(at, d.length));
      at += d.length;
    } else {
      // A C1 control or a format character written in UTF-8 is escaped
      // byte by byte as well: a terminal may act on it.
      const size_t length = d.length == 0 ? 1 : d.length;
      for (size_t i = 0; i < length; ++i) {
        append_escaped_byte(static_cast<unsigned char>(text[at + i]), out);
      }
      at += length;
    }
  }
  return out;
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const Decoded d = decode_utf8(text.substr(at));
    if (d.length == 0 || d.code_point == 0xFFFE || d.code_point == 0xFFFF) {
      out += REPLACEMENT_CHARACTER;
      at += d.length == 0 ? 1 : d.length;
    } else {
      out.append(text.substr(at, d.length));
      at += d.length;
    }
  }
  return out;
}

}  // namespace plates::input
