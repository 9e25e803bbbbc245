// The step sheet as a machinist gets it: the PDF that vernier-plates writes,
// read back with poppler's tools. pdfinfo for the pages and the paper,
// pdftotext for every step, checked against the table as the test itself
// reads it, and pdftoppm for the drawing on page one.
#include "plates/render/step_sheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "plates/pdf/step_sheet_pdf.h"
#include "reference/step_sheet_text.h"
#include "tests/support/file_contents.h"
#include "tests/support/plates_tables.h"
#include "tests/support/png_picture.h"
#include "tests/support/process_runner.h"
#include "workshop/crank_steps.h"

using plates::input::make_drilling_setup;
using plates::input::Paper;
using plates::pdf::write_step_sheet_pdf;
using plates::render::Plate;
using plates::render::PlateDrilling;
using plates::render::SheetStep;
using plates::render::StepSheet;
using plates::render::StepVisitor;
using reference::expected_division_angle;
using reference::read_step_sheet_text;
using reference::SheetTextPage;
using reference::SheetTextStep;
using workshop::crank_steps;

namespace fs = std::filesystem;

namespace {

bool have_poppler() {
  return fs::exists("/usr/bin/pdfinfo") && fs::exists("/usr/bin/pdftotext") &&
         fs::exists("/usr/bin/pdftoppm");
}

#define REQUIRE_POPPLER() \
  if (!have_poppler()) GTEST_SKIP() << "poppler-utils is not installed"

std::string tool(const std::string& program, const std::vector<std::string>& args) {
  ProgramRun run = run_command(Command{.program = program, .args = args});
  EXPECT_EQ(run.status, 0) << program << ": " << run.errors;
  return run.output;
}

struct PdfInfo {
  uint64_t pages = 0;
  std::string size;  // "595.276 x 841.89 pts (A4)"
};

PdfInfo pdf_info(const std::string& path) {
  PdfInfo info;
  std::istringstream in(tool("/usr/bin/pdfinfo", {path}));
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, std::regex(R"(Pages:\s+(\d+))"))) info.pages = std::stoull(m[1]);
    if (std::regex_match(line, m, std::regex(R"(Page size:\s+(.*))"))) info.size = m[1];
  }
  return info;
}

std::vector<SheetTextPage> sheet_text(const std::string& path, bool with_turns) {
  std::string error;
  std::vector<SheetTextPage> pages =
      read_step_sheet_text(tool("/usr/bin/pdftotext", {"-layout", path, "-"}), with_turns, &error);
  EXPECT_EQ(error, "");
  return pages;
}

// The table read here on its own: N from the first line, and each row's
// division and pair of holes.
struct TableText {
  uint64_t divisions = 0;
  std::map<uint64_t, std::string> holes;
  std::map<uint64_t, uint64_t> turns;  // a table for a dividing head has them
};

TableText read_table_text(const std::string& text) {
  TableText t;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::smatch m;
  EXPECT_TRUE(
      std::regex_match(line, m, std::regex(R"(DATA FOR (\d+) DIVISION TWO PLATE VERNIER)")));
  t.divisions = std::stoull(m[1]);
  bool rows = false;
  static const std::regex row(R"(\s*(\d+)\s+\d+\.\d{4}\s+(?:(\d+)\s+)?(\S+))");
  while (std::getline(in, line)) {
    if (line.rfind("Division  Angle(deg)", 0) == 0) rows = true;
    if (rows && std::regex_match(line, m, row)) {
      t.holes[std::stoull(m[1])] = m[3];
      if (m[2].matched) t.turns[std::stoull(m[1])] = std::stoull(m[2]);
    }
  }
  return t;
}

// The steps of pages 2 on, each page's in ascending order, one after the
// other: a sheet is read page by page.
std::vector<SheetTextStep> steps_in_order(const std::vector<SheetTextPage>& pages) {
  std::vector<SheetTextStep> all;
  for (size_t i = 1; i < pages.size(); ++i) {
    std::vector<SheetTextStep> page = pages[i].steps;
    std::sort(page.begin(), page.end(), [](const SheetTextStep& a, const SheetTextStep& b) {
      return a.division < b.division;
    });
    all.insert(all.end(), page.begin(), page.end());
  }
  return all;
}

