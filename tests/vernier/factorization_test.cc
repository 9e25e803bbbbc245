// The factor line and what stands behind it: the sieve, the factor table,
// grouped numbers, and the run that cannot have its sieve buffer.
#include "vernier/factorization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/console_io.h"
#include "tests/support/process_runner.h"
#include "vernier/solver_state.h"

namespace {

// What fn writes to the console.
std::string console_output(const std::function<void()>& fn) {
  // An unnamed temporary file stands in for the console, so the exact bytes can be compared,
  // multi-byte separators included.
  FILE* out = tmpfile();
  con_set_streams(nullptr, out);
  fn();
  // The console lets go of the stream before it is closed below; otherwise later output could go
  // to a dead FILE.
  con_set_streams(nullptr, nullptr);
  // The write position after fn is the length of its output. ftell counts bytes still in the stdio
  // buffer, and rewind flushes them before the switch from writing to reading.
  std::string text(static_cast<size_t>(ftell(out)), '\0');
  rewind(out);
  size_t got = fread(text.data(), 1, text.size(), out);
  fclose(out);
  text.resize(got);
  return text;
}

// Reserves the sieve buffer in the global solver_state for each test and releases it afterwards,
// so tests that build a sieve or print a factor line belong in this fixture.
class SieveTest : public testing::Test {
 protected:
  void SetUp() override {
    reserve_sieve_buffer();
    // Not cleared by the reservation; a pattern shows what the sieve wrote.
    memset(solver_state.sieve_buffer, 0xAA, SIEVE_BUFFER_SIZE);
  }
  void TearDown() override { release_sieve_buffer(); }

  // Both ends are included, so bytes(0, 20) gives 21 values. They are widened to int so that a
  // failure prints numbers instead of characters.
  std::vector<int> bytes(uint32_t from, uint32_t to) {
    return std::vector<int>(solver_state.sieve_buffer + from, solver_state.sieve_buffer + to + 1);
  }
};

TEST_F(SieveTest, MarksOddPrimesUpToTheEvenLimit) {
  // 18^2 = 324 and 19^2 = 361, so s is the whole root of 360, and L is the next even number above
  // it. Index 2 stays 0 although 2 is prime: the marks stand for odd primes only, plus index 1.
  build_prime_sieve(360);  // s = 18, L = 20
  EXPECT_EQ(bytes(0, 20),
            (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0}));
  EXPECT_EQ(solver_state.sieve_buffer[21], 0xAA) << "written above the limit";
}

TEST_F(SieveTest, SmallestNumbersHaveTheSmallestSieve) {
  for (uint32_t n : {2u, 3u}) {
    // SetUp fills the buffer once per test, so without this refill the second number would be
    // checked against bytes left by the first.
    memset(solver_state.sieve_buffer, 0xAA, SIEVE_BUFFER_SIZE);
    build_prime_sieve(n);  // s = 1, L = 2
    EXPECT_EQ(bytes(0, 3), (std::vector<int>{0, 1, 0, 0xAA})) << n;
  }
}

TEST_F(SieveTest, LargestNumberWritesIndex65536) {
  build_prime_sieve(4294967295u);  // L = 65536
  int odd_ones = 0;
  // Marks are 0 or 1, so their sum is their count.
  for (uint32_t i = 1; i < 65536; i += 2) odd_ones += solver_state.sieve_buffer[i];
  EXPECT_EQ(odd_ones, 6542);  // index 1 and the 6541 odd primes below 65536
  EXPECT_EQ(solver_state.sieve_buffer[65536], 0);
  EXPECT_EQ(solver_state.sieve_buffer[65537], 0xAA);
}

