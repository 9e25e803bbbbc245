// Plans every N of a range in one process and prints the time it took.
//
//   vernier_sweep [FIRST [LAST]]    (default 2 to 65535)
//
// Each plan is the search and, where a table would be written, the hole pair
// of every row, all folded into one checksum so that nothing can be skipped.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "bench/plan.h"

int main(int argc, char** argv) {
  const auto first = static_cast<uint32_t>(argc > 1 ? strtoul(argv[1], nullptr, 10) : 2);
  const auto last = static_cast<uint32_t>(argc > 2 ? strtoul(argv[2], nullptr, 10) : 65535);
  const std::clock_t cpu_start = std::clock();
  const auto wall_start = std::chrono::steady_clock::now();
  uint64_t checksum = 0, rows = 0, tables = 0;
  double slowest = 0;
  uint32_t slowest_n = first;
  for (uint64_t n = first; n <= last; ++n) {
    const auto plan_start = std::chrono::steady_clock::now();
    PlanSummary plan = plan_divisions(static_cast<uint32_t>(n));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - plan_start).count();
    if (seconds > slowest) {
      slowest = seconds;
      slowest_n = static_cast<uint32_t>(n);
    }
    checksum = checksum * 1099511628211ULL + plan.checksum;
    rows += plan.rows;
    tables += plan.rows > 0;
  }
  const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  printf("N %" PRIu32 "..%" PRIu32 ": %" PRIu64 " tables, %" PRIu64 " rows, checksum %016" PRIx64
         "\n",
         first, last, tables, rows, checksum);
  printf("cpu %.2f s, wall %.2f s, slowest N %" PRIu32 " at %.2f ms\n", cpu, wall, slowest_n,
         slowest * 1e3);
  return 0;
}