void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct SheetCase {
  const char* table;
  const char* diameter;
  const char* drill;
  const char* page_one_says;  // a phrase of the plan in words
};

class StepSheetOfTable : public testing::TestWithParam<SheetCase> {};

// Every division from 0 to N once, in order through the pages, with the
// angle and the pair of holes of the table's row; every page numbered.
TEST_P(StepSheetOfTable, HasEveryStepOfTheTable) {
  REQUIRE_POPPLER();
  const SheetCase c = GetParam();
  const std::string table = plates_data(c.table);
  ProgramRun run =
      run_plates({"-d", c.diameter, "--drill", c.drill, "--pdf", "sheet.pdf"},
                 [&](const std::string& dir) { put(fs::path(dir) / "VERNIER.OUT", table); });
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("\nWrote sheet.pdf\n"), std::string::npos);
  const std::string pdf = run.directory + "/sheet.pdf";

  const PdfInfo info = pdf_info(pdf);
  EXPECT_EQ(info.size, "595.276 x 841.89 pts (A4)");
  const std::vector<SheetTextPage> pages = sheet_text(pdf, false);
  ASSERT_EQ(pages.size(), info.pages);
  ASSERT_GE(pages.size(), 2u);
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i].page, i + 1);
    EXPECT_EQ(pages[i].pages, pages.size());
    EXPECT_EQ(pages[i].full_turn, i + 1 == pages.size()) << "page " << i + 1;
  }
  EXPECT_TRUE(pages[0].steps.empty()) << "page one has the plan, not steps";
  EXPECT_NE(pages[0].text.find(c.page_one_says), std::string::npos) << pages[0].text;

  const TableText t = read_table_text(table);
  const std::vector<SheetTextStep> steps = steps_in_order(pages);
  ASSERT_EQ(steps.size(), t.divisions + 1);
  for (uint64_t d = 0; d <= t.divisions; ++d) {
    const SheetTextStep& s = steps[d];
    ASSERT_EQ(s.division, d);
    EXPECT_EQ(s.angle, expected_division_angle(d, t.divisions)) << "division " << d;
    auto row = t.holes.find(d);
    EXPECT_EQ(s.holes, row == t.holes.end() ? "" : row->second) << "division " << d;
    EXPECT_FALSE(s.turns);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, StepSheetOfTable,
    testing::Values(SheetCase{"n360.OUT", "80", "3", "Exact: every division lands exactly"},
                    SheetCase{"n6.OUT", "40", "3", "holes A and 1 are in line"},
                    // Divisions the plates do not reach: "not reached", and a warning.
                    SheetCase{"n360_19_20.OUT", "100", "3", "WARNING: The plates do not reach"},
                    // Several pages of steps, and pairs only within the tolerance.
                    SheetCase{"n2403.OUT", "250", "0.5", "largest error at the work"}),
    [](const testing::TestParamInfo<SheetCase>& param_info) {
      std::string name = param_info.param.table;
      name = name.substr(0, name.find('.'));
      return name;
    });

