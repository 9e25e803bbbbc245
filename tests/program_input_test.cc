// The answer line at sizes no golden file should hold: a line of a million
// bytes is read whole, never cut, and gives the run of the number it
// begins with, or of the default 360 when it begins with none.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "tests/program_runner.h"

namespace fs = std::filesystem;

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

TEST(AnswerLine, AMegabyteLineGivesTheRunOfItsNumber) {
  struct Case {
    const char* what;
    std::string input;
    const char* golden;  // the case under tests/golden with the same run
  };
  const Case cases[] = {
      // Cut anywhere before the end, the line would lose its number.
      {"blanks, then 12", std::string(kMegabyte, ' ') + "12\n", "n0012"},
      {"zeros, then 12", std::string(kMegabyte, '0') + "12\n", "n0012"},
      {"12, then letters", "12" + std::string(kMegabyte, 'x') + "\n", "n0012"},
      {"12, then letters, no newline", "12" + std::string(kMegabyte, 'x'), "n0012"},
      // A million digits are far beyond 32 bits, so no number of the type.
      {"a million nines", std::string(kMegabyte, '9') + "\n", "n0360"},
      {"random bytes, no newline", random_bytes(kMegabyte), "n0360"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path golden = fs::path(GOLDEN_DIR) / c.golden;
    ProgramRun run = run_vernier(c.input);
    EXPECT_EQ(run.output, read_file((golden / "output").string()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    auto table = run.table_file();
    ASSERT_TRUE(table.has_value());
    EXPECT_TRUE(*table == read_file((golden / "VERNIER.OUT").string())) << "VERNIER.OUT differs";
  }
}

}  // namespace
