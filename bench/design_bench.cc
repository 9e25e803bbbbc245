// Times the plate design (plates/render/plate_design.h) of N from 2 to 1000
// on a 40:1 head with no plates of its own, a 150 mm plate: by simple
// indexing alone, with compound indexing (the cover's search with pairs),
// and with differential indexing on the head's change gears (each line's
// approximate counts worked on every core), every line planned again on the
// plate, as vernier-plates design runs it before any output.
//
//   design_bench [RUNS]
//
// Prints the slowest of the runs of each.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "plates/render/plate_design.h"
#include "plates/render/plate_design_report.h"
#include "plates/units/drill_clearance.h"
#include "workshop/index_chart.h"

using plates::render::DesignMethods;
using plates::render::PlateDesign;
using plates::units::drill_spacing;
using workshop::ChartRequest;

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  ChartRequest request;
  request.head = {"", 40, {}, {24, 24, 28, 32, 40, 44, 48, 56, 64, 72, 86, 100}, true, 1};
  request.base = {2, 40, drill_spacing(100, 3, 1), {0, 1}, {}};
  for (uint64_t n = 2; n <= 1000; ++n) request.divisions.push_back(n);
  const struct {
    const char* name;
    DesignMethods methods;
  } cases[] = {{"simple", {false, false}},
               {"simple,compound", {true, false}},
               {"simple,differential", {false, true}}};
  for (const auto& c : cases) {
    double slowest = 0;
    PlateDesign d;
    for (int run = 0; run < runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      d = plates::render::design_plate(request, "", {150, 10, 3, 1, 1}, c.methods);
      const auto end = std::chrono::steady_clock::now();
      const double ms = std::chrono::duration<double, std::milli>(end - start).count();
      if (ms > slowest) slowest = ms;
    }
    std::printf(
        "  --methods %-20s %3zu circles, %4zu of 999 served, %7llu nodes: slowest of %d "
        "runs %8.1f ms\n",
        c.name, d.cover.circles.size(), d.on.size() - plates::render::design_unserved(d),
        static_cast<unsigned long long>(d.cover.nodes), runs, slowest);
  }
  return 0;
}