// The sheet is written page by page as it is made; its pages read as they
// did when it was made whole in memory before a byte was written, recorded
// in tests/plates_sheets/ with pdftotext -layout: the last page of steps
// full and the full turn on a page of its own, and a plan for a dividing
// head with its turns column; and the page one of simple indexing, whose
// words a plan of the plates alone and a head's plan each say in their own
// way from one sheet maker: on an owned circle, with the head's turns and on
// the spindle, by whole turns alone, on one plate drilled for it, and a
// head's simple indexing on a circle and by whole turns.
TEST(StepSheet, PagesMadeAsTheyAreWrittenReadAsTheSheetMadeWhole) {
  REQUIRE_POPPLER();
  struct Recorded {
    const char* text;
    std::vector<std::string> args;
    const char* table;  // given to the run, or nullptr for a plan
  };
  for (const Recorded& r : {
           Recorded{"n2403_from_1824.txt",
                    {"-d", "250", "--drill", "0.5", "--from", "1824", "--pdf", "sheet.pdf"},
                    "n2403.OUT"},
           Recorded{"plan_1500_40_from_700.txt",
                    {"plan", "1500", "--ratio", "40", "-d", "150", "--tolerance", "10", "--from",
                     "700", "--pdf", "sheet.pdf"},
                    nullptr},
           Recorded{"plan_9_40_circle_to_3.txt",
                    {"plan", "9", "--ratio", "40", "-d", "150", "--to", "3", "--pdf", "sheet.pdf"},
                    nullptr},
           Recorded{"plan_17_spindle_circle_to_3.txt",
                    {"plan", "17", "-d", "150", "--ratio", "1", "--to", "3", "--pdf", "sheet.pdf"},
                    nullptr},
           Recorded{"plan_10_40_whole_turns_to_3.txt",
                    {"plan", "10", "--ratio", "40", "-d", "150", "--have", "none", "--to", "3",
                     "--pdf", "sheet.pdf"},
                    nullptr},
           Recorded{"plan_23_40_one_plate_to_3.txt",
                    {"plan", "23", "--ratio", "40", "--have", "18,20", "-d", "150", "--to", "3",
                     "--pdf", "sheet.pdf"},
                    nullptr},
           Recorded{"head_9_40_simple_to_3.txt",
                    {"plan", "9", "--ratio", "40", "--method", "simple", "--to", "3", "--pdf",
                     "sheet.pdf"},
                    nullptr},
           Recorded{"head_10_40_whole_turns_to_3.txt",
                    {"plan", "10", "--ratio", "40", "--method", "simple", "--to", "3", "--pdf",
                     "sheet.pdf"},
                    nullptr},
       }) {
    ProgramRun run = run_plates(r.args, [&](const std::string& dir) {
      if (r.table) put(fs::path(dir) / "VERNIER.OUT", plates_data(r.table));
    });
    ASSERT_EQ(run.status, 0) << r.text << ": " << run.errors;
    EXPECT_EQ(tool("/usr/bin/pdftotext", {"-layout", run.directory + "/sheet.pdf", "-"}),
              read_file(std::string(PLATES_SHEETS_DIR) + "/" + r.text))
        << r.text;
  }
}

