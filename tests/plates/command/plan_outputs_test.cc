// The outputs of vernier-plates plan for every kind of plan: the one plate of
// a plan that needs no second gets its drilling list, drawing, step sheet and
// drilling program; an output a plan cannot give is refused with status 1
// and nothing written; a table too large to want is left out, and the plan
// shown all the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"
#include "tests/support/rs274_run.h"

namespace {

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(PlanOutputs, OnePlatePlanWritesAllItsOutputs) {
  ProgramRun run = run_plates({"plan", "7", "-d", "100", "--have", "none", "--gcode", "one.ngc",
                               "--csv", "one.csv", "--svg", "one.svg", "--pdf", "one.pdf"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("Plan: one plate of 7 holes"), std::string::npos) << run.output;
  EXPECT_EQ(files_in(run.directory),
            (std::vector<std::string>{"one.csv", "one.ngc", "one.pdf", "one.svg"}));
  for (const char* name : {"one.csv", "one.svg", "one.pdf", "one.ngc"}) {
    EXPECT_NE(run.output.find(std::string("\nWrote ") + name + "\n"), std::string::npos) << name;
  }
  const std::string csv = read_file(run.directory + "/one.csv");
  EXPECT_EQ(count_of(csv, "\nindex,"), 7u) << csv;
  EXPECT_EQ(csv.rfind("index,7,308.5714,", std::string::npos) != std::string::npos, true) << csv;
  const std::string svg = read_file(run.directory + "/one.svg");
  EXPECT_EQ(count_of(svg, "class=\"hole\""), 7u);
  EXPECT_NE(svg.find("Index plate: 7 holes, drill 7"), std::string::npos);
  EXPECT_EQ(read_file(run.directory + "/one.pdf").rfind("%PDF-", 0), 0u);
  ASSERT_TRUE(have_rs274()) << "rs274 is missing: tools/install-deps.sh installs it";
  CanonRun canon;
  ASSERT_EQ(run_rs274(read_file(run.directory + "/one.ngc"), &canon), std::nullopt);
  EXPECT_EQ(holes_to_depth(canon, 6, 0.00006).size(), 7u);
}

// An output the plan cannot give: the plan is shown, each such output named
// on standard error, status 1, and nothing written.
TEST(PlanOutputs, RefusesAnOutputThePlanCannotGive) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> named;  // the options the messages name
  };
  for (const Case& c : std::vector<Case>{
           // Simple indexing on the 18-hole circle: nothing to drill.
           {{"plan", "360", "--ratio", "40", "-d", "150", "--gcode", "p.nc", "--pdf", "s.pdf"},
            {"--gcode p.nc"}},
           {{"plan", "360", "--ratio", "40", "-d", "150", "--csv", "d.csv", "--svg", "d.svg"},
            {"--csv d.csv", "--svg d.svg"}},
           {{"plan", "360", "--ratio", "40", "-d", "150", "--table", "t.out"}, {"--table t.out"}},
           // One plate: no table of two.
           {{"plan", "7", "-d", "100", "--have", "none", "--table", "t.out", "--csv", "d.csv"},
            {"--table t.out"}},
           // No plan at all.
           {{"plan", "1009", "-d", "60", "--pdf", "s.pdf", "--gcode", "p.nc"},
            {"--pdf s.pdf", "--gcode p.nc"}},
       }) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    ProgramRun run = run_plates(c.args);
    EXPECT_EQ(run.status, 1) << what << run.errors;
    EXPECT_NE(run.output.find(" divisions "), std::string::npos) << what << run.output;
    for (const std::string& option : c.named) {
      EXPECT_NE(run.errors.find("vernier-plates plan: " + option + ": "), std::string::npos)
          << what << run.errors;
    }
    EXPECT_NE(run.errors.find("nothing was written"), std::string::npos) << what << run.errors;
    EXPECT_TRUE(files_in(run.directory).empty()) << what;
  }
}

// A table of more than a gigabyte is written only when asked for by name;
// --no-table writes none.
TEST(PlanOutputs, LeavesOutATableTooLargeToWant) {
  ProgramRun run =
      run_plates({"plan", "30000000", "--ratio", "40", "-d", "500", "--tolerance", "10"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("Plan: plates of"), std::string::npos) << run.output;
  EXPECT_TRUE(std::regex_search(
      run.output, std::regex("\nNo table written: the table would take up to "
                             "[0-9.]+ GB\\. Give --table FILE to write it anyway\\.\n")))
      << run.output;
  EXPECT_EQ(run.output.find("Wrote"), std::string::npos) << run.output;
  EXPECT_TRUE(files_in(run.directory).empty());

  ProgramRun json =
      run_plates({"plan", "30000000", "--ratio", "40", "-d", "500", "--tolerance", "10", "--json"});
  ASSERT_EQ(json.status, 0) << json.errors;
  EXPECT_NE(json.output.find("\"table\": null"), std::string::npos) << json.output;
  EXPECT_NE(json.output.find("\"table_not_written\": \"No table written"), std::string::npos);
  EXPECT_TRUE(files_in(json.directory).empty());

  ProgramRun none = run_plates({"plan", "360", "-d", "150", "--no-table", "--csv", "d.csv"});
  ASSERT_EQ(none.status, 0) << none.errors;
  EXPECT_EQ(none.output.find("VERNIER.OUT"), std::string::npos) << none.output;
  EXPECT_EQ(files_in(none.directory), (std::vector<std::string>{"d.csv"}));

  ProgramRun both = run_plates({"plan", "360", "-d", "150", "--no-table", "--table", "t.out"});
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.errors.find("--no-table"), std::string::npos) << both.errors;
  EXPECT_TRUE(files_in(both.directory).empty());
}

}  // namespace
