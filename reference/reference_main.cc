// vernier_reference: the planner with the plain scan of the alignment rule in
// place of the hole finder and the fast coverage test. Everything else is
// the program's own run, so a whole run of each must agree byte for byte.
#include "reference/plain_scan.h"
#include "vernier/planner_run.h"

int main() {
  run_planner(reference::check_coverage_plain, reference::cursor_first_pair_plain);
}