TEST(StepSheet, PrintsTheRangeAskedForOnTheChosenPaper) {
  REQUIRE_POPPLER();
  struct RangeCase {
    std::vector<std::string> args;
    const char* size;
    uint64_t first, last;
    bool full_turn;
  };
  for (const RangeCase& c : {
           RangeCase{{"--paper", "letter", "--from", "100", "--to", "150"},
                     "612 x 792 pts (letter)",
                     100,
                     150,
                     false},
           RangeCase{{"--paper", "A4", "--to", "0"}, "595.276 x 841.89 pts (A4)", 0, 0, false},
           RangeCase{{"--from", "360"}, "595.276 x 841.89 pts (A4)", 360, 360, true},
           RangeCase{
               {"--from", "300", "--paper", "LETTER"}, "612 x 792 pts (letter)", 300, 360, true},
       }) {
    std::vector<std::string> args = {"-d", "80", "--pdf", "sheet.pdf"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramRun run = run_plates(args, [](const std::string& dir) {
      put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
    });
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string pdf = run.directory + "/sheet.pdf";
    EXPECT_EQ(pdf_info(pdf).size, c.size);
    const std::vector<SheetTextPage> pages = sheet_text(pdf, false);
    ASSERT_EQ(pages.size(), 2u) << "page one and one page of steps";
    EXPECT_EQ(pages[1].full_turn, c.full_turn);
    const std::vector<SheetTextStep> steps = steps_in_order(pages);
    ASSERT_EQ(steps.size(), c.last - c.first + 1);
    for (uint64_t d = c.first; d <= c.last; ++d) EXPECT_EQ(steps[d - c.first].division, d);
  }
}

// Page one, rendered: both plates are drawn, each a grey disc with its red
// START mark at the top.
TEST(StepSheet, PageOneShowsBothPlates) {
  REQUIRE_POPPLER();
  ProgramRun run = run_plates({"-d", "80", "--pdf", "sheet.pdf"}, [](const std::string& dir) {
    put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
  });
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string png = run.directory + "/page";
  tool("/usr/bin/pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-singlefile", "-png",
                             run.directory + "/sheet.pdf", png});
  Picture picture;
  ASSERT_TRUE(read_png(png + ".png", &picture));
  EXPECT_NEAR(picture.width, 595, 1);  // A4 at a pixel to the point
  EXPECT_NEAR(picture.height, 842, 1);

  // The red marks, in columns of the page.
  std::vector<bool> red_column(picture.width);
  long red_bottom = 0;
  for (unsigned y = 0; y < picture.height; ++y) {
    for (unsigned x = 0; x < picture.width; ++x) {
      const unsigned char* p = picture.at(x, y);
      if (p[0] > 150 && p[1] < 90 && p[2] < 90) {
        red_column[x] = true;
        red_bottom = std::max<long>(red_bottom, y);
      }
    }
  }
  // Runs of columns with red, the letters of a mark's word taken together.
  std::vector<std::pair<unsigned, unsigned>> marks;
  for (unsigned x = 0; x < picture.width; ++x) {
    if (!red_column[x]) continue;
    if (marks.empty() || marks.back().second + 20 < x) {
      marks.push_back({x, x});
    } else {
      marks.back().second = x;
    }
  }
  ASSERT_EQ(marks.size(), 2u) << "one START mark on each plate";
  EXPECT_LT(marks[0].second, picture.width / 2);
  EXPECT_GT(marks[1].first, picture.width / 2);

  // Under each mark, its plate: mostly the plate's grey, with a dark outline
  // round it.
  for (auto [first, last] : marks) {
    const long x = (first + last) / 2;
    size_t grey = 0, dark = 0;
    for (long y = red_bottom + 10; y < red_bottom + 100; ++y) {
      for (long dx = -40; dx <= 40; ++dx) {
        const unsigned char* p = picture.at(x + dx, y);
        if (p[0] > 225 && p[0] < 250 && p[0] == p[1] && p[1] == p[2]) ++grey;
        if (p[0] < 100 && p[1] < 100 && p[2] < 100) ++dark;
      }
    }
    EXPECT_GT(grey, 81u * 90 / 2) << "the plate under the mark at x = " << x;
    EXPECT_GT(dark, 0u);
  }
}

// Where the ratio asks for whole crank turns, each step has them: the sheet
// of a plan for a dividing head of 40:1, its plates on the crank.
TEST(StepSheet, ShowsTheCrankTurnsOfEachStep) {
  REQUIRE_POPPLER();
  constexpr uint64_t N = 9, R = 40;
  PlateDrilling plate{Plate::LETTER, N, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 1, 0, 1};
  StepSheet sheet{};
  sheet.title = "Single plate of 9 holes for 9 divisions on a 40:1 head";
  sheet.summary = "Ratio 40.";
  sheet.plan = {"A plan in words."};
  sheet.divisions = N;
  sheet.show_turns = true;
  sheet.plates = {&plate};
  sheet.setup = make_drilling_setup(60, std::nullopt, false).value();
  std::vector<SheetStep> given;
  for (uint64_t d = 0; d <= N; ++d) {
    given.push_back({d, turns_from_previous(crank_steps(N, R), d),
                     std::string(1, static_cast<char>('A' + d % 9)) + std::to_string(d % 9 + 1)});
  }
  sheet.range = {0, N};
  sheet.steps = [&](const StepVisitor& visit) -> plates::fault::Status {
    for (const SheetStep& step : given) visit(step);
    return {};
  };
  ASSERT_TRUE(measure_steps(&sheet));
  std::string pdf;
  const plates::fault::Status written = write_step_sheet_pdf(
      sheet, Paper::A4,
      [&](std::string_view piece) {
        pdf += piece;
        return true;
      },
      "Writing");
  ASSERT_TRUE(written.ok()) << (written ? "" : describe(written.fault()));
  const fs::path path = fs::temp_directory_path() / ("turns-" + std::to_string(getpid()) + ".pdf");
  put(path, pdf);
  const std::vector<SheetTextPage> pages = sheet_text(path.string(), true);
  fs::remove(path);
  const std::vector<SheetTextStep> steps = steps_in_order(pages);
  ASSERT_EQ(steps.size(), N + 1);
  uint64_t turns = 0;
  for (uint64_t d = 0; d <= N; ++d) {
    ASSERT_TRUE(steps[d].turns);
    EXPECT_EQ(*steps[d].turns, given[d].turns);
    EXPECT_EQ(steps[d].holes, given[d].holes);
    turns += *steps[d].turns;
  }
  EXPECT_EQ(turns, R) << "a full turn of the work is R turns of the crank";
  EXPECT_EQ(*steps[0].turns, 0u);
}

