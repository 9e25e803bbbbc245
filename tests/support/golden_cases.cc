// Golden case directories: see golden_cases.h.
#include "tests/support/golden_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/file_contents.h"

namespace fs = std::filesystem;

std::vector<std::string> golden_cases(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Plain files lying beside the cases are passed over. A dir that does not exist makes the
    // iterator throw.
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void expect_golden_run(const ProgramRun& run, const std::string& name) {
  const fs::path dir = fs::path(GOLDEN_DIR) / name;
  // Ends this function only; the calling test runs on. Without it, a mistyped name would reach
  // std::stoi with empty text.
  ASSERT_TRUE(fs::is_directory(dir)) << "no golden case " << name;
  EXPECT_EQ(run.output, read_file((dir / "output").string()));
  // std::stoi stops at the first character that is no digit, so "2\n" reads as 2, but an empty or
  // absent status file throws.
  EXPECT_EQ(run.status, std::stoi(read_file((dir / "status").string())));
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.errors, "") << "the program never writes to standard error";
  const fs::path expected_table = dir / "VERNIER.OUT";
  if (fs::exists(expected_table)) {
    auto table = run.table_file();
    ASSERT_TRUE(table.has_value()) << "no VERNIER.OUT written";
    // Comparing inside EXPECT_TRUE keeps both whole tables out of the failure message.
    EXPECT_TRUE(*table == read_file(expected_table.string())) << "VERNIER.OUT differs";
  } else {
    EXPECT_FALSE(run.table_file().has_value()) << "unexpected VERNIER.OUT";
  }
}
