// The value library for characters, strings and integers: classification,
// display with digit grouping, and the prompt with its default.
#include "console/value_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "console/console_io.h"
#include "tests/support/console_capture.h"

namespace {

std::string shown(const char* label, const void* value, const char* conversion) {
  return vpr_output(label, value, conversion);
}

template <typename T>
std::string shown(T value, const char* conversion) {
  return shown("", &value, conversion);
}

// Bytes of each integer code's variable.
size_t width_of(FormatClass code) {
  if (code == FMT_CHAR) return 1;
  if (code <= FMT_UINT) return 2;
  return 4;
}

bool is_signed_code(FormatClass code) {
  return code == FMT_CHAR || code == FMT_SHORT || code == FMT_INT || code == FMT_LONG;
}

struct IntegerAnswer {
  std::string output;
  int64_t value = 0;
  std::string rest;  // input left unread
};

// Asks for an integer of the code that `conversion` names, answering with
// `input`. The target lies in a larger buffer whose other bytes must come
// through untouched: the value stored has exactly the code's width.
IntegerAnswer ask_integer(FormatClass code, const char* conversion, double default_value,
                          const std::string& input, const char* units = "") {
  unsigned char buffer[16];
  std::memset(buffer, 0xA5, sizeof buffer);
  ConsoleCapture console(input);
  vin("Q", buffer + 4, conversion, default_value, units);
  IntegerAnswer answer;
  answer.output = console.output();
  answer.rest = console.remaining_input();
  const size_t width = width_of(code);
  for (size_t i = 0; i < sizeof buffer; ++i) {
    if (i < 4 || i >= 4 + width) {
      EXPECT_EQ(buffer[i], 0xA5) << "byte " << i << " overwritten";
    }
  }
  uint64_t bits = 0;
  std::memcpy(&bits, buffer + 4, width);  // the machine is little-endian
  const unsigned shift = static_cast<unsigned>(64 - 8 * width);
  answer.value = is_signed_code(code) ? static_cast<int64_t>(bits << shift) >> shift
                                      : static_cast<int64_t>(bits);
  return answer;
}

TEST(ClassifyConversion, CodesFromTheLettersAnywhere) {
  struct Case {
    const char* conversion;
    FormatClass code;
  };
  const Case cases[] = {
      {"lu", FMT_ULONG},
      {"ld", FMT_LONG},
      {"hd", FMT_SHORT},
      {"hu", FMT_USHORT},
      {"d", FMT_INT},
      {"i", FMT_INT},
      {"u", FMT_UINT},
      {"f", FMT_FLOAT},
      {"lf", FMT_DOUBLE},
      {"Lg", FMT_DOUBLE},
      {"%8lu", FMT_ULONG},
      {"%-5ld\n", FMT_LONG},
      {"c", FMT_CHAR},
      {"s", FMT_STRING},
      {"%5.2lE", FMT_DOUBLE},
      // Literal text counts: the tests run in a fixed order, c first.
      {"%lu cats", FMT_CHAR},
      {"%lu pens", FMT_STRING},
      {"%d degree", FMT_FLOAT},
      {"%s c", FMT_CHAR},
      {"du", FMT_UINT},
      {"ue", FMT_FLOAT},
      // The size letters act on whatever code the other letters gave.
      {"hf", FMT_LONG},
      {"hlf", FMT_FLOAT},
      {"hld", FMT_INT},
  };
  for (const Case& c : cases) {
    ConsoleCapture console;
    EXPECT_EQ(cf(c.conversion), c.code) << c.conversion;
    EXPECT_EQ(console.output(), "") << c.conversion;
  }
}

TEST(ClassifyConversion, NoTypeIsNegativeWithALine) {
  struct Case {
    const char* conversion;
    FormatClass code;
  };
  const Case cases[] = {{"x", -1}, {"h", -3}, {"l", -1}, {"", -1}, {"%%", -1}, {"hl", -3}};
  for (const Case& c : cases) {
    ConsoleCapture console;
    EXPECT_EQ(cf(c.conversion), c.code) << c.conversion;
    EXPECT_EQ(console.output(), "cf ERROR\n") << c.conversion;
  }
}

TEST(ShowInteger, GroupsDigitsOfTheCodesFourToSeven) {
  struct Case {
    FormatClass code;
    int64_t value;
    const char* conversion;
    const char* expected;
  };
  const Case cases[] = {
      {FMT_ULONG, 360, "lu", "360"},
      {FMT_ULONG, 3600, "lu", "3,600"},
      {FMT_ULONG, 1234567, "lu", "1,234,567"},
      {FMT_ULONG, 123, "lu", "123"},
      {FMT_ULONG, 0, "lu", "0"},
      {FMT_ULONG, 4294967295, "lu", "4,294,967,295"},
      {FMT_INT, -1234, "d", "-1,234"},
      {FMT_INT, -123, "d", "-123"},
      {FMT_INT, 12345, "d", "12,345"},
      {FMT_INT, -32768, "i", "-32,768"},
      {FMT_UINT, 65535, "u", "65,535"},
      {FMT_LONG, -2147483648, "ld", "-2,147,483,648"},
      {FMT_LONG, 1234, "%+ld", "+1,234"},
      // A width counts before the commas, so each comma widens the text.
      {FMT_ULONG, 123456, "%8lu", "  123,456"},
      {FMT_ULONG, 1234, "%-8lu", "1,234    "},
      // Only digits to the left of a position let a comma in: zeros do.
      {FMT_ULONG, 1234, "%08lu", "00,001,234"},
      {FMT_ULONG, 12345, "%lu rpm", "12,345 rpm"},
      {FMT_ULONG, 1234, "N=%lu", "N=1,234"},
      {FMT_ULONG, 12, "%lu%%", "12%"},
      {FMT_INT, 255, "%x d", "ff d"},
      // Never grouped: the short codes and the character code.
      {FMT_SHORT, 12345, "hd", "12345"},
      {FMT_SHORT, -32768, "hd", "-32768"},
      {FMT_USHORT, 65535, "hu", "65535"},
      {FMT_CHAR, 65, "lu cats", "65 cats"},
  };
  for (const Case& c : cases) {
    unsigned char value[8] = {};
    std::memcpy(value, &c.value, width_of(c.code));  // low-order bytes first
    EXPECT_EQ(shown("", value, c.conversion), c.expected) << c.conversion << " " << c.value;
  }
}

// The digits of the one run of digits in text, grouped from its right end.
std::string group_run(const std::string& text) {
  const size_t first = text.find_first_of("0123456789");
  const size_t last = text.find_last_of("0123456789");
  std::string digits = text.substr(first, last - first + 1);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return text.substr(0, first) + grouped + text.substr(last + 1);
}

// snprintf is the oracle for the number; commas go between groups of three
// of its digits, and the width is kept as snprintf applied it.
TEST(ShowInteger, MatchesTheFormatterWithCommas) {
  std::mt19937_64 random(20240611);
  struct Format {
    FormatClass code;
    const char* conversion;
    const char* format;
  };
  const Format formats[] = {
      {FMT_INT, "d", "%d"},           {FMT_INT, "%7d", "%7d"},       {FMT_INT, "%+i", "%+i"},
      {FMT_UINT, "u", "%u"},          {FMT_UINT, "%9u", "%9u"},      {FMT_LONG, "ld", "%ld"},
      {FMT_LONG, "%-14ld", "%-14ld"}, {FMT_LONG, "% ld", "% ld"},    {FMT_ULONG, "lu", "%lu"},
      {FMT_ULONG, "%15lu", "%15lu"},  {FMT_ULONG, "%.7lu", "%.7lu"},
  };
  for (const Format& f : formats) {
    for (int i = 0; i < 300; ++i) {
      // Values of every length, not just the long ones uniform bits give.
      const int bits = static_cast<int>(random() % 33);
      const uint64_t raw = random() >> (64 - std::max(bits, 1));
      char expected[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      std::string text;
      switch (f.code) {
        case FMT_INT: {
          const int16_t v = static_cast<int16_t>(raw);
          std::snprintf(expected, sizeof expected, f.format, static_cast<int>(v));
          text = shown(v, f.conversion);
          break;
        }
        case FMT_UINT: {
          const uint16_t v = static_cast<uint16_t>(raw);
          std::snprintf(expected, sizeof expected, f.format, static_cast<unsigned>(v));
          text = shown(v, f.conversion);
          break;
        }
        case FMT_LONG: {
          const int32_t v = static_cast<int32_t>(raw);
          std::snprintf(expected, sizeof expected, f.format, static_cast<long>(v));
          text = shown(v, f.conversion);
          break;
        }
        default: {
          const uint32_t v = static_cast<uint32_t>(raw);
          std::snprintf(expected, sizeof expected, f.format, static_cast<unsigned long>(v));
          text = shown(v, f.conversion);
          break;
        }
      }
#pragma GCC diagnostic pop
      ASSERT_EQ(text, group_run(expected)) << f.conversion << " " << expected;
    }
  }
}

TEST(ShowValue, CharactersAndStringsAreNotGrouped) {
  EXPECT_EQ(shown('A', "c"), "A");
  EXPECT_EQ(shown('A', "%c!"), "A!");
  EXPECT_EQ(shown('A', "%5c"), "    A");
  // The character 0 ends the text, as it would end a C string.
  EXPECT_EQ(shown('\0', "c"), "");
  EXPECT_EQ(shown("", "hello", "s"), "hello");
  EXPECT_EQ(shown("", "12345", "s"), "12345");
  EXPECT_EQ(shown("", "hello", "%-8s|"), "hello   |");
  EXPECT_EQ(shown("", "hello", "%.3s"), "hel");
}

TEST(ShowValue, LabelAndNewline) {
  const uint32_t n = 3600;
  EXPECT_EQ(shown("N", &n, "lu\n"), "N = 3,600\n");
  EXPECT_EQ(shown("N", &n, "lu"), "N = 3,600");
  EXPECT_EQ(shown("", &n, "%lu\n"), "3,600\n");
  EXPECT_EQ(shown("Name", "abc", "s\n"), "Name = abc\n");
}

TEST(ShowValue, TextsBeyondTheDesignedSizesAreShownWhole) {
  const uint32_t n = 1234;
  EXPECT_EQ(shown(n, "%100lu"), std::string(96, ' ') + "1,234");
  const std::string literal(200, 'x');
  EXPECT_EQ(shown(n, ("lu" + literal).c_str()), "1,234" + literal);
  const std::string long_string(500, 'q');
  EXPECT_EQ(shown("", long_string.c_str(), "s"), long_string);
}

TEST(ShowValue, ErrorsShowNothingElse) {
  const uint32_t n = 5;
  EXPECT_EQ(shown("Label", &n, "x"), "cf ERROR\nvpr ERROR\n");
  EXPECT_EQ(shown("Label", &n, "h"), "cf ERROR\nvpr ERROR\n");
  // A conversion string that the formatter could not take for this one
  // value: two conversions, ones that read or write other arguments,
  // wide characters, size letters that do not suit the letter, and a
  // letter of the wrong kind for the value.
  struct Case {
    FormatClass code;
    const char* conversion;
  };
  const Case cases[] = {
      {FMT_INT, "%d %d"}, {FMT_INT, "%nd"},    {FMT_INT, "%*d"},   {FMT_INT, "%1$d"},
      {FMT_INT, "%.*d"},  {FMT_INT, "d%"},     {FMT_LONG, "%Ld"},  {FMT_LONG, "hf"},
      {FMT_LONG, "%f h"}, {FMT_CHAR, "%lc"},   {FMT_CHAR, "%s c"}, {FMT_INT, "%m d"},
      {FMT_INT, "%'d"},   {FMT_ULONG, "%lu%"}, {FMT_INT, "%%d"},
  };
  for (const Case& c : cases) {
    int64_t value = 7;
    EXPECT_EQ(shown("Label", &value, c.conversion), "vpr ERROR\n") << c.conversion;
  }
  EXPECT_EQ(shown("Label", "text", "%ls"), "vpr ERROR\n");
  EXPECT_EQ(shown("Label", "text", "%d s"), "vpr ERROR\n");
}

TEST(Prompt, TheDriversCall) {
  struct Case {
    std::string line;
    uint32_t expected;
  };
  const Case cases[] = {{"\n", 360}, {"1000\n", 1000}, {"abc\n", 360}, {"", 360}};
  for (const Case& c : cases) {
    ConsoleCapture console(c.line);
    uint32_t n = 7;
    vin("Number of angular subdivisions required", &n, "lu", 360.0, "");
    EXPECT_EQ(console.output(), "Number of angular subdivisions required [360] ? ");
    EXPECT_EQ(n, c.expected) << c.line;
  }
}

TEST(Prompt, UnitsCloseThePrompt) {
  EXPECT_EQ(ask_integer(FMT_ULONG, "lu", 12, "\n", "mm").output, "Q [12 mm] ? ");
  EXPECT_EQ(ask_integer(FMT_ULONG, "lu", 3600, "\n").output, "Q [3,600] ? ");
  const std::string units(300, 'u');
  EXPECT_EQ(ask_integer(FMT_ULONG, "lu", 1, "\n", units.c_str()).output, "Q [1 " + units + "] ? ");
}

TEST(Prompt, ScansLikeSscanfAndKeepsTheDefaultForNoValue) {
  struct Case {
    FormatClass code;
    const char* conversion;
    std::string line;
    int64_t expected;
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {FMT_ULONG, "lu", "", 360},
      {FMT_ULONG, "lu", "1000", 1000},
      {FMT_ULONG, "lu", "abc", 360},
      {FMT_ULONG, "lu", "   ", 360},
      {FMT_ULONG, "lu", "+360", 360},
      {FMT_ULONG, "lu", "1000abc", 1000},
      {FMT_ULONG, "lu", "0x10", 0},
      {FMT_ULONG, "lu", "3.6e2", 3},
      {FMT_ULONG, "lu", " \t 42", 42},
      {FMT_ULONG, "lu", "+", 360},
      {FMT_ULONG, "lu", "- 5", 360},
      {FMT_ULONG, "lu", std::string(37, ' ') + "360", 360},
      // Out of the type's range, or a minus sign for an unsigned type.
      {FMT_ULONG, "lu", "4294967295", 4294967295},
      {FMT_ULONG, "lu", "4294967296", 360},
      {FMT_ULONG, "lu", "-1", 360},
      {FMT_ULONG, "lu", "-0", 360},
      {FMT_ULONG, "lu", "99999999999999999999999", 360},
      {FMT_ULONG, "lu", "18446744073709551616", 360},
      {FMT_LONG, "ld", "-2147483648", -2147483648},
      {FMT_LONG, "ld", "2147483647", 2147483647},
      {FMT_LONG, "ld", "2147483648", 360},
      {FMT_LONG, "ld", "-2147483649", 360},
      {FMT_LONG, "ld", "-0", 0},
      {FMT_INT, "d", "32767", 32767},
      {FMT_INT, "d", "32768", 360},
      {FMT_INT, "d", "-32768", -32768},
      {FMT_INT, "d", "-32769", 360},
      {FMT_UINT, "u", "65535", 65535},
      {FMT_UINT, "u", "65536", 360},
      {FMT_UINT, "u", "-1", 360},
      {FMT_SHORT, "hd", "-32768", -32768},
      {FMT_SHORT, "hd", "32768", 360},
      {FMT_USHORT, "hu", "65535", 65535},
      {FMT_USHORT, "hu", "65536", 360},
      // The scan conversion is the code's, not the caller's string.
      {FMT_ULONG, "%08lu rpm", "77", 77},
      // A NUL byte ends the text the scan sees.
      {FMT_ULONG, "lu", "12" + nul + "34", 12},
      {FMT_ULONG, "lu", nul + "5", 360},
      {FMT_ULONG, "lu", "1" + nul, 1},
      // Lines of thousands of characters are read whole.
      {FMT_ULONG, "lu", std::string(5000, ' ') + "77", 77},
      {FMT_ULONG, "lu", std::string(5000, '0') + "1", 1},
      {FMT_ULONG, "lu", "1" + std::string(5000, '0'), 360},
      {FMT_LONG, "ld", "-" + std::string(5000, '9'), 360},
      {FMT_ULONG, "lu", "1234" + std::string(5000, 'x'), 1234},
  };
  for (const Case& c : cases) {
    IntegerAnswer answer = ask_integer(c.code, c.conversion, 360, c.line + "\nnext\n");
    EXPECT_EQ(answer.value, c.expected) << c.conversion << " [" << c.line.substr(0, 40) << "]";
    EXPECT_EQ(answer.rest, "next\n") << "the whole line is read";
  }
}

TEST(Prompt, EndOfInputKeepsTheDefault) {
  EXPECT_EQ(ask_integer(FMT_ULONG, "lu", 360, "").value, 360);
  EXPECT_EQ(ask_integer(FMT_LONG, "ld", -5, "").value, -5);
  // A last line without its newline still counts.
  EXPECT_EQ(ask_integer(FMT_ULONG, "lu", 360, "42").value, 42);
  EXPECT_EQ(ask_integer(FMT_ULONG, "lu", 360, "42\r\n").value, 42);
}

// sscanf is the oracle for every line whose number fits a long long; the
// value is then kept when it lies in the type's range and has no minus sign
// for an unsigned type.
TEST(Prompt, AgreesWithSscanfWithinRange) {
  std::mt19937 random(7);
  const char* pieces[] = {" ",  "\t", "+",  "-",   "0",          "7",          "12",    "999",
                          "a",  ".",  "x",  "e5",  "32767",      "4294967295", "-0",    "65536",
                          "3.", "\v", "00", "1e3", "2147483648", "-32768",     "65535", "\f"};
  struct Type {
    FormatClass code;
    const char* conversion;
    int64_t low;
    int64_t high;
  };
  const Type types[] = {{FMT_ULONG, "lu", 0, 4294967295}, {FMT_LONG, "ld", -2147483648, 2147483647},
                        {FMT_INT, "d", -32768, 32767},    {FMT_UINT, "u", 0, 65535},
                        {FMT_SHORT, "hd", -32768, 32767}, {FMT_USHORT, "hu", 0, 65535}};
  int checked = 0;
  while (checked < 3000) {
    std::string line;
    const int count = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < count; ++i) line += pieces[random() % std::size(pieces)];
    int digits = 0;
    for (char ch : line) digits += ch >= '0' && ch <= '9';
    if (digits > 18) continue;  // past long long the oracle itself is undefined
    const Type& t = types[random() % std::size(types)];
    long long scanned = 0;
    const bool matched = std::sscanf(line.c_str(), "%lld", &scanned) == 1;
    const size_t first = line.find_first_not_of(" \t\v\f");
    const bool minus = first != std::string::npos && line[first] == '-';
    const bool fits = matched && scanned >= t.low && scanned <= t.high && !(t.low == 0 && minus);
    const int64_t expected = fits ? scanned : 360;
    ASSERT_EQ(ask_integer(t.code, t.conversion, 360, line + "\n").value, expected)
        << t.conversion << " [" << line << "]";
    ++checked;
  }
}

TEST(Prompt, TheDefaultIsTruncatedToTheTypesWidth) {
  struct Case {
    FormatClass code;
    const char* conversion;
    double default_value;
    const char* prompt;
    int64_t stored;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {FMT_ULONG, "lu", 360.9, "Q [360] ? ", 360},
      {FMT_LONG, "ld", -2.7, "Q [-2] ? ", -2},
      {FMT_ULONG, "lu", -1.0, "Q [4,294,967,295] ? ", 4294967295},
      {FMT_ULONG, "lu", 4294967296.0, "Q [0] ? ", 0},
      {FMT_ULONG, "lu", 4294967297.0, "Q [1] ? ", 1},
      {FMT_LONG, "ld", -4294967297.0, "Q [-1] ? ", -1},
      {FMT_INT, "d", 70000, "Q [4,464] ? ", 4464},
      {FMT_SHORT, "hd", 40000, "Q [-25536] ? ", -25536},
      {FMT_USHORT, "hu", -1, "Q [65535] ? ", 65535},
      {FMT_CHAR, "c", 65, "Q [A] ? ", 'A'},
      {FMT_CHAR, "c", 321, "Q [A] ? ", 'A'},
      // Beyond 64 bits the low-order bits of the integer value are kept;
      // for doubles this large they are all zero.
      {FMT_ULONG, "lu", 9223372036854775808.0, "Q [0] ? ", 0},
      {FMT_ULONG, "lu", -1e300, "Q [0] ? ", 0},
      {FMT_ULONG, "lu", 1e300, "Q [0] ? ", 0},
      {FMT_ULONG, "lu", 9007199254740994.0, "Q [2] ? ", 2},
      {FMT_ULONG, "lu", nan, "Q [0] ? ", 0},
      {FMT_LONG, "ld", -inf, "Q [0] ? ", 0},
  };
  for (const Case& c : cases) {
    IntegerAnswer answer = ask_integer(c.code, c.conversion, c.default_value, "\n");
    EXPECT_EQ(answer.output, c.prompt) << c.default_value;
    EXPECT_EQ(answer.value, c.stored) << c.default_value;
  }
}

TEST(Prompt, CharacterTakesTheFirstCharacter) {
  EXPECT_EQ(ask_integer(FMT_CHAR, "c", 65, " x\n").value, ' ');
  EXPECT_EQ(ask_integer(FMT_CHAR, "c", 65, "xyz\n").value, 'x');
  EXPECT_EQ(ask_integer(FMT_CHAR, "c", 65, "\n").value, 'A');
  EXPECT_EQ(ask_integer(FMT_CHAR, "c", 65, std::string(1, '\0') + "x\n").value, 'A');
  EXPECT_EQ(ask_integer(FMT_CHAR, "c", 65, "\xF9\n").value, static_cast<int8_t>(0xF9));
}

struct StringAnswer {
  std::string output;
  std::string value;
  bool tail_untouched = true;
};

StringAnswer ask_string(const char* current, const std::string& input) {
  char buffer[STRING_TARGET_SIZE + 8];
  std::memset(buffer, '#', sizeof buffer);
  std::strcpy(buffer, current);
  ConsoleCapture console(input);
  vin("Name", buffer, "s", 99, "mm");
  StringAnswer answer;
  answer.output = console.output();
  answer.value = buffer;
  for (size_t i = STRING_TARGET_SIZE; i < sizeof buffer; ++i) {
    answer.tail_untouched = answer.tail_untouched && buffer[i] == '#';
  }
  return answer;
}

TEST(Prompt, StringShowsItsCurrentValueAndKeepsItForAnEmptyLine) {
  const std::string nul(1, '\0');
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"\n", "old"},
      {"", "old"},
      {"new name\n", "new name"},
      {" \n", " "},
      {"ab" + nul + "cd\n", "ab"},
      {nul + "xyz\n", "old"},
      // Only a string target keeps at most 39 characters of a line.
      {std::string(39, 'w') + "\n", std::string(39, 'w')},
      {std::string(5000, 'z') + "\n", std::string(39, 'z')},
  };
  for (const Case& c : cases) {
    StringAnswer answer = ask_string("old", c.input);
    EXPECT_EQ(answer.output, "Name [old] ? ") << "units and default play no part";
    EXPECT_EQ(answer.value, c.expected);
    EXPECT_TRUE(answer.tail_untouched) << "written past the target";
  }
}

TEST(Prompt, NoTypeReadsNothing) {
  ConsoleCapture console("42\n");
  uint32_t n = 7;
  vin("Count", &n, "x", 360, "");
  EXPECT_EQ(console.output(), "Count [cf ERROR\nVIN ERROR\n");
  EXPECT_EQ(n, 7u);
  EXPECT_EQ(console.remaining_input(), "42\n");
}

TEST(Prompt, AConversionTheFormatterCannotTakeStillReadsTheLine) {
  IntegerAnswer answer = ask_integer(FMT_INT, "%d %d", 5, "7\n");
  EXPECT_EQ(answer.output, "Q [vpr ERROR\n] ? ");
  EXPECT_EQ(answer.value, 7);
}

}  // namespace