// The workshop planner's plates for a dividing head: the sheet of the plan,
// and the sheet of the table the plan wrote, read back, both give every step
// of the table with its whole crank turns.
// A sheet whose steps cannot be had is a fault of the PDF, in words that
// say why; a sink that refuses a piece is not: it knows why, and the file's
// own error is what the command reports.
TEST(StepSheet, SaysWhyThePdfCouldNotBeMadeAndLeavesARefusedPieceToTheSink) {
  constexpr uint64_t N = 4;
  PlateDrilling plate{Plate::LETTER, N, {0, 1, 2, 3}, 1, 0, 1};
  StepSheet sheet{};
  sheet.title = "Single plate of 4 holes for 4 divisions";
  sheet.divisions = N;
  sheet.plates = {&plate};
  sheet.setup = make_drilling_setup(60, std::nullopt, false).value();
  sheet.range = {0, N};
  uint64_t given = N + 1;
  std::optional<std::string> source_fault;
  sheet.steps = [&](const StepVisitor& visit) -> plates::fault::Status {
    for (uint64_t d = 0; d < given; ++d) visit({d, 0, "A" + std::to_string(d % N + 1)});
    if (source_fault) return plates::fault::Fault{"", *source_fault};
    return {};
  };
  ASSERT_TRUE(measure_steps(&sheet));
  struct Case {
    uint64_t steps_given;
    std::optional<std::string> source_fault;
    bool sink_refuses;
    std::string fault;  // "" for done
  };
  const Case cases[] = {
      {N + 1, std::nullopt, false, ""},
      {N + 1, "T.OUT:3: the table changed", false,
       "the PDF could not be made: T.OUT:3: the table changed"},
      {N, std::nullopt, false, "the PDF could not be made: steps of the range are missing"},
      {N + 2, std::nullopt, false,
       "the PDF could not be made: the steps are more than their range"},
      {N + 1, std::nullopt, true, ""},
  };
  for (const Case& c : cases) {
    given = c.steps_given;
    source_fault = c.source_fault;
    std::string pdf;
    const plates::fault::Status written = write_step_sheet_pdf(
        sheet, Paper::A4,
        [&](std::string_view piece) {
          pdf += piece;
          return !c.sink_refuses;
        },
        "Writing");
    EXPECT_EQ(written ? "" : describe(written.fault()), c.fault) << c.steps_given;
    if (written && !c.sink_refuses) {
      EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    }
  }
}

