// Times the workshop planner's search on a random sample of requests over
// the whole range it promises, and prints the slowest of each set beside
// its target: under 1 s for N up to 10^7 on pitch circles up to 2000 mm,
// exact or within up to a minute of arc; under 10 s for N up to 4294967295.
//
//   search_sample [SAMPLE]
//
// The sample is the same on every run (a fixed seed), and the largest
// circle and the largest N are always among it, since they are the
// slowest.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "plates/units/drill_clearance.h"
#include "workshop/plan_search.h"

using plates::units::drill_spacing;
using workshop::DIVISIONS_MAX;
using workshop::PlanRequest;
using workshop::WorkshopPlan;

namespace {

struct Slowest {
  double ms = 0;
  PlanRequest request{};
  uint64_t holes = 0;
};

constexpr uint64_t RATIOS[] = {1, 40, 60, 72, 90, 120, 360};
constexpr double DIAMETERS[] = {150, 300, 500, 1000, 2000};
constexpr uint64_t TOLERANCES[] = {0, 0, 1, 5, 10, 30, 60};

void time_into(Slowest& s, const PlanRequest& q) {
  const auto start = std::chrono::steady_clock::now();
  const WorkshopPlan plan = make_workshop_plan(q);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (ms > s.ms) s = {ms, q, plan.chosen.holes_to_drill};
}

void report(const char* what, const Slowest& s, const char* target) {
  std::printf(
      "  %-44s slowest: %llu on %llu:1, %g mm, within %llu\": %8.1f ms, %llu holes "
      "(target %s)\n",
      what, static_cast<unsigned long long>(s.request.divisions),
      static_cast<unsigned long long>(s.request.ratio), s.request.spacing.diameter_mm,
      static_cast<unsigned long long>(s.request.tolerance.num), s.ms,
      static_cast<unsigned long long>(s.holes), target);
}

}  // namespace

int main(int argc, char** argv) {
  const int sample = argc > 1 ? std::atoi(argv[1]) : 60;
  std::mt19937_64 random(20261231);
  const auto pick = [&](const auto& values) {
    return values[random() % (sizeof values / sizeof values[0])];
  };
  Slowest up_to_1e7, up_to_max;
  for (int i = 0; i < sample; ++i) {
    const uint64_t n = 2 + random() % 9999999;
    // Every fourth request on the largest circle, the slowest to search.
    const double diameter = i % 4 == 0 ? 2000 : pick(DIAMETERS);
    time_into(up_to_1e7,
              {n, pick(RATIOS), drill_spacing(diameter, 3, 1), {pick(TOLERANCES), 1}, {}});
  }
  report("N up to 1e7, 150 to 2000 mm, 0 to 60\"", up_to_1e7, "1 s");
  for (int i = 0; i < sample / 10 + 1; ++i) {
    const uint64_t n = i == 0 ? DIVISIONS_MAX : 10000000 + random() % (DIVISIONS_MAX - 10000000);
    time_into(up_to_max, {n, pick(RATIOS), drill_spacing(2000, 3, 1), {pick(TOLERANCES), 1}, {}});
  }
  report("N up to 4294967295, 2000 mm, 0 to 60\"", up_to_max, "10 s");
}
