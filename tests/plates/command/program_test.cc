// vernier-plates run whole, for what golden files cannot set up: tables
// elsewhere and from Windows, outputs that cannot be written, files that bad
// input must leave alone, options and tables that are refused, the bytes of
// a table or a name that a terminal or a drawing must not get raw, tables
// of gaps, and a table far larger than the memory the program may take.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/file_contents.h"
#include "tests/support/plates_tables.h"
#include "tests/support/process_runner.h"
#include "tests/support/utf8_oracle.h"

namespace fs = std::filesystem;

namespace {

void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(PlatesProgram, ReadsATableNamedOnTheCommandLineWithWindowsLineEnds) {
  std::string crlf;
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
  EXPECT_EQ(run.output.rfind("tables/six.tab: two-plate vernier for 6 divisions", 0), 0u)
      << run.output;
  EXPECT_NE(run.output.find("\nWrote tables/six.csv\n"), std::string::npos);
  EXPECT_EQ(files_in(run.directory + "/tables"), (std::vector<std::string>{"six.csv", "six.tab"}));
}

// A full disk: the message, status 1, and no half-written drawing or list
// left behind; the device itself is of course not removed.
TEST(PlatesProgram, AnOutputThatCannotBeWrittenLeavesNothingBehind) {
  ProgramRun run = run_plates({"-d", "80", "--csv", "drill.csv", "--svg", "plates.svg"},
                              [](const std::string& dir) {
                                put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
                                fs::create_symlink("/dev/full", fs::path(dir) / "plates.svg");
                              });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "vernier-plates: cannot write plates.svg: No space left on device\n");
  EXPECT_EQ(run.output, "") << "no summary claims files that are not there";
  EXPECT_EQ(files_in(run.directory), (std::vector<std::string>{"VERNIER.OUT", "plates.svg"}))
      << "drill.csv, written first, is removed again";
  EXPECT_TRUE(fs::is_symlink(fs::path(run.directory) / "plates.svg"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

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
    EXPECT_EQ(run.status, 0) << args[0] << run.errors;
    EXPECT_NE(run.output.find("Pitch circle 40.000 mm across"), std::string::npos) << args[0];
  }
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Options that make no sense are refused, one clear message and status 2,
// before anything is read or written.
TEST(PlatesProgram, RefusesOptionsThatMakeNoSense) {
  const std::string help = "Run vernier-plates --help for the options.\n";
  struct Case {
    std::vector<std::string> args;
    std::string errors;
  };
  const Case cases[] = {
      // The number as given, not as "%g" rounds it to the limit.
      {{"-d", "2000.0000001"},
       "vernier-plates: --diameter 2000.0000001: the pitch-circle diameter must be from 1 mm to "
       "2000 mm\n"},
      // Decimal numbers only: CLI11 reads 0x50 as 80.
      {{"-d", "0x50"},
       "vernier-plates: --diameter 0x50: not a decimal number; give one as 80, 3.5 or 1e2, never "
       "hexadecimal\n" +
           help},
      {{"-d", "inf"},
       "vernier-plates: --diameter inf: not a decimal number; give one as 80, 3.5 or 1e2\n" + help},
      {{"-d", "40", "--drill", "0x1"},
       "vernier-plates: --drill 0x1: not a decimal number; give one as 80, 3.5 or 1e2, never "
       "hexadecimal\n" +
           help},
      // A drill that would be shown as 0.000 mm.
      {{"-d", "40", "--drill", "1e-300"},
       "vernier-plates: --drill 1e-300: the drill's diameter must be from 0.05 mm to 100 mm\n"},
      {{"-d", "40", "--csv", ""}, "vernier-plates: --csv: no file named\n"},
      {{"-d", "40", "--svg", ""}, "vernier-plates: --svg: no file named\n"},
      {{"-d", "40", "--svg", "nowhere/s.svg"},
       "vernier-plates: --svg nowhere/s.svg: there is no folder nowhere to write it in\n"},
      // CLI11 takes --svg for the list's file name.
      {{"-d", "40", "--csv", "--svg", "s.svg"},
       "vernier-plates: --csv --svg: a file name, not an option, was expected (for a file of that "
       "name, give ./--svg)\n" +
           help},
      // The plates of 2 and 3 holes at 40 mm: the number plate's holes are
      // 34.641 mm apart.
      {{"-d", "40", "--drill", "35", "--csv", "drill.csv"},
       "vernier-plates: holes 1 and 2 of the number plate are 34.641 mm apart, centre to centre: a "
       "35.000 mm drill would break from one into the other. Take a drill under 34.641 mm or a "
       "pitch circle of at least 40.5 mm\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = run_plates(c.args, [](const std::string& dir) {
      put(fs::path(dir) / "VERNIER.OUT", plates_data("n6.OUT"));
    });
    EXPECT_EQ(run.status, 2) << c.errors;
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(files_in(run.directory), std::vector<std::string>{"VERNIER.OUT"}) << c.errors;
  }
  // A drill that fits passes: 34.6 mm between the holes 34.641 mm apart.
  ProgramRun fits = run_plates({"-d", "40", "--drill", "34.6"}, [](const std::string& dir) {
    put(fs::path(dir) / "VERNIER.OUT", plates_data("n6.OUT"));
  });
  EXPECT_EQ(fits.status, 0) << fits.errors;
}

// The bytes of a table or a file name reach the terminal escaped: a NUL does
// not cut the message short, an escape sequence does not reach the terminal.
TEST(PlatesProgram, ShowsUnprintableBytesEscaped) {
  std::vector<std::string> lines = split_lines(plates_data("n6.OUT"));
  lines.at(13) = std::string("       1     60.0000  B\0\x1b[2J2", 29);
  ProgramRun run = run_plates({"-d", "40"}, [&](const std::string& dir) {
    put(fs::path(dir) / "VERNIER.OUT", join_lines(lines));
  });
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(
      run.errors,
      "vernier-plates: VERNIER.OUT:14: \"B\\x00\\x1b[2J2\" is not a pair of holes: expected a "
      "letter, its apostrophes and a number, as \"B2\"\n");

  ProgramRun missing = run_plates({"t\x1b]0;pwned\x07.OUT", "-d", "40"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.errors,
            "vernier-plates: t\\x1b]0;pwned\\x07.OUT: cannot open: No such file or directory\n");
}

// A table whose name is not UTF-8: the drawing, which declares UTF-8, gets
// the replacement character, and the console the byte escaped.
TEST(PlatesProgram, TheDrawingIsValidUtf8WhateverTheTableIsCalled) {
  const std::string name = "caf\xe9 \x1b.OUT";
  ProgramRun run =
      run_plates({name, "-d", "40", "--svg", "plates.svg"},
                 [&](const std::string& dir) { put(fs::path(dir) / name, plates_data("n6.OUT")); });
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output.rfind("caf\\xe9 \\x1b.OUT: two-plate vernier for 6 divisions", 0), 0u)
      << run.output;
  const std::string svg = read_file(run.directory + "/plates.svg");
  EXPECT_TRUE(iconv_takes_as_utf8(svg));
  EXPECT_NE(svg.find("From caf\uFFFD ?.OUT."), std::string::npos);
  tinyxml2::XMLDocument doc;
  EXPECT_EQ(doc.Parse(svg.c_str(), svg.size()), tinyxml2::XML_SUCCESS) << doc.ErrorStr();
}

// A row gone from a sound table, its totals as they were: the plates reach
// that division, so the table is damaged, not a plan that misses it.
TEST(PlatesProgram, RefusesATableWithARowGone) {
  std::vector<std::string> lines = split_lines(plates_data("n360.OUT"));
  ASSERT_EQ(lines.at(112), "     100    100.0000             B31");
  lines.erase(lines.begin() + 112);
  ProgramRun run = run_plates({"-d", "80", "--csv", "drill.csv"}, [&](const std::string& dir) {
    put(fs::path(dir) / "VERNIER.OUT", join_lines(lines));
  });
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "vernier-plates: VERNIER.OUT:113: the table is damaged: it has no row for division "
            "100, though holes B31 are in line there\n");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(files_in(run.directory), std::vector<std::string>{"VERNIER.OUT"});
}

