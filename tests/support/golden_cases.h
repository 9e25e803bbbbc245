// The recorded cases of a golden directory: one subdirectory per case, and
// the check of a run of vernier against one of the cases under tests/golden.
#ifndef TESTS_GOLDEN_CASES_H_
#define TESTS_GOLDEN_CASES_H_

#include <string>
#include <vector>

#include "tests/support/process_runner.h"

// The names of the subdirectories of dir, sorted so that test names are
// stable from one run to the next.
std::vector<std::string> golden_cases(const std::string& dir);

// Checks a run of vernier against tests/golden/name byte for byte: the
// standard output ("output"), the exit status ("status"), nothing on standard
// error, and the VERNIER.OUT recorded there, or no table when none is.
void expect_golden_run(const ProgramRun& run, const std::string& name);

#endif  // TESTS_GOLDEN_CASES_H_