TEST(StepSheet, ThePlanAndItsTableGiveTheStepsWithTheirCrankTurns) {
  REQUIRE_POPPLER();
  ProgramRun plan = run_plates(
      {"plan", "127", "--ratio", "40", "-d", "150", "--tolerance", "10", "--pdf", "plan.pdf"});
  ASSERT_EQ(plan.status, 0) << plan.errors;
  EXPECT_NE(plan.output.find("\nWrote plan.pdf\n"), std::string::npos) << plan.output;
  ProgramRun read = run_command(Command{.program = PLATES_BINARY,
                                        .args = {"-d", "150", "--pdf", "table.pdf"},
                                        .directory = plan.directory});
  ASSERT_EQ(read.status, 0) << read.errors;

  const TableText t = read_table_text(read_file(plan.directory + "/VERNIER.OUT"));
  ASSERT_EQ(t.divisions, 127u);
  ASSERT_EQ(t.turns.size(), 128u) << "the planned table has a turns column";
  for (const char* pdf : {"plan.pdf", "table.pdf"}) {
    const std::vector<SheetTextPage> pages = sheet_text(plan.directory + "/" + pdf, true);
    ASSERT_GE(pages.size(), 2u) << pdf;
    EXPECT_NE(pages[0].text.find("40:1 dividing head"), std::string::npos) << pdf;
    EXPECT_NE(pages[0].text.find("with the crank at zero"), std::string::npos) << pdf;
    EXPECT_NE(pages[0].text.find("Within tolerance"), std::string::npos) << pdf;
    EXPECT_TRUE(pages.back().full_turn) << pdf;
    const std::vector<SheetTextStep> steps = steps_in_order(pages);
    ASSERT_EQ(steps.size(), 128u) << pdf;
    uint64_t turns = 0;
    for (uint64_t d = 0; d <= 127; ++d) {
      ASSERT_EQ(steps[d].division, d) << pdf;
      EXPECT_EQ(steps[d].angle, expected_division_angle(d, 127)) << pdf << " division " << d;
      EXPECT_EQ(steps[d].holes, t.holes.at(d)) << pdf << " division " << d;
      ASSERT_TRUE(steps[d].turns) << pdf;
      EXPECT_EQ(*steps[d].turns, t.turns.at(d)) << pdf << " division " << d;
      turns += *steps[d].turns;
    }
    // A step is 40/127 of a crank turn and its pair within 10 seconds of
    // arc of it: no step makes a whole turn before turning on to its pair.
    EXPECT_EQ(turns, 0u) << pdf;
  }
}

// Around a whole crank turn: division 1844 of 73778 on 40:1 lies just below
// it and its pair just past it. The crank passes its zero there, but the
// move from 1843's pair to 1844's is less than a turn, so 1844 has no whole
// turn to make. The plan's sheet and the sheet of its table, read back,
// give the table's own turns.
TEST(StepSheet, TheStepsAroundAWholeTurnTakeItWhereTheTableDoes) {
  REQUIRE_POPPLER();
  ProgramRun plan = run_plates({"plan", "73778", "--ratio", "40", "-d", "150", "--tolerance", "10",
                                "--pdf", "plan.pdf", "--from", "1840", "--to", "1850"});
  ASSERT_EQ(plan.status, 0) << plan.errors;
  ProgramRun read = run_command(
      Command{.program = PLATES_BINARY,
              .args = {"-d", "150", "--pdf", "table.pdf", "--from", "1840", "--to", "1850"},
              .directory = plan.directory});
  ASSERT_EQ(read.status, 0) << read.errors;
  const TableText t = read_table_text(read_file(plan.directory + "/VERNIER.OUT"));
  EXPECT_EQ(t.turns.at(1843), 0u);
  EXPECT_EQ(t.turns.at(1844), 0u);
  EXPECT_EQ(t.turns.at(1845), 0u);
  for (const char* pdf : {"plan.pdf", "table.pdf"}) {
    const std::vector<SheetTextStep> steps =
        steps_in_order(sheet_text(plan.directory + "/" + pdf, true));
    ASSERT_EQ(steps.size(), 11u) << pdf;
    for (const SheetTextStep& s : steps) {
      ASSERT_TRUE(s.turns) << pdf;
      EXPECT_EQ(*s.turns, t.turns.at(s.division)) << pdf << " division " << s.division;
      EXPECT_EQ(s.holes, t.holes.at(s.division)) << pdf << " division " << s.division;
    }
  }
}

