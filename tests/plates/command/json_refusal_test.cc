// With --json a refusal is one JSON object on standard output, as a plan
// is: its field, its message (the one standard error says) and its status,
// which is the run's. Every output here is also held to
// docs/refusal.schema.json with the rest (tests/support/json_outputs.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

namespace {

TEST(PlatesJson, ARefusalIsOneObjectWithItsFieldMessageAndStatus) {
  struct Case {
    std::vector<std::string> args;
    nlohmann::json field;
    std::string message;
    int status;
  };
  const Case cases[] = {
      {{"plan", "360", "-d", "150,5", "--json"},
       "diameter",
       "--diameter 150,5: a decimal comma; give a decimal point, as 150.5",
       2},
      // The option mistyped is no field: before the rest, --json is seen.
      {{"plan", "--json", "--hed", "bs"},
       nullptr,
       "--hed: no such option; did you mean --head?",
       2},
      {{"plan", "127", "--head", "Nosuch", "--json"},
       "head",
       "--head Nosuch: no such head; the heads are bs, cincinnati, rotary90 (vernier-plates heads "
       "lists them)",
       2},
      // An output the plan cannot give: nothing written, status 1.
      {{"plan", "360", "--ratio", "40", "-d", "150", "--csv", "x.csv", "--json"},
       "csv",
       "--csv x.csv: simple indexing on the 18-hole circle drills no holes, so there is no "
       "drilling list to write",
       1},
      // An output that cannot be written: the disk is full.
      {{"plan", "360", "--ratio", "40", "-d", "150", "--steps", "steps.txt", "--json"},
       "steps",
       "cannot write steps.txt: No space left on device",
       1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ProgramRun run = run_plates(c.args, [](const std::string& dir) {
      fs::create_symlink("/dev/full", fs::path(dir) / "steps.txt");
    });
    EXPECT_EQ(run.status, c.status) << run.errors;
    const nlohmann::json j = nlohmann::json::parse(run.output);
    EXPECT_EQ(j.at("format"), "vernier-plates-refusal/1");
    EXPECT_EQ(j.at("field"), c.field);
    EXPECT_EQ(j.at("message"), c.message);
    EXPECT_EQ(j.at("status"), c.status);
    // Standard error says it as without --json.
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), "vernier-plates plan: " + c.message);
  }
}

}  // namespace
