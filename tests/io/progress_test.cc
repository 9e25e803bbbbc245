// The progress meter with a fake clock, terminal and sink: what its line
// says, when it shows, how often it changes, and that it goes at the end.
#include "io/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vernier/coverage.h"
#include "vernier/plate_search.h"
#include "vernier/solver_state.h"

namespace {

bool fake_terminal = true;
uint64_t fake_now = 0;
std::vector<std::string> shown;
int clears = 0;
uint64_t clock_reads = 0;

bool fake_is_terminal() {
  return fake_terminal;
}
uint64_t fake_clock() {
  ++clock_reads;
  return fake_now;
}
void fake_show(const char* line) {
  shown.emplace_back(line);
}
void fake_clear() {
  ++clears;
}

const ProgressHost fake_host{fake_is_terminal, fake_clock, fake_show, fake_clear};

class ProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    fake_terminal = true;
    fake_now = 5000;
    shown.clear();
    clears = 0;
    clock_reads = 0;
    set_progress_host(&fake_host);
    progress_begin_run();
  }
  void TearDown() override {
    progress_end();
    set_progress_host(nullptr);
  }
};

ProgressState rows_state(uint64_t done, uint64_t total, uint64_t bytes, uint64_t started_ms) {
  ProgressState state{};
  state.task = ProgressTask::ROWS;
  state.action = "Writing VERNIER.OUT";
  state.done = done;
  state.total = total;
  state.bytes = bytes;
  state.started_ms = started_ms;
  return state;
}

TEST(ProgressLine, TimeLeft) {
  const struct {
    uint64_t seconds;
    const char* text;
  } cases[] = {
      {0, "0 s"},          {1, "1 s"},          {59, "59 s"},
      {60, "1 min 0 s"},   {200, "3 min 20 s"}, {3599, "59 min 59 s"},
      {3600, "1 h 0 min"}, {7500, "2 h 5 min"}, {360000, "100 h 0 min"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_time_left(c.seconds), c.text) << c.seconds;
}

TEST(ProgressLine, Rows) {
  const struct {
    ProgressState state;
    uint64_t now_ms;
    const char* line;
  } cases[] = {
      // The rate of the first second is no estimate yet.
      {rows_state(5816543, 20000001, 410123456, 1000), 1999,
       "Writing VERNIER.OUT: 29%, 5,816,543 rows, 410 MB"},
      // 1 of 4 parts in 2 s: 6 s left.
      {rows_state(1000000, 4000000, 72000000, 1000), 3000,
       "Writing VERNIER.OUT: 25%, 1,000,000 rows, 72 MB, 6 s left"},
      // Rounded up: 0.1 s left is 1 s, never 0.
      {rows_state(999999, 1000000, 999999, 0), 100000,
       "Writing VERNIER.OUT: 99%, 999,999 rows, 0 MB, 1 s left"},
      // The largest table: 180 GB, and an hour left.
      {rows_state(4294967296 / 2, 4294967296, 90000000000, 0), 3900000,
       "Writing VERNIER.OUT: 50%, 2,147,483,648 rows, 90,000 MB, 1 h 5 min left"},
      // All done: no time left to speak of.
      {rows_state(361, 361, 9000, 0), 5000, "Writing VERNIER.OUT: 100%, 361 rows, 0 MB"},
      // Work that does not count its bytes.
      {rows_state(12, 100, 0, 0), 500, "Writing VERNIER.OUT: 12%, 12 rows"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_progress_line(c.state, c.now_ms), c.line);
  // Every line of the largest run fits a terminal of 80 columns.
  EXPECT_LT(
      format_progress_line(rows_state(4294967295, 4294967296, 180000000000, 0), 3600000000).size(),
      80u);
}

TEST(ProgressLine, Search) {
  ProgressState state{};
  state.task = ProgressTask::SEARCH;
  state.divisions = 300000007;
  state.letter_holes = 17321;
  state.number_holes = 17322;
  state.done = 90000002;  // 30% of the 300000006 divisions a test checks
  EXPECT_EQ(format_progress_line(state, 0),
            "Searching: plates of 17,321 and 17,322 holes, 30% of the divisions checked");
  state.divisions = 4294967295;
  state.letter_holes = 65536;
  state.number_holes = 65537;
  state.done = 4294967294;
  EXPECT_EQ(format_progress_line(state, 0),
            "Searching: plates of 65,536 and 65,537 holes, 100% of the divisions checked");
}

TEST(ProgressLine, PagesAndPairs) {
  ProgressState pages = rows_state(21000, 86208, 84000000, 0);
  pages.task = ProgressTask::PAGES;
  pages.action = "Writing sheet.pdf";
  // 21,000 pages in 40 s: the other 65,208 in 125 s, rounded up.
  EXPECT_EQ(format_progress_line(pages, 40000),
            "Writing sheet.pdf: 24%, 21,000 pages, 84 MB, 2 min 5 s left");

  ProgressState pairs{};
  pairs.task = ProgressTask::PAIRS;
  pairs.plate_limit = 1000;
  pairs.pass = 3;
  pairs.done = 248744;
  pairs.total = 497489;
  // No time left: the passes still to come are not known.
  EXPECT_EQ(format_progress_line(pairs, 60000),
            "Searching plates of up to 1,000 holes: pass 3, 49% of its 497,489 pairs");
}

// The sheet's pages, and the rows its table's reader reports as it goes,
// which are not the pages' and leave the line as it is.
TEST_F(ProgressTest, PagesShowThemselvesOnly) {
  progress_begin_pages("Writing sheet.pdf", 400);
  for (uint64_t page = 1; page <= 4; ++page) {
    fake_now += 1000;
    progress_pages(page * 50, 500000);
    progress_rows(page * 100000, 1000001, 0);
  }
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[3], "Writing sheet.pdf: 50%, 200 pages, 2 MB, 4 s left");
}

TEST_F(ProgressTest, NothingInTheFirstSecondThenAtMostFourTimesASecond) {
  progress_begin_search(20000000);
  progress_search_candidate(4472, 4473);
  for (uint64_t t = 0; t < 3000; t += 10) {
    fake_now = 5000 + t;
    progress_search_division(PROGRESS_STRIDE * (t / 10 + 1));
  }
  // The first at 1 s, then one every 250 ms up to 2990 ms.
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown.front(),
            "Searching: plates of 4,472 and 4,473 holes, 33% of the divisions checked");
  EXPECT_EQ(clears, 0);
  progress_end();
  EXPECT_EQ(clears, 1);
}

