// Outside text made safe: for the terminal every byte that is not printable
// is shown as \xNN, and every character that shows as nothing but changes
// what is shown, as ICU's character data knows them; for the drawing every
// text is valid UTF-8, as iconv, a decoder of its own, agrees.
#include "plates/input/outside_text.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>

#include "tests/support/utf8_oracle.h"

using plates::input::printable_text;
using plates::input::valid_utf8;

namespace {

TEST(OutsideText, EscapesWhatATerminalWouldActOn) {
  const std::pair<std::string, std::string> cases[] = {
      {"VERNIER.OUT", "VERNIER.OUT"},
      {"plaques-été ∙ 表.svg", "plaques-été ∙ 表.svg"},
      {std::string("B\0"
                   "2",
                   3),
       "B\\x002"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"a\tb\nc\rd\x7f", "a\\x09b\\x0ac\\x0dd\\x7f"},
      // C1 controls, raw and in UTF-8 (U+009B is a CSI of its own).
      {"\x9b"
       "31m",
       "\\x9b31m"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},
      {"\xc2\xa0", "\xc2\xa0"},
      // Not UTF-8: a lone continuation byte, Latin-1, an overlong slash, a
      // surrogate, a sequence cut short, a code point past U+10FFFF.
      {"\x80", "\\x80"},
      {"caf\xe9.OUT", "caf\\xe9.OUT"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xe2\x88", "\\xe2\\x88"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"", ""},
      // A right-to-left override would show "key\u202Elmot.sdaeh" as
      // "keyheads.toml"; a zero-width space and a byte-order mark show as
      // nothing; a line separator ends the line.
      {"key\u202Elmot.sdaeh", "key\\xe2\\x80\\xaelmot.sdaeh"},
      {"a\u200Bb\uFEFF", "a\\xe2\\x80\\x8bb\\xef\\xbb\\xbf"},
      {"a\u2028b", "a\\xe2\\x80\\xa8b"},
      {"\U000E0041", "\\xf3\\xa0\\x81\\x81"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(printable_text(text), shown) << shown;
}

// The UTF-8 of a code point below U+110000 that is not a surrogate.
std::string utf8(UChar32 c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | c >> 12);
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | c >> 18);
    s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Every character, against ICU: the controls, the format characters and
// the line and paragraph separators are escaped, each of their bytes; all
// else stands as it is.
TEST(OutsideText, EscapesEveryCharacterThatShowsAsNothing) {
  for (UChar32 c = 0; c < 0x110000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const int8_t type = u_charType(c);
    const bool hidden = type == U_CONTROL_CHAR || type == U_FORMAT_CHAR ||
                        type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
    const std::string text = utf8(c);
    const std::string shown = printable_text(text);
    if (hidden) {
      ASSERT_EQ(shown.size(), 4 * text.size()) << std::hex << c;
      ASSERT_EQ(shown.rfind("\\x", 0), 0u) << std::hex << c;
    } else {
      ASSERT_EQ(shown, text) << std::hex << c;
    }
  }
}

TEST(OutsideText, GivesValidUtf8ForADocument) {
  const std::pair<std::string, std::string> cases[] = {
      {"VERNIER.OUT", "VERNIER.OUT"},
      {"plaques-été ∙ 表 \U0001F529.svg", "plaques-été ∙ 表 \U0001F529.svg"},
      {"caf\xe9.OUT", "caf\uFFFD.OUT"},
      {"\xff\xfe", "\uFFFD\uFFFD"},
      {"\xc0\xaf", "\uFFFD\uFFFD"},
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"end\xe2\x88", "end\uFFFD\uFFFD"},
      {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      // Characters that XML does not allow at all.
      {"\xef\xbf\xbe\xef\xbf\xbf", "\uFFFD\uFFFD"},
      // Controls are the caller's: the drawing shows them as '?'.
      {"a\x1b", "a\x1b"},
  };
  for (const auto& [text, valid] : cases) {
    EXPECT_EQ(valid_utf8(text), valid) << printable_text(text);
    EXPECT_TRUE(iconv_takes_as_utf8(valid_utf8(text))) << printable_text(text);
  }
  // Every byte after every byte: whatever comes in, UTF-8 goes out.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string text = {static_cast<char>(a), static_cast<char>(b), '\xbf'};
      ASSERT_TRUE(iconv_takes_as_utf8(valid_utf8(text))) << printable_text(text);
    }
  }
}

}  // namespace
