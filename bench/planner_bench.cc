// The planner's speed: the fast hole finder against the plain scan, for the
// search with its coverage tests and for the rows of a table.
#include <benchmark/benchmark.h>

#include "bench/plan.h"
#include "vernier/alignment.h"

namespace {

void BM_Plan(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(plan_divisions(n));
  state.SetLabel("search + every row");
}
BENCHMARK(BM_Plan)->Arg(360)->Arg(2609)->Arg(21600)->Arg(65521)->Arg(1296000)
    ->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(plan_divisions(n, false));
}
BENCHMARK(BM_Search)->Arg(360)->Arg(2609)->Arg(21600)->Arg(65521)->Unit(benchmark::kMillisecond);

// Rows of the default plan, 36 and 40 holes, fast and plain.
void BM_RowsFast(benchmark::State& state) {
  const HoleLattice lattice = make_hole_lattice(plate_pitches(360, 36, 40));
  for (auto _ : state) {
    for (uint64_t d = 0; d <= 360; ++d) benchmark::DoNotOptimize(first_aligned_pair(lattice, d));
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

// The coverage test of the pair the default search selects, fast and plain.
void BM_CoverageFast(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(check_coverage(360, 36, 40));
}
BENCHMARK(BM_CoverageFast);

void BM_CoveragePlain(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(check_coverage_plain(360, 36, 40));
}
BENCHMARK(BM_CoveragePlain);

// The whole default search with the plain scan: it finishes quickly only for
// plans that are exact verniers found early.
void BM_SearchPlain360(benchmark::State& state) {
  for (auto _ : state) {
    uint64_t best = 0;
    for (uint64_t a = 2; a < 360; ++a) {
      uint64_t b = 360 * a / (360 - a);
      if (b == a) continue;
      if (!check_coverage_plain(360, a, b)) {
        best = a;
        break;
      }
    }
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_SearchPlain360)->Unit(benchmark::kMillisecond);

void BM_SearchFast360(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(plan_divisions(360, false));
}
BENCHMARK(BM_SearchFast360)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
