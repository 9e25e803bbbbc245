// Times every method a head allows (workshop/indexing_methods.h), the drilled
// plates' search included, on the Brown & Sharpe head given a dial of 100
// marks and a vernier of 10 (--dial 100/10), so that every method is
// planned: each request from the planning to its proofs, as
// vernier-plates plan --head bs runs it before any output. Then the
// rotary table, whose dial serves every N it reads, and the finest dial a
// head can have, whose proof walks the most steps.
//
//   methods_bench [SAMPLE]
//
// Prints the slowest request of each set beside its target: under 50 ms for
// N up to 10^4, under 1 s for N up to 10^7.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "plates/units/drill_clearance.h"
#include "workshop/indexing_methods.h"

using plates::units::drill_spacing;
using workshop::DividingHead;
using workshop::find_head;
using workshop::MethodPlans;
using workshop::MethodRequest;

namespace {

struct Slowest {
  double ms = 0;
  uint64_t n = 0;
  uint64_t tolerance = 0;
};

double time_request(uint64_t n, uint64_t tolerance, double diameter, const DividingHead& head,
                    bool drilled = true) {
  MethodRequest r;
  r.request = {n, head.ratio, drill_spacing(diameter, 3, 1), {tolerance, 1}, head_circles(head)};
  r.head = head;
  r.drilled = drilled;
  const auto start = std::chrono::steady_clock::now();
  const MethodPlans plans = make_method_plans(r);
  const auto end = std::chrono::steady_clock::now();
  if (plans.options.size() > 6) std::abort();  // one per method, at most
  return std::chrono::duration<double, std::milli>(end - start).count();
}

void report(const char* what, const Slowest& s, const char* target) {
  std::printf("  %-58s slowest N=%llu within %llu\": %8.1f ms   (target %s)\n", what,
              static_cast<unsigned long long>(s.n), static_cast<unsigned long long>(s.tolerance),
              s.ms, target);
}

}  // namespace

int main(int argc, char** argv) {
  const int sample = argc > 1 ? std::atoi(argv[1]) : 400;
  DividingHead bs = *find_head("bs");
  bs.dial_marks = 100;
  bs.dial_lines = 10;
  std::mt19937_64 random(20261231);
  Slowest small, large;
  const auto time_into = [&](Slowest& s, uint64_t n, uint64_t tolerance, double diameter) {
    const double ms = time_request(n, tolerance, diameter, bs);
    if (ms > s.ms) s = {ms, n, tolerance};
  };
  // N up to 10^4: the first thousand, then a sample, exact and within 10".
  for (uint64_t n = 2; n <= 1000; ++n) time_into(small, n, 0, 150);
  for (int i = 0; i < sample; ++i) {
    const uint64_t n = 2 + random() % 9999;
    time_into(small, n, i % 2 == 0 ? 0 : 10, 150);
  }
  for (uint64_t n : {127u, 9973u, 9999u, 10000u}) time_into(small, n, 10, 150);
  report("all methods, N 2..1000 and a sample up to 10^4, 150 mm", small, "50 ms");
  // N up to 10^7, on a larger circle and within up to 60".
  for (int i = 0; i < sample / 20; ++i) {
    const uint64_t n = 2 + random() % 9999999;
    time_into(large, n, random() % 61, 500);
  }
  for (uint64_t n : {9999991u, 10000000u, 1296000u}) time_into(large, n, 10, 500);
  report("all methods, a sample of N up to 10^7, 500 mm, 0 to 60\"", large, "1 s");
  // The three methods that drill nothing, alone (no --diameter): what they
  // add to the drilled plates' search.
  Slowest undrilled;
  for (int i = 0; i < sample; ++i) {
    const uint64_t n = 2 + random() % 9999999;
    const double ms = time_request(n, i % 2 == 0 ? 0 : 10, 150, bs, false);
    if (ms > undrilled.ms) undrilled = {ms, n, i % 2 == 0 ? 0u : 10u};
  }
  report("simple, differential, compound, dial alone, N up to 10^7", undrilled, "none of its own");
  // The rotary table (its dial and the drilled plates), and the finest dial
  // on the largest ratio, whose proof walks up to 2^20 steps.
  DividingHead table = *find_head("rotary90");
  DividingHead fine = table;
  fine.ratio = 10000;
  fine.dial_marks = workshop::DIAL_MARKS_MAX;
  fine.dial_lines = workshop::DIAL_LINES_MAX;
  for (const DividingHead* head : {&table, &fine}) {
    Slowest few, many;
    for (uint64_t n = 2; n <= 1000; ++n) {
      const double ms = time_request(n, 0, 150, *head);
      if (ms > few.ms) few = {ms, n, 0};
    }
    for (int i = 0; i < sample / 20; ++i) {
      const uint64_t n = 2 + random() % 9999999;
      const double ms = time_request(n, i % 2 == 0 ? 0 : 10, 500, *head);
      if (ms > many.ms) many = {ms, n, i % 2 == 0 ? 0u : 10u};
    }
    for (uint64_t n : {1048575u, 1048577u, 9999991u}) {
      const double ms = time_request(n, 0, 500, *head);
      if (ms > many.ms) many = {ms, n, 0};
    }
    std::printf("%s:\n", head == &table ? "rotary90, dial 240/6" : "10000:1, dial 100000/1000");
    report("all methods, N 2..1000, 150 mm", few, "50 ms");
    report("all methods, a sample of N up to 10^7, 500 mm", many, "1 s");
  }
  return 0;
}
