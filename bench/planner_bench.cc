// The planner's speed: the fast hole finder against the plain scan, for the
// search with its coverage tests and for the rows of a table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/plan.h"
#include "reference/plain_scan.h"
#include "table/alignment.h"
#include "vernier/coverage.h"
#include "vernier/division_table.h"
#include "vernier/hole_finder.h"

using reference::check_coverage_plain;
using reference::first_aligned_pair_plain;
using table::format_row;
using table::plate_pitches;
using table::PlatePitches;
using table::row_capacity;
using vernier::check_coverage;
using vernier::cursor_first_pair;
using vernier::DivisionCursor;
using vernier::DivisionRow;
using vernier::HoleLattice;
using vernier::make_hole_lattice;
using vernier::SolverState;

namespace {

void BM_Plan(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(plan_divisions(n));
  state.SetLabel("search + every row");
}
BENCHMARK(BM_Plan)->Arg(360)->Arg(2609)->Arg(21600)->Arg(65521)->Arg(1296000)->Unit(
    benchmark::kMillisecond);

void BM_Search(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(plan_divisions(n, false));
}
BENCHMARK(BM_Search)->Arg(360)->Arg(2609)->Arg(21600)->Arg(65521)->Unit(benchmark::kMillisecond);

// Rows of the default plan, 36 and 40 holes, fast and plain.
void BM_RowsFast(benchmark::State& state) {
  const HoleLattice lattice = make_hole_lattice(plate_pitches(360, 36, 40));
  for (auto _ : state) {
    for (uint64_t d = 0; d <= 360; ++d)
      benchmark::DoNotOptimize(cursor_first_pair(division_cursor(lattice, d)));
  }
}
BENCHMARK(BM_RowsFast);

void BM_RowsPlain(benchmark::State& state) {
  const PlatePitches p = plate_pitches(360, 36, 40);
  for (auto _ : state) {
    for (uint64_t d = 0; d <= 360; ++d) benchmark::DoNotOptimize(first_aligned_pair_plain(p, d));
  }
}
BENCHMARK(BM_RowsPlain);

// Rows of one plan through the cursor, as the table writer walks them: per
// division, for plans whose windows hold from under one multiple of 1/L to
// thousands. Only the first divisions of the huge ones are walked.
void BM_RowsOfPlan(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  const HoleLattice lattice = make_hole_lattice(plate_pitches(
      n, static_cast<uint64_t>(state.range(1)), static_cast<uint64_t>(state.range(2))));
  const uint64_t rows = std::min<uint64_t>(n, 200000);
  for (auto _ : state) {
    for (DivisionCursor cursor = division_cursor(lattice, 0); cursor.division < rows;
         advance_cursor(cursor)) {
      benchmark::DoNotOptimize(cursor_first_pair(cursor));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows));
}
BENCHMARK(BM_RowsOfPlan)
    ->Args({61010, 1328, 1357})
    ->Args({1296000, 1342, 1343})
    ->Args({10000000, 3163, 3164})
    ->Args({20000000, 4472, 4473})
    ->Args({40000000, 6325, 6326})
    ->Args({100000000, 10000, 10001})
    ->Args({4294967295, 65536, 65537})
    ->Unit(benchmark::kMillisecond);

// The coverage test of the pair the default search selects, fast and plain.
void BM_CoverageFast(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(check_coverage(360, 36, 40));
}
BENCHMARK(BM_CoverageFast);

void BM_CoveragePlain(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(check_coverage_plain(360, 36, 40));
}
BENCHMARK(BM_CoveragePlain);

// The whole default search with the plain coverage test: it finishes quickly
// only for plans that are exact verniers found early.
void BM_SearchPlain360(benchmark::State& state) {
  for (auto _ : state) {
    SolverState search{};
    search.N = 360;
    run_plate_search(search, check_coverage_plain);
    benchmark::DoNotOptimize(search.best_A);
  }
}
BENCHMARK(BM_SearchPlain360)->Unit(benchmark::kMillisecond);

void BM_SearchFast360(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(plan_divisions(360, false));
}
BENCHMARK(BM_SearchFast360)->Unit(benchmark::kMillisecond);

// The rows of whole tables, found only and then also written to a stream
// that discards them: the difference is the cost of the row text and its
// writes. The plans are those the search selects for 61010, 65535 and
// 1296000 divisions.
void plan_arguments(benchmark::internal::Benchmark* b) {
  b->Args({61010, 1328, 1357})->Args({65535, 510, 514})->Args({1296000, 1342, 1343});
  b->Unit(benchmark::kMillisecond);
}

PlatePitches plan_pitches(const benchmark::State& state) {
  return plate_pitches(static_cast<uint32_t>(state.range(0)), static_cast<uint64_t>(state.range(1)),
                       static_cast<uint64_t>(state.range(2)));
}

void BM_TableRowsFound(benchmark::State& state) {
  const PlatePitches p = plan_pitches(state);
  for (auto _ : state) {
    uint64_t checksum = 0;
    for_each_division_row(p, cursor_first_pair, [&](const DivisionRow& row) {
      checksum = checksum * 31 + row.holes.letter * 131 + row.holes.number;
      return true;
    });
    benchmark::DoNotOptimize(checksum);
  }
}
BENCHMARK(BM_TableRowsFound)->Apply(plan_arguments);

void BM_TableRowsWritten(benchmark::State& state) {
  const PlatePitches p = plan_pitches(state);
  FILE* out = std::fopen("/dev/null", "w");
  std::vector<uint8_t> letter_used, number_used;
  for (auto _ : state) {
    if (!write_division_rows(out, p, cursor_first_pair, letter_used, number_used))
      state.SkipWithError("write");
  }
  std::fclose(out);
}
BENCHMARK(BM_TableRowsWritten)->Apply(plan_arguments);

// The row text alone: the rows of a table, found once, formatted into one
// chunk after another.
void BM_TableRowsFormatted(benchmark::State& state) {
  const PlatePitches p = plan_pitches(state);
  std::vector<DivisionRow> rows;
  for_each_division_row(p, cursor_first_pair, [&](const DivisionRow& row) {
    rows.push_back(row);
    return true;
  });
  constexpr size_t chunk_size = 1 << 18;
  std::vector<char> chunk(chunk_size + row_capacity(p.letter_holes));
  for (auto _ : state) {
    size_t used = 0;
    for (const DivisionRow& r : rows) {
      used += format_row(chunk.data() + used, r.division, r.angle, r.holes.letter, r.holes.number);
      if (used >= chunk_size) used = 0;
    }
    benchmark::DoNotOptimize(chunk.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_TableRowsFormatted)->Apply(plan_arguments);

}  // namespace

BENCHMARK_MAIN();