TEST_F(ProgressTest, TheDelayCountsFromTheFirstTask) {
  progress_begin_search(20000000);
  fake_now += 900;
  progress_begin_rows("Writing VERNIER.OUT", 20000001);
  progress_rows(3000, 20000001, 262144);
  EXPECT_TRUE(shown.empty());
  fake_now += 100;
  progress_rows(6000, 20000001, 262144);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Writing VERNIER.OUT: 0%, 6,000 rows, 0 MB");
}

TEST_F(ProgressTest, RowsCountTheirBytes) {
  progress_begin_rows("Writing VERNIER.OUT", 1000001);
  for (int chunk = 1; chunk <= 4; ++chunk) {
    fake_now += 1000;
    progress_rows(100000 * static_cast<uint64_t>(chunk), 1000001, 2500000);
  }
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[3], "Writing VERNIER.OUT: 39%, 400,000 rows, 10 MB, 7 s left");
}

TEST_F(ProgressTest, NeverOnARedirectedConsole) {
  fake_terminal = false;
  progress_begin_run();
  progress_begin_search(20000000);
  fake_now += 10000;
  progress_search_division(PROGRESS_STRIDE);
  progress_begin_rows("Writing VERNIER.OUT", 20000001);
  fake_now += 10000;
  progress_rows(100000, 20000001, 262144);
  progress_end();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(clears, 0);
}

TEST_F(ProgressTest, AQuickRunShowsAndClearsNothing) {
  progress_begin_search(360);
  progress_search_candidate(36, 40);
  progress_end();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(clears, 0);
}

// Reports before any task, or of another task, or outside a run, are
// ignored.
TEST_F(ProgressTest, ReportsOutsideTheirTaskAreIgnored) {
  fake_now += 10000;
  progress_search_division(PROGRESS_STRIDE);
  progress_rows(10, 20, 30);
  progress_end();
  progress_begin_search(20000000);
  progress_search_division(PROGRESS_STRIDE);
  progress_begin_rows("Writing VERNIER.OUT", 100);
  progress_rows(10, 20, 30);
  EXPECT_TRUE(shown.empty());
  progress_begin_run();
  progress_begin_rows("Writing VERNIER.OUT", 100);
  fake_now += 10000;
  progress_search_candidate(2, 3);
  progress_search_division(PROGRESS_STRIDE);
  EXPECT_TRUE(shown.empty());
}

// The candidates of a search are many and quick: the clock is read once in
// many of them, not at each.
TEST_F(ProgressTest, CandidatesReadTheClockSeldom) {
  progress_begin_search(20000000);
  const uint64_t before = clock_reads;
  for (uint64_t a = 2; a < 6402; ++a) progress_search_candidate(a, a + 1);
  EXPECT_LE(clock_reads - before, 100u);
  EXPECT_GE(clock_reads - before, 1u);
}

// The real search reports through the hooks: a run long enough shows the
// pair it is testing.
TEST_F(ProgressTest, TheSearchReportsItsPair) {
  // A clock that moves 100 ms at each reading.
  static uint64_t ticking_now;
  ticking_now = 0;
  static const ProgressHost ticking{fake_is_terminal, [] { return ticking_now += 100; }, fake_show,
                                    fake_clear};
  set_progress_host(&ticking);
  progress_begin_run();
  SolverState state{};
  state.N = 1296000;
  run_plate_search(state, check_coverage);
  ASSERT_EQ(state.best_A, 1342u);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown.back().starts_with("Searching: plates of 1,342 and 1,343 holes, "))
      << shown.back();
}

}  // namespace
