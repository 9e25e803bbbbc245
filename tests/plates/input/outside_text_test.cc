// Outside text made safe: for the terminal every byte that is not printable
// is shown as \xNN; for the drawing every text is valid UTF-8, as iconv, a
// decoder of its own, agrees.
#include "plates/input/outside_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/utf8_oracle.h"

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
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(printable_text(text), shown) << shown;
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
