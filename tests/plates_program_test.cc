// vernier-plates run whole, for what golden files cannot set up: tables
// elsewhere and from Windows, outputs that cannot be written, and files that
// bad input must leave alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/file_contents.h"
#include "tests/plates_tables.h"
#include "tests/process_runner.h"

namespace fs = std::filesystem;

namespace {

// The tests lay out a run's directory through the callback they hand run_plates, let the program
// run there, then check what came back: the exit status, the two output streams and the files in
// run.directory. The expected statuses tell the outcomes apart: 0 for success, 1 for an output
// that cannot be written, 2 for a refused table. put writes its text byte for byte, and its stream
// is a temporary that closes at the end of the statement, so a file is complete before the next
// step.
void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(PlatesProgram, ReadsATableNamedOnTheCommandLineWithWindowsLineEnds) {
  std::string crlf;
  // Puts a carriage return before every newline, so "6\n" becomes "6\r\n"; binary mode in put
  // keeps the pair as it is.
  for (char c : plates_data("n6.OUT")) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  ProgramRun run = run_plates({"tables/six.tab", "-d", "40", "--csv", "tables/six.csv"},
                              [&](const std::string& dir) {
                                fs::create_directory(fs::path(dir) / "tables");
                                put(fs::path(dir) / "tables" / "six.tab", crlf);
                              });
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // Searching backwards from position 0 can match only at the very start, so the summary must open
  // with the table's path as it was given.
  EXPECT_EQ(run.output.rfind("tables/six.tab: two-plate vernier for 6 divisions", 0), 0u)
      << run.output;
  EXPECT_NE(run.output.find("\nWrote tables/six.csv\n"), std::string::npos);
  // The whole listing shows that the list landed beside its table and that nothing else was left
  // there.
  EXPECT_EQ(files_in(run.directory + "/tables"), (std::vector<std::string>{"six.csv", "six.tab"}));
}

// A full disk: the message, status 1, and no half-written drawing or list
// left behind; the device itself is of course not removed.
TEST(PlatesProgram, AnOutputThatCannotBeWrittenLeavesNothingBehind) {
  ProgramRun run = run_plates({"-d", "80", "--csv", "drill.csv", "--svg", "plates.svg"},
                              [](const std::string& dir) {
                                put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
                                // /dev/full can be opened but refuses writes with ENOSPC, so the
                                // failure comes from writing, not from opening.
                                fs::create_symlink("/dev/full", fs::path(dir) / "plates.svg");
                              });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "vernier-plates: cannot write plates.svg: No space left on device\n");
  EXPECT_EQ(run.output, "") << "no summary claims files that are not there";
  EXPECT_EQ(files_in(run.directory), (std::vector<std::string>{"VERNIER.OUT", "plates.svg"}))
      << "drill.csv, written first, is removed again";
  // is_symlink looks at the link itself and does not follow it; the next check asks after the
  // device.
  EXPECT_TRUE(fs::is_symlink(fs::path(run.directory) / "plates.svg"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  // The same failure with the list as the only output, so the message must name drill.csv.
  ProgramRun csv = run_plates({"-d", "80", "--csv", "drill.csv"}, [](const std::string& dir) {
    put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
    fs::create_symlink("/dev/full", fs::path(dir) / "drill.csv");
  });
  EXPECT_EQ(csv.status, 1);
  EXPECT_EQ(csv.errors, "vernier-plates: cannot write drill.csv: No space left on device\n");
}

// Refused input writes nothing: earlier outputs of the same names stay as
// they were.
TEST(PlatesProgram, RefusedInputLeavesEarlierOutputsAlone) {
  for (const char* table : {"misaligned.OUT", "truncated.OUT", "not_a_table.OUT"}) {
    ProgramRun run = run_plates({"-d", "80", "--csv", "drill.csv", "--svg", "plates.svg"},
                                [&](const std::string& dir) {
                                  put(fs::path(dir) / "VERNIER.OUT", plates_data(table));
                                  // Known contents in both outputs make an overwrite, a truncation
                                  // or a removal show in the comparisons below.
                                  put(fs::path(dir) / "drill.csv", "old list\n");
                                  put(fs::path(dir) / "plates.svg", "old drawing\n");
                                });
    EXPECT_EQ(run.status, 2) << table;
    EXPECT_EQ(run.output, "") << table;
    EXPECT_EQ(read_file(run.directory + "/drill.csv"), "old list\n") << table;
    EXPECT_EQ(read_file(run.directory + "/plates.svg"), "old drawing\n") << table;
    // One line on standard error, naming the file and the line.
    EXPECT_EQ(run.errors.rfind("vernier-plates: VERNIER.OUT:", 0), 0u) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  }
}

TEST(PlatesProgram, OptionsTakeTheirUsualForms) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--diameter=40"}, std::vector<std::string>{"-d40"},
        std::vector<std::string>{"VERNIER.OUT", "-d", "40"},
        std::vector<std::string>{"-d", "40", "--", "VERNIER.OUT"}}) {
    ProgramRun run = run_plates(args, [](const std::string& dir) {
      put(fs::path(dir) / "VERNIER.OUT", plates_data("n6.OUT"));
    });
    // args[0] differs in all four cases, so it is enough to name the one that failed.
    EXPECT_EQ(run.status, 0) << args[0] << run.errors;
    EXPECT_NE(run.output.find("Pitch circle 40.000 mm across"), std::string::npos) << args[0];
  }
}

}  // namespace
