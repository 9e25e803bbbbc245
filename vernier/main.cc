// vernier: plans a two-plate angular vernier for a dividing head.
//
// The run itself is planner_run.h's; the program runs it with the fast
// coverage test (coverage.h) and the hole finder (hole_finder.h).
#include "vernier/coverage.h"
#include "vernier/hole_finder.h"
#include "vernier/planner_run.h"

int main() {
  run_planner(vernier::check_coverage, vernier::cursor_first_pair);
}
