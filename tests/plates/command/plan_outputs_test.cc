// The outputs of vernier-plates plan for every kind of plan: the one plate of
// a plan that needs no second gets its drilling list, drawing, step sheet and
// drilling program; an output a plan cannot give is refused with status 1
// and nothing written; a table too large to want is left out, and the plan
// shown all the same.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"
#include "tests/support/rs274_run.h"

namespace fs = std::filesystem;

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

// An output the plan cannot give: the plan is shown, each such output
// refused on standard error in its own words and in the order the outputs
// are checked (table, list, drawing, program, sheet, steps), status 1, and
// nothing written.
TEST(PlanOutputs, RefusesAnOutputThePlanCannotGive) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> refusals;  // each after "vernier-plates plan: "
  };
  const std::string simple = "simple indexing on the 18-hole circle drills no holes, so there is ";
  const std::string none = "no plan fits, so there is ";
  const std::string differential = "differential indexing drills no holes, so there is ";
  for (const Case& c : std::vector<Case>{
           // Simple indexing on the 18-hole circle: nothing to drill.
           {{"plan", "360", "--ratio", "40", "-d", "150", "--gcode", "p.nc", "--pdf", "s.pdf"},
            {"--gcode p.nc: " + simple + "no drilling program to write"}},
           {{"plan", "360", "--ratio", "40", "-d", "150", "--csv", "d.csv", "--svg", "d.svg"},
            {"--csv d.csv: " + simple + "no drilling list to write",
             "--svg d.svg: " + simple + "no drawing to write"}},
           {{"plan", "360", "--ratio", "40", "-d", "150", "--table", "t.out"},
            {"--table t.out: " + simple + "no division table of two plates to write"}},
           // One plate: no table of two.
           {{"plan", "7", "-d", "100", "--have", "none", "--table", "t.out", "--csv", "d.csv"},
            {"--table t.out: the plan is one plate of 7 holes, not a pair, so there is no "
             "division table of two plates to write"}},
           // No plan at all: every output, in the order they are checked
           // whatever the order given.
           {{"plan", "1009", "-d", "60", "--pdf", "s.pdf", "--gcode", "p.nc", "--steps", "s.txt",
             "--csv", "c.csv", "--svg", "v.svg", "--table", "t.out"},
            {"--table t.out: " + none + "no division table of two plates to write",
             "--csv c.csv: " + none + "no drilling list to write",
             "--svg v.svg: " + none + "no drawing to write",
             "--gcode p.nc: " + none + "no drilling program to write",
             "--pdf s.pdf: " + none + "no step sheet to write",
             "--steps s.txt: " + none + "no step list to write"}},
           // A head's method that drills nothing has its sheet and steps only.
           {{"plan",         "127",     "--head", "bs",    "-d",      "150",   "--method",
             "differential", "--table", "t.out",  "--csv", "c.csv",   "--svg", "v.svg",
             "--gcode",      "g.nc",    "--pdf",  "s.pdf", "--steps", "s.txt"},
            {"--table t.out: " + differential + "no division table of two plates to write",
             "--csv c.csv: " + differential + "no drilling list to write",
             "--svg v.svg: " + differential + "no drawing to write",
             "--gcode g.nc: " + differential + "no drilling program to write"}},
       }) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    ProgramRun run = run_plates(c.args);
    EXPECT_EQ(run.status, 1) << what << run.errors;
    EXPECT_NE(run.output.find(" divisions "), std::string::npos) << what << run.output;
    std::string errors;
    for (const std::string& refusal : c.refusals)
      errors += "vernier-plates plan: " + refusal + "\n";
    EXPECT_EQ(run.errors, errors + "vernier-plates plan: nothing was written\n") << what;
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

// Every output's most is worked out before the search and must fit in its
// folder's free space with room to spare (a twentieth of a small disk):
// on a disk of 4 MiB the steps of 200000 divisions (some 20 MB), and a
// table asked for by name, are refused at once, status 1, naming the size,
// with nothing written, though the other outputs would fit; the table left
// out unasked is no fault; what fits is written.
TEST(PlanOutputs, RefusesBeforeTheSearchWhatWouldNotFit) {
  ProgramRun folder = run_plates({"--version"});  // only for its folder
  const std::string disk = folder.directory + "/disk";
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m,mode=0755") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
  }
  auto plan = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "plan");
    return run_command({.program = PLATES_BINARY, .args = args, .directory = disk});
  };
  const std::string free_space =
      "more than the [0-9.]+ (kB|MB) free in the current folder can "
      "hold with 209 kB to spare; nothing was written\n";
  ProgramRun steps = plan({"200000", "--ratio", "40", "-d", "150", "--tolerance", "10",
                           "--no-table", "--csv", "c.csv", "--steps", "s.txt"});
  EXPECT_EQ(steps.status, 1);
  EXPECT_TRUE(
      std::regex_match(steps.errors, std::regex("vernier-plates plan: --steps s.txt: the step list "
                                                "would take up to [0-9.]+ MB, " +
                                                free_space)))
      << steps.errors;
  EXPECT_EQ(steps.output, "") << "refused before the search";
  EXPECT_TRUE(files_in(disk).empty());

  ProgramRun table =
      plan({"200000", "--ratio", "40", "-d", "150", "--tolerance", "10", "--table", "t.out"});
  EXPECT_EQ(table.status, 1);
  EXPECT_TRUE(
      std::regex_match(table.errors, std::regex("vernier-plates plan: --table t.out: the division "
                                                "table would take up to [0-9.]+ MB, " +
                                                free_space)))
      << table.errors;
  EXPECT_TRUE(files_in(disk).empty());

  ProgramRun unasked =
      plan({"200000", "--ratio", "40", "-d", "150", "--tolerance", "10", "--csv", "c.csv"});
  EXPECT_EQ(unasked.status, 0) << unasked.errors;
  EXPECT_NE(unasked.output.find("\nNo table written: the table would take up to "),
            std::string::npos)
      << unasked.output;
  EXPECT_EQ(files_in(disk), std::vector<std::string>{"c.csv"});

  ProgramRun fits = plan({"127", "--ratio", "40", "-d", "150", "--tolerance", "10", "--steps",
                          "s.txt", "--svg", "d.svg"});
  EXPECT_EQ(fits.status, 0) << fits.errors;
  EXPECT_EQ(files_in(disk), (std::vector<std::string>{"VERNIER.OUT", "c.csv", "d.svg", "s.txt"}));
  umount2(disk.c_str(), MNT_DETACH);
}

}  // namespace
