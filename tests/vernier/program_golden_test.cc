// Whole-program transcripts: every directory under tests/golden is one
// distinct run. It holds the standard input ("input", absent for none), the
// expected standard output ("output"), the exit status ("status") and, when
// the run writes one, the expected VERNIER.OUT; a case without it must leave
// no file. Other answers that give one of these runs are listed in
// program_input_test.cc with the case they share, not stored again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/golden_cases.h"
#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

namespace {

class GoldenRun : public testing::TestWithParam<std::string> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenRun);

TEST_P(GoldenRun, MatchesTranscriptAndTable) {
  const fs::path dir = fs::path(GOLDEN_DIR) / GetParam();
  const std::string input = fs::exists(dir / "input") ? read_file((dir / "input").string()) : "";
  expect_golden_run(run_vernier(input), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Transcripts, GoldenRun, testing::ValuesIn(golden_cases(GOLDEN_DIR)),
                         [](const testing::TestParamInfo<std::string>& param_info) {
                           return param_info.param;
                         });

// What a case records, all but its input.
std::string recorded_run(const std::string& name) {
  const fs::path dir = fs::path(GOLDEN_DIR) / name;
  std::string run =
      read_file((dir / "status").string()) + '\0' + read_file((dir / "output").string()) + '\0';
  if (fs::exists(dir / "VERNIER.OUT")) run += read_file((dir / "VERNIER.OUT").string());
  return run;
}

// A second directory with the same run would be a copy to keep in step by
// hand; its input belongs in the table of program_input_test.cc instead.
TEST(GoldenCases, EachRecordsARunOfItsOwn) {
  const std::vector<std::string> names = golden_cases(GOLDEN_DIR);
  std::vector<std::string> runs;
  for (const std::string& name : names) runs.push_back(recorded_run(name));
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = i + 1; j < names.size(); ++j) {
      EXPECT_FALSE(runs[i] == runs[j]) << names[i] << " and " << names[j] << " record one run";
    }
  }
}

}  // namespace