// A plan by simple indexing gets a sheet: every step's whole turns and the
// hole the pin stands in, as the crank moves R * C / N holes a division on
// the C-hole circle; and the range of steps is checked.
TEST(StepSheet, APlanBySimpleIndexingGetsItsSheet) {
  REQUIRE_POPPLER();
  struct Case {
    std::vector<std::string> args;
    uint64_t divisions, ratio, circle;
  };
  for (const Case& c : std::vector<Case>{
           // 2 holes on the 18-hole circle.
           {{"plan", "360", "--ratio", "40", "-d", "150"}, 360, 40, 18},
           // 40 holes on the 41-hole circle of a plate drilled for it.
           {{"plan", "41", "--ratio", "40", "-d", "150", "--have", "none"}, 41, 40, 41}}) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--pdf", "sheet.pdf"});
    ProgramRun run = run_plates(args);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("\nWrote sheet.pdf\n"), std::string::npos) << run.output;
    const std::string text =
        tool("/usr/bin/pdftotext", {"-layout", run.directory + "/sheet.pdf", "-"});
    EXPECT_NE(text.find("Division 0: the pin in hole 1"), std::string::npos) << text;
    // Division, angle, turns, hole: two columns of steps to a line.
    const std::regex step(R"((\d+) +\d+°\d\d'\d\d\.\d\d" +(\d+) +(\d+))");
    std::vector<bool> seen(c.divisions + 1);  // division N is the full turn
    for (auto it = std::sregex_iterator(text.begin(), text.end(), step);
         it != std::sregex_iterator(); ++it) {
      const uint64_t d = std::stoull((*it)[1]);
      ASSERT_LE(d, c.divisions) << (*it)[0];
      const auto holes_moved = [&](uint64_t k) { return k * c.ratio * c.circle / c.divisions; };
      // The same whole turns at every step; the holes counted with the
      // sector arms carry the pin on round, past the start hole too.
      const uint64_t turns = d == 0 ? 0 : c.ratio / c.divisions;
      EXPECT_EQ(std::stoull((*it)[2]), turns) << "division " << d;
      EXPECT_EQ(std::stoull((*it)[3]), holes_moved(d) % c.circle + 1) << "division " << d;
      seen[d] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(c.divisions + 1));
  }

  // 4 whole turns a division need no circle, and no plate is drilled for
  // them: every step is the whole turns alone.
  ProgramRun whole = run_plates(
      {"plan", "10", "--ratio", "40", "-d", "150", "--have", "none", "--pdf", "sheet.pdf"});
  ASSERT_EQ(whole.status, 0) << whole.errors;
  EXPECT_EQ(files_in(whole.directory), (std::vector<std::string>{"sheet.pdf"}));
  const std::string text =
      tool("/usr/bin/pdftotext", {"-layout", whole.directory + "/sheet.pdf", "-"});
  EXPECT_NE(text.find("10 divisions by whole turns of the crank on a 40:1 dividing head"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Division 0: the crank at zero."), std::string::npos) << text;
  const std::regex step(R"((\d+) +\d+°\d\d'\d\d\.\d\d" +(\d+) +-)");
  std::vector<bool> seen(11);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), step); it != std::sregex_iterator();
       ++it) {
    const uint64_t d = std::stoull((*it)[1]);
    ASSERT_LE(d, 10u) << (*it)[0];
    EXPECT_EQ(std::stoull((*it)[2]), d == 0 ? 0u : 4u) << "division " << d;
    seen[d] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 11);

  ProgramRun bad = run_plates({"plan", "360", "-d", "150", "--pdf", "sheet.pdf", "--to", "361"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.errors,
            "vernier-plates plan: --to 361: the last step must be a division from 0 to "
            "360\n");
  EXPECT_TRUE(files_in(bad.directory).empty());
}

