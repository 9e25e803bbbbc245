// Every JSON object vernier-plates prints in the tests, kept for the check
// against the schemas of docs/: the process runner hands each run with
// --json here, and the test JsonSchema.EveryOutputHoldsToItsSchema
// (tests/support/check_json_outputs.py, with python3-jsonschema) validates
// them all once the other tests have run. Each run is one file in
// JSON_OUTPUTS_DIR: its arguments, standard output and status.
#ifndef TESTS_SUPPORT_JSON_OUTPUTS_H_
#define TESTS_SUPPORT_JSON_OUTPUTS_H_

#include <string>
#include <vector>

struct ProgramRun;

// Whether the arguments ask vernier-plates for JSON (and not for --help).
bool asks_json(const std::vector<std::string>& args);

// Keeps what the run printed, for the schemas' check.
void record_json_output(const std::vector<std::string>& args, const ProgramRun& run);

#endif  // TESTS_SUPPORT_JSON_OUTPUTS_H_
