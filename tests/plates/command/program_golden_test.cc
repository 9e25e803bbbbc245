// Whole runs of vernier-plates: every directory under tests/plates_golden is
// one. It holds the arguments ("args", one to a line), optionally the name of
// a table under tests/plates_data ("table") that is put in the run's
// directory as VERNIER.OUT, the expected standard output ("stdout"), standard
// error ("stderr") and exit status ("status"), and the files the run must
// write ("expected/", absent when it must write none; a VERNIER.OUT among
// them when no table was given, as vernier-plates plan writes one).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/golden_cases.h"
#include "tests/support/process_runner.h"
#include "tests/support/rs274_run.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Where the golden runs look for a heads file: a folder that is not there,
// as tools/plates-golden.sh records them.
constexpr const char* GOLDEN_CONFIG_HOME = "/nonexistent-vernier-config";

class PlatesGoldenRun : public testing::TestWithParam<std::string> {};

TEST_P(PlatesGoldenRun, MatchesOutputsAndFiles) {
  const fs::path dir = fs::path(PLATES_GOLDEN_DIR) / GetParam();
  const std::vector<std::string> args = lines_of(read_file((dir / "args").string()));
  const bool has_table = fs::exists(dir / "table");
  std::string table;
  if (has_table) table = lines_of(read_file((dir / "table").string())).at(0);

  // No heads file of the user's, whoever runs the tests (head_options.h).
  ProgramRun run = run_command({.program = PLATES_BINARY,
                                .args = args,
                                .environment = {{"XDG_CONFIG_HOME", GOLDEN_CONFIG_HOME}},
                                .setup = [&](const std::string& run_dir) {
                                  if (has_table)
                                    fs::copy_file(fs::path(PLATES_DATA_DIR) / table,
                                                  fs::path(run_dir) / "VERNIER.OUT");
                                }});

  EXPECT_EQ(run.output, read_file((dir / "stdout").string()));
  EXPECT_EQ(run.errors, read_file((dir / "stderr").string()));
  EXPECT_EQ(run.status, std::stoi(read_file((dir / "status").string())));

  std::vector<std::string> written = files_in(run.directory);
  // The table given is the run's input; one the run writes is an output.
  if (has_table) std::erase(written, "VERNIER.OUT");
  const fs::path expected_dir = dir / "expected";
  std::vector<std::string> expected;
  if (fs::exists(expected_dir)) expected = files_in(expected_dir.string());
  ASSERT_EQ(written, expected) << "the run wrote other files than expected";
  for (const std::string& name : expected) {
    EXPECT_TRUE(read_file((fs::path(run.directory) / name).string()) ==
                read_file((expected_dir / name).string()))
        << name << " differs";
    // A drilling program is one LinuxCNC's interpreter accepts.
    if (fs::path(name).extension() == ".nc") {
      ASSERT_TRUE(have_rs274()) << "rs274 is missing: tools/install-deps.sh installs it";
      CanonRun canon;
      EXPECT_EQ(run_rs274(read_file((expected_dir / name).string()), &canon), std::nullopt) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, PlatesGoldenRun, testing::ValuesIn(golden_cases(PLATES_GOLDEN_DIR)),
                         [](const testing::TestParamInfo<std::string>& param_info) {
                           return param_info.param;
                         });

}  // namespace
