// Times the index chart of the Brown & Sharpe head (workshop/index_chart.h):
// N from 2 to 1000, every method but the drilled plates, each planned and
// proved, as vernier-plates chart --head bs --divisions 2-1000 runs it
// before any output; and the chart's text made from it.
//
//   chart_bench [RUNS]
//
// Prints the slowest of the runs beside its target, under 1 s.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "plates/render/index_chart_text.h"
#include "plates/units/drill_clearance.h"
#include "workshop/index_chart.h"

using plates::units::drill_spacing;
using workshop::ChartEntry;
using workshop::ChartRequest;
using workshop::DividingHead;
using workshop::find_head;

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  const DividingHead bs = *find_head("bs");
  ChartRequest request;
  request.base = {2, bs.ratio, drill_spacing(100, 3, 1), {0, 1}, head_circles(bs)};
  request.head = bs;
  for (uint64_t n = 2; n <= 1000; ++n) request.divisions.push_back(n);
  double slowest = 0, slowest_text = 0;
  size_t served = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<ChartEntry> chart = make_index_chart(request);
    const auto planned = std::chrono::steady_clock::now();
    const std::string text = plates::render::index_chart_text(chart, bs, "bs");
    const auto end = std::chrono::steady_clock::now();
    if (text.empty()) std::abort();
    served = 0;
    for (const ChartEntry& e : chart) served += e.plans.chosen ? 1 : 0;
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    if (ms > slowest) slowest = ms;
    const double t = std::chrono::duration<double, std::milli>(end - planned).count();
    if (t > slowest_text) slowest_text = t;
  }
  std::printf("  chart of N 2 to 1000 on bs, every method but drilling (%zu of 999 served):\n",
              served);
  std::printf("    slowest of %d runs: %8.1f ms, of which the text %6.1f ms   (target 1000 ms)\n",
              runs, slowest, slowest_text);
  return 0;
}
