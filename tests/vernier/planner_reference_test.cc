// Whole runs of the program against its reference build, which finds every
// hole pair by the plain scan: the console and VERNIER.OUT must agree byte
// for byte for every N from 2 to 400.
//
// The plain scan needs minutes of processor time for this range, so the range
// is split into shards that CTest runs in parallel. A sanitizer build, many
// times slower still, asks the reference only for the smaller N, while the
// program itself, with the sanitizers watching, still runs for every N.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/process_runner.h"

namespace {

constexpr uint32_t kFirstN = 2;
constexpr uint32_t kLastN = 400;
constexpr uint32_t kShards = 40;
#if defined(__SANITIZE_ADDRESS__)
constexpr uint32_t kLastReferenceN = 150;
#else
constexpr uint32_t kLastReferenceN = kLastN;
#endif

class ReferenceRun : public testing::TestWithParam<uint32_t> {};

TEST_P(ReferenceRun, ConsoleAndTableMatchThePlainScan) {
  for (uint32_t n = kFirstN + GetParam(); n <= kLastN; n += kShards) {
    const std::string input = std::to_string(n) + "\n";
    ProgramRun fast = run_vernier(input);
    EXPECT_EQ(fast.errors, "") << "N=" << n;
    if (n > kLastReferenceN) {
      EXPECT_EQ(fast.status, 0) << "N=" << n;
      continue;
    }
    ProgramRun plain = run_command({.program = VERNIER_REFERENCE_BINARY, .input = input});
    EXPECT_EQ(fast.status, plain.status) << "N=" << n;
    EXPECT_EQ(fast.output, plain.output) << "N=" << n;
    auto fast_table = fast.table_file();
    auto plain_table = plain.table_file();
    ASSERT_EQ(fast_table.has_value(), plain_table.has_value()) << "N=" << n;
    if (fast_table) {
      EXPECT_TRUE(*fast_table == *plain_table) << "VERNIER.OUT differs, N=" << n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryN, ReferenceRun, testing::Range(0u, kShards),
                         [](const testing::TestParamInfo<uint32_t>& param_info) {
                           return "Shard" + std::to_string(param_info.param);
                         });

}  // namespace
