// The workshop planner's search, before any table is written: the examples
// a machinist meets, and the slowest corners of the range it promises (N up
// to 10^7, ratio up to 360, pitch circle up to 500 mm, tolerance up to a
// minute of arc).
#include <benchmark/benchmark.h>

#include "plates/units/drill_clearance.h"
#include "workshop/plan_search.h"

using plates::units::drill_spacing;
using workshop::ArcSeconds;
using workshop::default_index_circles;
using workshop::EXACT_ONLY;
using workshop::PlanRequest;
using workshop::WorkshopPlan;

namespace {

struct Case {
  const char* name;
  uint64_t divisions, ratio;
  double diameter;
  ArcSeconds tolerance;
  bool circles;
};

const Case CASES[] = {
    {"360 on the spindle", 360, 1, 150, EXACT_ONLY, true},
    {"360 on 40:1 (simple indexing)", 360, 40, 150, EXACT_ONLY, true},
    {"21600 on 40:1", 21600, 40, 150, EXACT_ONLY, true},
    {"127 on 40:1 within 10\"", 127, 40, 150, {10, 1}, true},
    {"127 on 40:1 exact (none fits)", 127, 40, 150, EXACT_ONLY, true},
    {"9999991 spindle 500 mm within 60\"", 9999991, 1, 500, {60, 1}, false},
    {"9999991 on 360:1 500 mm within 60\"", 9999991, 360, 500, {60, 1}, false},
    {"9999991 spindle 500 mm exact (none fits)", 9999991, 1, 500, EXACT_ONLY, false},
    {"10000000 on 40:1 500 mm within 10\"", 10000000, 40, 500, {10, 1}, false},
    {"1296000 spindle 500 mm exact", 1296000, 1, 500, EXACT_ONLY, false},
    {"65521 on 40:1 500 mm within 1\"", 65521, 40, 500, {1, 1}, false},
    {"997 on 90:1 500 mm within 5\"", 997, 90, 500, {5, 1}, false},
};

void BM_WorkshopPlan(benchmark::State& state) {
  const Case& c = CASES[state.range(0)];
  PlanRequest request{c.divisions, c.ratio, drill_spacing(c.diameter, 3, 1), c.tolerance, {}};
  if (c.circles) request.circles = default_index_circles();
  uint64_t holes = 0;
  for (auto _ : state) {
    const WorkshopPlan plan = make_workshop_plan(request);
    holes = plan.chosen.holes_to_drill;
    benchmark::DoNotOptimize(holes);
  }
  state.SetLabel(std::string(c.name) + ": " + std::to_string(holes) + " holes");
}
BENCHMARK(BM_WorkshopPlan)
    ->DenseRange(0, sizeof CASES / sizeof CASES[0] - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