// Plates of 19 and 20 holes reach one division in a thousand of 380000: the
// divisions they miss are listed for a screenful, and the rest counted.
TEST(PlatesProgram, ListsAScreenfulOfTheDivisionsTheyDoNotReach) {
  ProgramRun run = run_plates({"-d", "100"}, [](const std::string& dir) {
    put(fs::path(dir) / "VERNIER.OUT", planned_table(380000, 19, 20));
  });
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> lines = split_lines(run.output);
  const auto lead =
      std::find(lines.begin(), lines.end(), "Divisions reached: 381 of 380001; not reached:");
  ASSERT_NE(lead, lines.end()) << run.output;
  const auto more = std::find_if(
      lead, lines.end(), [](const std::string& line) { return line.rfind("    and ", 0) == 0; });
  ASSERT_NE(more, lines.end()) << run.output;
  EXPECT_EQ(more - lead - 1, 20) << "a screenful of ranges";
  EXPECT_EQ(*(lead + 1), "    1 to 999, 1001 to 1999, 2001 to 2999, 3001 to 3999, 4001 to 4999,");
  // Each line of 78 characters at most holds 4 or 5 ranges of this size.
  uint64_t shown = 0;
  for (auto line = lead + 1; line != more; ++line) {
    EXPECT_LE(line->size(), 78u);
    shown += static_cast<uint64_t>(std::count(line->begin(), line->end(), ','));
  }
  EXPECT_EQ(*more, "    and " + std::to_string(380 - shown) + " more ranges of " +
                       std::to_string((380 - shown) * 999) + " divisions");
  EXPECT_EQ(*(more + 1), "WARNING: the plates do not reach every division");
}

// The memory a table takes does not grow with its rows: the table of
// 1296000 divisions, 54 MB, is checked, summarised and drawn within 28 MB of
// address space (the program's own code and libraries take some 20 MB of it).
TEST(PlatesProgram, ReadsALargeTableInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit";
#endif
  ProgramRun planner = run_vernier("1296000\n");
  ASSERT_EQ(planner.status, 0);
  const std::vector<std::string> args = {"-d",    "2000",      "--drill", "0.1",
                                         "--csv", "drill.csv", "--svg",   "plates.svg"};
  ProgramRun free_run =
      run_command({.program = PLATES_BINARY, .args = args, .directory = planner.directory});
  ASSERT_EQ(free_run.status, 0) << free_run.errors;
  const std::string csv = read_file(planner.directory + "/drill.csv");
  const std::string svg = read_file(planner.directory + "/plates.svg");
  fs::remove(fs::path(planner.directory) / "drill.csv");
  fs::remove(fs::path(planner.directory) / "plates.svg");
  ProgramRun limited = run_command({.program = PLATES_BINARY,
                                    .args = args,
                                    .directory = planner.directory,
                                    .limits = {{RLIMIT_AS, 28 << 20}}});
  EXPECT_EQ(limited.status, 0) << limited.errors;
  EXPECT_EQ(limited.errors, "");
  EXPECT_EQ(limited.output, free_run.output);
  EXPECT_TRUE(read_file(planner.directory + "/drill.csv") == csv);
  EXPECT_TRUE(read_file(planner.directory + "/plates.svg") == svg);
}

}  // namespace
