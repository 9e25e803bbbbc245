// Whole-program transcripts: every directory under tests/golden is one run.
// It holds the standard input ("input", absent for none), the expected
// standard output ("output"), the exit status ("status") and, when the run
// writes one, the expected VERNIER.OUT; a case without it must leave no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/golden_cases.h"
#include "tests/program_runner.h"

namespace fs = std::filesystem;

namespace {

class GoldenRun : public testing::TestWithParam<std::string> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenRun);

TEST_P(GoldenRun, MatchesTranscriptAndTable) {
  const fs::path dir = fs::path(GOLDEN_DIR) / GetParam();
  const std::string input = fs::exists(dir / "input") ? read_file((dir / "input").string()) : "";
  ProgramRun run = run_vernier(input);

  EXPECT_EQ(run.output, read_file((dir / "output").string()));
  EXPECT_EQ(run.status, std::stoi(read_file((dir / "status").string())));
  EXPECT_EQ(run.errors, "") << "the program never writes to standard error";
  const fs::path expected_table = dir / "VERNIER.OUT";
  if (fs::exists(expected_table)) {
    auto table = run.table_file();
    ASSERT_TRUE(table.has_value()) << "no VERNIER.OUT written";
    EXPECT_TRUE(*table == read_file(expected_table.string())) << "VERNIER.OUT differs";
  } else {
    EXPECT_FALSE(run.table_file().has_value()) << "unexpected VERNIER.OUT";
  }
}

INSTANTIATE_TEST_SUITE_P(Transcripts, GoldenRun, testing::ValuesIn(golden_cases(GOLDEN_DIR)),
                         [](const testing::TestParamInfo<std::string>& param_info) {
                           return param_info.param;
                         });

}  // namespace