// The dial's sheet, read back: every step's whole turns and reading, each
// within 5" of its division at the work as worked out here from the
// reading (4 degrees of the table a crank turn, 10" a reading), and with
// --count only the first steps, no full turn.
TEST(StepSheet, TheDialsSheetGivesEveryStepsReading) {
  REQUIRE_POPPLER();
  for (const uint64_t count : {uint64_t{0}, uint64_t{9}}) {
    std::vector<std::string> args = {"plan", "61", "--head", "rotary90", "--pdf", "sheet.pdf"};
    if (count != 0) args.insert(args.end(), {"--count", std::to_string(count)});
    ProgramRun run = run_plates(args);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string text =
        tool("/usr/bin/pdftotext", {"-layout", run.directory + "/sheet.pdf", "-"});
    EXPECT_NE(text.find("Take up the backlash"), std::string::npos) << text;
    const std::regex step(
        R"((\d+) +\d+°\d\d'\d\d\.\d\d" +(\d+) +(\d+)°(\d\d)'(\d\d)\.00" \((\d+), (\d)\))");
    int64_t crank = 0;  // in readings of 10" at the table, from the start
    uint64_t last = 0, steps = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), step);
         it != std::sregex_iterator(); ++it, ++steps) {
      const auto at = [&](int i) { return static_cast<int64_t>(std::stoll((*it)[i])); };
      const int64_t reading = (at(3) * 3600 + at(4) * 60 + at(5)) / 10;
      EXPECT_EQ(reading, at(6) * 6 + at(7));  // mark and line say the same
      crank += at(2) * 1440 + ((reading - crank % 1440) + 1440) % 1440;
      // The work at crank/(90*1440) of a turn, division d at d/61: within
      // 5" is within 61*90*1440*5/1296000 = 30.5 of 61*crank - 129600*d.
      const int64_t off = 61 * crank - 129600 * at(1);
      EXPECT_LE(2 * std::abs(off), 61) << (*it)[0];
      last = static_cast<uint64_t>(at(1));
    }
    EXPECT_EQ(last, count == 0 ? 61u : count);
    EXPECT_EQ(steps, last + 1);
    EXPECT_EQ(text.find("full turn") != std::string::npos, count == 0);
  }
}

// A sheet that cannot be written leaves nothing, and the other outputs of the
// run are not left either.
TEST(StepSheet, ASheetThatCannotBeWrittenLeavesNothingBehind) {
  ProgramRun run = run_plates({"-d", "80", "--csv", "drill.csv", "--pdf", "sheet.pdf"},
                              [](const std::string& dir) {
                                put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
                                fs::create_symlink("/dev/full", fs::path(dir) / "sheet.pdf");
                              });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors.rfind("vernier-plates: cannot write sheet.pdf: ", 0), 0u) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(files_in(run.directory), (std::vector<std::string>{"VERNIER.OUT", "sheet.pdf"}));
  EXPECT_TRUE(fs::is_symlink(fs::path(run.directory) / "sheet.pdf"));
}

// Options that make no sense: one message naming the option, status 2, and
// nothing written, earlier files of the same names left as they were.
TEST(StepSheet, RefusesOptionsThatMakeNoSense) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--pdf", "sheet.pdf", "--from", "ten"},
           {"--pdf", "sheet.pdf", "--from", "-1"},
           {"--pdf", "sheet.pdf", "--from", "+5"},
           {"--pdf", "sheet.pdf", "--to", "361"},
           {"--pdf", "sheet.pdf", "--to", "99999999999999999999999"},
           {"--pdf", "sheet.pdf", "--from", "200", "--to", "100"},
           {"--pdf", "sheet.pdf", "--paper", "legal"},
           {"--pdf", "sheet.pdf", "--paper", ""},
           {"--paper", "letter"},
           {"--from", "3"},
           {"--pdf", "sheet.pdf", "--svg", "./sheet.pdf"},
           {"--pdf", "VERNIER.OUT"},
           {"--pdf", ""},
       }) {
    std::vector<std::string> full = {"-d", "80"};
    full.insert(full.end(), args.begin(), args.end());
    ProgramRun run = run_plates(full, [](const std::string& dir) {
      put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
      put(fs::path(dir) / "sheet.pdf", "old sheet\n");
    });
    const std::string what = args[0] + " " + args[1];
    EXPECT_EQ(run.status, 2) << what;
    EXPECT_EQ(run.output, "") << what;
    EXPECT_EQ(run.errors.rfind("vernier-plates: --", 0), 0u) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(read_file(run.directory + "/sheet.pdf"), "old sheet\n") << what;
    EXPECT_EQ(files_in(run.directory), (std::vector<std::string>{"VERNIER.OUT", "sheet.pdf"}));
  }
}

}  // namespace
