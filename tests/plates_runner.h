// Runs the real vernier-plates binary as a user would: in a fresh directory,
// with the given arguments, capturing standard output, standard error and the
// exit status. The directory and what the run left in it stay until the
// ProgramRun is destroyed.
#ifndef TESTS_PLATES_RUNNER_H_
#define TESTS_PLATES_RUNNER_H_

#include <functional>
#include <string>
#include <vector>

#include "plates/table_reader.h"
#include "tests/program_runner.h"

// setup, when given, runs in the fresh directory before the program starts.
ProgramRun run_plates(const std::vector<std::string>& args,
                      const std::function<void(const std::string& dir)>& setup = nullptr);

// The files a run left in its directory, by name, sorted.
std::vector<std::string> files_in(const std::string& dir);

// A test table from tests/plates_data, whole.
std::string plates_data(const std::string& name);

// The same table parsed; a table that does not parse fails the test.
DivisionTable load_plates_table(const std::string& name);

#endif  // TESTS_PLATES_RUNNER_H_
