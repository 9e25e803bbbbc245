// The recorded cases of a golden directory: one subdirectory per case.
#ifndef TESTS_GOLDEN_CASES_H_
#define TESTS_GOLDEN_CASES_H_

#include <string>
#include <vector>

// The names of the subdirectories of dir, sorted so that test names are
// stable from one run to the next.
std::vector<std::string> golden_cases(const std::string& dir);

#endif  // TESTS_GOLDEN_CASES_H_
