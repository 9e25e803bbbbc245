// The answer line, written every other way: each input here gives the same
// run, byte for byte, as one of the cases under tests/golden, and is checked
// against that case's output, status and VERNIER.OUT rather than stored
// again. Among them are lines of a million bytes, which are read whole, never
// cut, and give the run of the number they begin with, or of the default 360
// when they begin with none.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/golden_cases.h"
#include "tests/support/process_runner.h"

namespace {

constexpr size_t kMegabyte = 1'000'000;

// Random bytes of every value but the newline, which would end the line, led
// by one that cannot start a number.
std::string random_bytes(size_t size) {
  std::mt19937 rng(2024);
  std::string bytes = "x";
  while (bytes.size() < size) {
    const char c = static_cast<char>(rng() % 256);
    if (c != '\n') bytes.push_back(c);
  }
  return bytes;
}

struct AnswerCase {
  std::string name;
  std::string input;
  std::string golden;  // the case under tests/golden with the same run
};

std::vector<AnswerCase> answer_cases() {
  using namespace std::string_literals;
  return {
      // No number on the line, or none of the type: the default 360.
      {"end_of_input", "", "n0360"},
      {"empty_line", "\n", "n0360"},
      {"only_blanks", "  \t \v\f  \n", "n0360"},
      {"letters_only", "abc\n", "n0360"},
      {"minus_zero", "-0\n", "n0360"},
      {"negative_number", "-5\n", "n0360"},
      {"plus_sign", "+360\n", "n0360"},
      {"long_line", std::string(5000, ' ') + "360\n", "n0360"},
      {"number_too_large", "4294967296\n", "n0360"},
      {"number_beyond_64_bits", "18446744073709551616\n", "n0360"},
      {"binary_bytes", "\x80\xff\x1b[2J\a\t12\n", "n0360"},
      {"utf16_text",
       "\xff\xfe"
       "3\0"
       "6\0"
       "0\0"
       "\r\0\n\0"s,
       "n0360"},
      // The number the line begins with, whatever follows it.
      {"no_newline_at_end", "12", "n0012"},
      {"number_then_letters", "1000abc\n", "n1000"},
      {"real_number", "3.6e2\n", "n0003"},
      // Numbers below 2 are refused, however they are written.
      {"zero", "0\n", "n0001"},
      {"prompt_hex_is_zero", "0x10\n", "n0001"},
      {"prompt_sign_and_text", "+1 division\n", "n0001"},
      {"prompt_nul_ends_number", "1\0 2\n"s, "n0001"},
      {"prompt_long_line_whole", std::string(5000, ' ') + "1\n", "n0001"},
      // A megabyte: cut anywhere before the end, the line would lose its
      // number; a million digits are far beyond 32 bits, so no number.
      {"megabyte_of_blanks_then_12", std::string(kMegabyte, ' ') + "12\n", "n0012"},
      {"megabyte_of_zeros_then_12", std::string(kMegabyte, '0') + "12\n", "n0012"},
      {"12_then_a_megabyte_of_letters", "12" + std::string(kMegabyte, 'x') + "\n", "n0012"},
      {"12_then_a_megabyte_of_letters_no_newline", "12" + std::string(kMegabyte, 'x'), "n0012"},
      {"a_million_nines", std::string(kMegabyte, '9') + "\n", "n0360"},
      {"megabyte_of_random_bytes_no_newline", random_bytes(kMegabyte), "n0360"},
  };
}

// Test names and failures show the case by its name, not its bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.name;
}

class AnswerLine : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerLine, GivesTheGoldenRun) {
  expect_golden_run(run_vernier(GetParam().input), GetParam().golden);
}

INSTANTIATE_TEST_SUITE_P(Inputs, AnswerLine, testing::ValuesIn(answer_cases()),
                         [](const testing::TestParamInfo<AnswerCase>& param_info) {
                           return param_info.param.name;
                         });

}  // namespace
