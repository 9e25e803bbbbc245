// One run of the planner: see planner_run.h.
#include "vernier/planner_run.h"

#include <cinttypes>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "console/console_io.h"
#include "console/value_io.h"
#include "io/progress.h"
#include "vernier/alarm.h"
#include "vernier/division_table.h"
#include "vernier/factorization.h"
#include "vernier/solver_state.h"

using console::con_output_failed;
using console::con_printf;
using console::con_write_line;
using console::vin;
using io::progress_begin_rows;
using io::progress_begin_run;
using table::TABLE_FILE_NAME;

namespace vernier {

namespace {

constexpr double DEFAULT_DIVISIONS = 360.0;

// The normal end. A console that could not be written means the user never
// saw the result, so that is not a success.
[[noreturn]] void finish() {
  release_sieve_buffer();
  std::exit(con_output_failed() ? EXIT_FAILURE : EXIT_SUCCESS);
}

// Any allocation that fails ends the run as a missing sieve buffer does: one
// line, status 1, nothing on standard error.
[[noreturn]] void out_of_memory() {
  con_write_line("insufficient memory");
  std::exit(EXIT_FAILURE);
}

}  // namespace

void run_planner(CoverageTest coverage_test, PairFinder pair_finder) {
  std::set_new_handler(out_of_memory);
  SolverState& s = solver_state;
  reserve_sieve_buffer();
  con_write_line("TWO PLATE ANGULAR VERNIER COMPUTATIONS\n");
  vin("Number of angular subdivisions required", &s.N, "lu", DEFAULT_DIVISIONS, "");

  if (s.N <= 1) {
    sound_alarm(ALARM_FREQUENCY_HZ, ALARM_DURATION_MS);
    con_write_line("MUST BE GREATER THAN 1");
    finish();
  }

  print_factor_line(s.N);
  progress_begin_run();
  run_plate_search(s, coverage_test);
  if (s.best_total == s.no_solution) {
    con_write_line("NO SOLUTION WAS FOUND");
    finish();
  }

  // The smaller plate takes the letters.
  s.A = s.best_A;
  s.B = s.best_B;
  if (s.A > s.B) std::swap(s.A, s.B);
  con_printf("selected %" PRIu64 ",%" PRIu64 "\n", s.A, s.B);

  if (s.best_total <= s.N) {
    const std::string action = std::string("Writing ") + TABLE_FILE_NAME;
    progress_begin_rows(action.c_str(), uint64_t{s.N} + 1);
    write_division_table(pair_finder);
    con_printf("YOUR OUTPUT IS ON FILE: %s\n", TABLE_FILE_NAME);
  } else {
    con_printf("\nTwo plate vernier requires drilling more holes (%" PRIu64 ") \n", s.best_total);
    con_printf("than a single plate. Use a single plate.\n");
  }
  finish();
}

}  // namespace vernier