TEST_F(SieveTest, FactorLines) {
  struct Case {
    uint32_t n;
    const char* line;
  };
  // These cases reach both sides of the trial division. 65,521^2 has its prime exactly at the
  // root, while 65,537 in the last case lies above the root 65,535 and must be printed as the
  // remaining cofactor.
  const Case cases[] = {
      {2, "2 = 2\n"},
      {3, "3 = 3\n"},
      {4, "4 = 2^2\n"},
      {12, "12 = 2^2 ∙ 3\n"},
      {360, "360 = 2^3 ∙ 3^2 ∙ 5\n"},
      {1000000, "1,000,000 = 2^6 ∙ 5^6\n"},
      {65537, "65,537 = 65,537\n"},
      {131042, "131,042 = 2 ∙ 65,521\n"},
      {2147483648u, "2,147,483,648 = 2^31\n"},
      {223092870, "223,092,870 = 2 ∙ 3 ∙ 5 ∙ 7 ∙ 11 ∙ 13 ∙ 17 ∙ 19 ∙ 23\n"},
      {4293001441u, "4,293,001,441 = 65,521^2\n"},
      {4294967291u, "4,294,967,291 = 4,294,967,291\n"},
      {4294967295u, "4,294,967,295 = 3 ∙ 5 ∙ 17 ∙ 257 ∙ 65,537\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(console_output([&] { print_factor_line(c.n); }), c.line) << c.n;
  }
}

TEST_F(SieveTest, SeparatorIsTheUtf8BulletOperator) {
  EXPECT_EQ(console_output([] { print_factor_line(6); }), "6 = 2 \xE2\x88\x99 3\n");
}

// The table for many N: ascending primes that multiply back to N. Catches a
// prime lost at the bound of the trial division or a cofactor left out.
TEST_F(SieveTest, FactorTableMultipliesBackToN) {
  std::vector<uint32_t> numbers;
  for (uint32_t n = 2; n <= 20000; ++n) numbers.push_back(n);
  uint32_t x = 12345;
  for (int i = 0; i < 300; ++i) {
    // The unsigned product wraps modulo 2^32, which gives a repeatable sequence; setting the top
    // bit keeps each number at 2^31 or more.
    x = x * 1664525u + 1013904223u;
    numbers.push_back(x | 0x80000000u);
  }
  for (uint32_t n : {4294967295u, 4294836225u /* 65535^2 */, 4294705156u /* 65534^2 */}) {
    numbers.push_back(n);
  }
  for (uint32_t n : numbers) {
    // The sieve is rebuilt for each n before dividing, over whatever the previous number left in
    // the buffer.
    build_prime_sieve(n);
    factor_divisions(n);
    const FactorTable& t = solver_state.factors;
    ASSERT_GE(t.prime_count, 1) << n;
    uint64_t product = 1;
    // Table entries count from 1, so prime_count is itself the last valid index.
    for (int i = 1; i <= t.prime_count; ++i) {
      if (i > 1) {
        ASSERT_LT(t.primes[i - 1], t.primes[i]) << n;
      }
      // The square needs 64 bits: for 4,294,967,291, d reaches 65,536, whose 32-bit square would
      // wrap to 0 and keep the loop going.
      for (uint32_t d = 2; uint64_t{d} * d <= t.primes[i]; ++d) {
        ASSERT_NE(t.primes[i] % d, 0u) << n << ": " << t.primes[i] << " is not prime";
      }
      for (int e = 0; e < t.exponents[i]; ++e) product *= t.primes[i];
    }
    ASSERT_EQ(product, n);
  }
}

TEST(AddPrimeFactor, RepeatsRaiseTheExponentNewPrimesAppend) {
  FactorTable& t = solver_state.factors;
  // The table is global and may hold factors from an earlier test, so it is emptied before
  // counting.
  t = FactorTable{};
  for (uint32_t p : {2u, 2u, 2u, 3u, 7u, 7u}) add_prime_factor(p);
  ASSERT_EQ(t.prime_count, 3);
  EXPECT_EQ((std::vector<uint32_t>{t.primes[1], t.primes[2], t.primes[3]}),
            (std::vector<uint32_t>{2, 3, 7}));
  EXPECT_EQ((std::vector<int>{t.exponents[1], t.exponents[2], t.exponents[3]}),
            (std::vector<int>{3, 1, 2}));
}

TEST(PrintGrouped, CommaBeforeEveryThreeDigits) {
  struct Case {
    uint32_t v;
    const char* text;
  };
  const Case cases[] = {{0, "0"},
                        {7, "7"},
                        {999, "999"},
                        {1000, "1,000"},
                        {12345, "12,345"},
                        {100000, "100,000"},
                        {999999, "999,999"},
                        {1000000, "1,000,000"},
                        {4294967295u, "4,294,967,295"}};
  for (const Case& c : cases) {
    EXPECT_EQ(console_output([&] { print_grouped(c.v); }), c.text) << c.v;
  }
}

// The real program, with malloc refusing exactly the sieve buffer's size.
TEST(InsufficientMemory, RunEndsBeforeTheBanner) {
  ProgramRun run = run_command({.program = VERNIER_BINARY,
                                .input = "6\n",
                                .environment = {{"LD_PRELOAD", FAIL_SIEVE_ALLOCATION_LIBRARY},
                                                // A sanitizer build would refuse to start with
                                                // a library preloaded ahead of its runtime.
                                                {"ASAN_OPTIONS", "verify_asan_link_order=0"}}});
  // Comparing the whole output also rules out a banner or a prompt, even though an answer was
  // waiting on the input.
  EXPECT_EQ(run.output, "insufficient memory\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "");
  EXPECT_FALSE(run.table_file().has_value());
}

}  // namespace
