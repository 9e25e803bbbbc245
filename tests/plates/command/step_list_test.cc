// The steps at the dividing head as vernier-plates plan --steps writes them,
// for every method: read back from the file and held to what the crank
// must do, worked out here from N, R and the plan alone (where the crank
// stands after d divisions is d*R/N turns), and to the PDF step sheet of the
// same plan, which must give the same steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "reference/row_text.h"
#include "reference/step_sheet_text.h"
#include "tests/support/file_contents.h"
#include "tests/support/plates_tables.h"
#include "tests/support/process_runner.h"

using reference::build_hole_label;
using reference::expected_division_angle;
using reference::read_step_sheet_text;
using reference::SheetTextPage;
using reference::SheetTextStep;
using workshop::HolePair;

namespace {

struct ListedStep {
  uint64_t division;
  std::string angle;
  uint64_t turns;
  std::string figure;
  std::string instruction;
};

struct StepList {
  std::string title;
  std::string columns;
  std::vector<ListedStep> steps;
  std::string last_line;
};

// The file as a reader takes it: the title, the column names, a line of
// tab-separated fields a step, the full-turn line.
StepList read_step_list(const std::string& text) {
  StepList list;
  std::istringstream in(text);
  std::string line;
  std::getline(in, list.title);
  std::getline(in, list.columns);
  EXPECT_TRUE(list.columns == "Division\tAngle\tTurns\tFigure\tInstruction" ||
              list.columns == "Step\tAngle\tTurns\tFigure\tInstruction")
      << list.columns;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, m, std::regex("(\\d+)\t([^\t]+)\t(\\d+)\t([^\t]+)\t([^\t]+)"))) {
      list.steps.push_back({std::stoull(m[1]), m[2], std::stoull(m[3]), m[4], m[5]});
    } else {
      list.last_line = line;
      EXPECT_FALSE(std::getline(in, line)) << "lines after the full turn";
    }
  }
  return list;
}

std::vector<std::string> with_steps(std::vector<std::string> args) {
  args.insert(args.end(), {"--steps", "steps.txt"});
  return args;
}

// The step list that the run wrote.
StepList steps_of(const ProgramRun& run) {
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("\nWrote steps.txt\n"), std::string::npos) << run.output;
  return read_step_list(read_file(run.directory + "/steps.txt"));
}

// Simple indexing and one plate drilled all round: every step is the same
// whole turns and holes on the circle, and the pin's hole is where the crank
// stands, d*R/N of a turn, to the hole.
struct CircleCase {
  uint64_t divisions, ratio;
  std::vector<std::string> args;
  uint64_t circle;
};

class CircleSteps : public testing::TestWithParam<CircleCase> {};

TEST_P(CircleSteps, EveryStepEndsWhereTheCrankStands) {
  const CircleCase c = GetParam();
  ProgramRun run = run_plates(with_steps(c.args));
  const StepList list = steps_of(run);
  ASSERT_EQ(list.steps.size(), c.divisions + 1);
  EXPECT_EQ(list.last_line, "= division 0, full turn");
  const uint64_t n = c.divisions, r = c.ratio, circle = c.circle;
  // Per division R/N turns: q whole turns and h holes of the circle.
  ASSERT_EQ(r * circle % n, 0u) << "the circle serves";
  const uint64_t q = r / n, h = r % n * circle / n;
  EXPECT_NE(list.steps[0].instruction.find("Start: the pin in the start hole (hole 1) of the " +
                                           std::to_string(circle) + "-hole circle"),
            std::string::npos)
      << list.steps[0].instruction;
  uint64_t turns = 0;
  for (uint64_t d = 1; d <= n; ++d) {
    const ListedStep& s = list.steps[d];
    ASSERT_EQ(s.division, d);
    EXPECT_EQ(s.turns, q) << d;
    turns += s.turns;
    const uint64_t at = d * r * circle / n % circle;
    if (h == 0) {
      EXPECT_EQ(s.figure, std::to_string(q)) << d;
      continue;
    }
    EXPECT_EQ(s.figure, std::to_string(h)) << d;
    EXPECT_NE(s.instruction.find(std::to_string(h) + (h == 1 ? " hole" : " holes") + " on the " +
                                 std::to_string(circle) + "-hole circle"),
              std::string::npos)
        << s.instruction;
    EXPECT_NE(s.instruction.find("to hole " + std::to_string(at + 1) + "."), std::string::npos)
        << s.instruction;
  }
  // Whole turns and holes add up to R turns of the crank for a turn of the work.
  EXPECT_EQ(turns * circle + n * h, r * circle);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, CircleSteps,
    testing::Values(CircleCase{360, 40, {"plan", "360", "--ratio", "40", "-d", "150"}, 18},
                    CircleCase{9, 40, {"plan", "9", "--ratio", "40", "-d", "150"}, 18},
                    // One plate of M holes, nothing owned.
                    CircleCase{
                        7, 40, {"plan", "7", "--ratio", "40", "-d", "150", "--have", "none"}, 7},
                    CircleCase{13, 1, {"plan", "13", "-d", "150", "--have", "none"}, 13}),
    [](const testing::TestParamInfo<CircleCase>& param_info) {
      return "N" + std::to_string(param_info.param.divisions) + "R" +
             std::to_string(param_info.param.ratio);
    });

// Where R/N is whole every division is whole turns of the crank alone: on
// any head, with or without circles owned, no circle is named and no plate
// is drilled, and the steps add up to R turns of the crank a turn of the
// work.
TEST(WholeTurnSteps, AreSimpleIndexingOnNoCircle) {
  struct WholeCase {
    std::vector<std::string> args;
    uint64_t divisions, turns;
  };
  for (const WholeCase& c :
       {WholeCase{{"plan", "40", "--ratio", "40", "-d", "150"}, 40, 1},
        WholeCase{{"plan", "10", "--ratio", "40", "-d", "150", "--have", "none"}, 10, 4},
        WholeCase{{"plan", "6", "--head", "rotary90"}, 6, 15},
        WholeCase{{"plan", "6", "--head", "rotary90", "-d", "100"}, 6, 15},
        WholeCase{{"plan", "4", "--head", "bs"}, 4, 10}}) {
    SCOPED_TRACE(c.args[1] + " " + c.args[2] + " " + c.args[3]);
    ProgramRun run = run_plates(with_steps(c.args));
    const StepList list = steps_of(run);
    EXPECT_EQ(files_in(run.directory), (std::vector<std::string>{"steps.txt"}));
    EXPECT_NE(
        run.output.find("Plan: simple indexing by whole turns: no circle, nothing to drill\n"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("hole circle"), std::string::npos) << run.output;
    ASSERT_EQ(list.steps.size(), c.divisions + 1);
    EXPECT_NE(list.title.find(": simple indexing by whole turns of the crank"), std::string::npos)
        << list.title;
    uint64_t turns = 0;
    for (uint64_t d = 1; d <= c.divisions; ++d) {
      const ListedStep& s = list.steps[d];
      EXPECT_EQ(s.turns, c.turns) << d;
      EXPECT_EQ(s.figure, std::to_string(c.turns)) << d;
      EXPECT_EQ(s.instruction, std::to_string(c.turns) +
                                   (c.turns == 1 ? " whole turn" : " whole turns") +
                                   " of the crank.")
          << d;
      turns += s.turns;
    }
    EXPECT_EQ(turns, c.turns * c.divisions) << "R turns of the crank";
  }
}

// Two plates: the step list and the step sheet of the same plan give the
// same steps, the division, angle, turns and pair of holes of each, and the
// same full turn at the end; the words name the turns and the pair.
TEST(StepList, TwoPlatesAgreeWithTheStepSheet) {
  for (const bool head : {true, false}) {
    const uint64_t n = head ? 127 : 360;
    std::vector<std::string> args = {"plan", std::to_string(n), "-d", "150", "--pdf", "plan.pdf"};
    if (head) args.insert(args.end(), {"--ratio", "40", "--tolerance", "10"});
    ProgramRun run = run_plates(with_steps(args));
    const StepList list = steps_of(run);
    ASSERT_EQ(list.steps.size(), n + 1);
    EXPECT_EQ(list.last_line, "= division 0, full turn");
    EXPECT_EQ(list.columns, "Division\tAngle\tTurns\tFigure\tInstruction");
    if (!std::filesystem::exists("/usr/bin/pdftotext")) GTEST_SKIP() << "no poppler-utils";
    ProgramRun text = run_command(Command{.program = "/usr/bin/pdftotext",
                                          .args = {"-layout", run.directory + "/plan.pdf", "-"}});
    ASSERT_EQ(text.status, 0);
    std::string error;
    const std::vector<SheetTextPage> pages = read_step_sheet_text(text.output, head, &error);
    ASSERT_EQ(error, "");
    std::vector<SheetTextStep> sheet;
    for (size_t i = 1; i < pages.size(); ++i) {
      sheet.insert(sheet.end(), pages[i].steps.begin(), pages[i].steps.end());
    }
    std::sort(sheet.begin(), sheet.end(),
              [](const auto& a, const auto& b) { return a.division < b.division; });
    ASSERT_EQ(sheet.size(), list.steps.size());
    EXPECT_TRUE(pages.back().full_turn);
    for (size_t d = 0; d < sheet.size(); ++d) {
      const ListedStep& s = list.steps[d];
      ASSERT_EQ(sheet[d].division, s.division);
      EXPECT_EQ(sheet[d].angle, s.angle) << d;
      EXPECT_EQ(sheet[d].holes, s.figure) << d;
      if (head) {
        ASSERT_TRUE(sheet[d].turns);
        EXPECT_EQ(*sheet[d].turns, s.turns) << d;
      }
      // The pair by its two holes, and on a head the turns first.
      const std::smatch pair = [&] {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(s.figure, m, std::regex("([A-Za-z]'*)(\\d+)"))) << s.figure;
        return m;
      }();
      EXPECT_NE(
          s.instruction.find("holes " + pair[1].str() + " and " + pair[2].str() + " are in line"),
          std::string::npos)
          << s.instruction;
      if (head && d > 0) {
        const std::string turns = s.turns == 0   ? "No whole turn"
                                  : s.turns == 1 ? "1 whole turn"
                                                 : std::to_string(s.turns) + " whole turns";
        EXPECT_EQ(s.instruction.rfind(turns + " of the crank, then", 0), 0u) << s.instruction;
      }
    }
  }
}

// The steps of an angle: each step turns the work by A, k/N' of a turn, so
// step d stands at division d*k mod N' and the crank has turned d*k*R/N'
// turns in all. Worked out here from N', k and R alone, with the pairs the
// plan's own table gives for each division (two plates) or the circle's
// holes (one plate), and held to the step list and the step sheet.
struct AngleCase {
  std::string name;
  std::vector<std::string> args;
  uint64_t positions, laps, ratio;  // N', k, R
  bool two_plates;
};

void PrintTo(const AngleCase& c, std::ostream* out) {
  *out << c.name;
}

using i128 = __int128;

// floor(num / den) for den > 0.
i128 floor_div(i128 num, i128 den) {
  const i128 q = num / den;
  return q * den > num ? q - 1 : q;
}

std::string whole_turns_text(uint64_t turns) {
  return turns == 0   ? "No whole turn"
         : turns == 1 ? "1 whole turn"
                      : std::to_string(turns) + " whole turns";
}

// What a machinist must do at step d, from the numbers alone.
struct OracleStep {
  uint64_t position;  // where the work stands: d*k mod N', N' for the last
  uint64_t turns;     // whole crank turns from the previous step
  std::string holes;  // the pair, or the hole the pin ends in, named from 1
  std::string figure;
};

// Two plates: the crank stands at W + q, q = (j/A - n/B) mod 1 the place of
// the pair (j, n) of division d*k mod N' in the table, and W + q is the
// real place, within the plan's error of d*k*R/N' turns: W is the whole
// number nearest to d*k*R/N' - q, counted exactly over N'*A*B. A step's
// whole turns are those of the move from the previous step's place, the
// rest of it less than a turn: one fewer than W's step where q lies earlier
// in the turn than the previous q.
std::vector<OracleStep> two_plate_oracle(const AngleCase& c, const LoadedTable& t) {
  const uint64_t n = c.positions, a = t.table.letter_holes, b = t.table.number_holes;
  std::vector<OracleStep> steps;
  i128 before = 0, q_before = 0;
  for (uint64_t d = 0; d <= n; ++d) {
    const uint64_t e = d * c.laps % n;
    const HolePair pair = t.rows.at(e).holes;
    const i128 ab = static_cast<i128>(a) * b;
    const i128 q =
        ((static_cast<i128>(pair.letter) * b - static_cast<i128>(pair.number) * a) % ab + ab) %
        ab;                                                                   // over A*B
    const i128 place = static_cast<i128>(d) * c.laps * c.ratio * ab - q * n;  // over N'*A*B
    const i128 w = floor_div(2 * place + n * ab, 2 * n * ab);
    // The real place is near the exact one: well within a quarter turn.
    EXPECT_LT(4 * (place - w * n * ab > 0 ? place - w * n * ab : w * n * ab - place), n * ab) << d;
    std::string label;
    build_hole_label(pair.letter, pair.number, label);
    const i128 move = w * n * ab + q * n - (before * n * ab + q_before * n);  // over N'*A*B
    EXPECT_GE(move, 0) << d;
    steps.push_back({d == n ? n : e, static_cast<uint64_t>(move / (n * ab)), label, label});
    before = w;
    q_before = q;
  }
  return steps;
}

// One plate of C holes drilled all round: the crank has turned d*k*R/N'
// turns, so the pin is in hole C times its fraction, and each step is the
// same whole turns and holes counted on the circle.
std::vector<OracleStep> one_plate_oracle(const AngleCase& c, uint64_t circle) {
  const uint64_t n = c.positions, kr = c.laps * c.ratio;
  EXPECT_EQ(kr * circle % n, 0u) << "the circle takes the step";
  std::vector<OracleStep> steps;
  for (uint64_t d = 0; d <= n; ++d) {
    const uint64_t at = d * kr * circle / n % circle;
    steps.push_back({d == n ? n : d * c.laps % n, d == 0 ? 0 : kr / n, std::to_string(at + 1),
                     d == 0 ? "0" : std::to_string(kr * circle / n % circle)});
  }
  return steps;
}

// The sheet's steps in the order a machinist reads them: page by page,
// each page's columns from the left, each column down.
std::vector<SheetTextStep> steps_as_read(const std::string& text) {
  static const std::regex STEP(R"((\d+) +(\d+\xc2\xb0\d\d'\d\d\.\d\d") +(\d+) +(\S+))");
  std::vector<SheetTextStep> all;
  std::istringstream pages(text);
  for (std::string page; std::getline(pages, page, '\f');) {
    std::vector<std::vector<SheetTextStep>> columns;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
      size_t column = 0;
      for (std::sregex_iterator it(line.begin(), line.end(), STEP), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (columns.size() <= column) columns.resize(column + 1);
        columns[column++].push_back({std::stoull(m[1]), m[2], std::stoull(m[3]), m[4]});
      }
    }
    for (const auto& steps : columns) all.insert(all.end(), steps.begin(), steps.end());
  }
  return all;
}

class AngleSteps : public testing::TestWithParam<AngleCase> {};

TEST_P(AngleSteps, GoInTheOrderTheWorkVisitsTheDivisions) {
  const AngleCase c = GetParam();
  const uint64_t n = c.positions;
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--steps", "steps.txt", "--pdf", "plan.pdf"});
  if (c.two_plates) args.insert(args.end(), {"--table", "T.OUT"});
  ProgramRun run = run_plates(args);
  const StepList list = steps_of(run);
  EXPECT_NE(run.output.find(std::to_string(n) + " positions of the work, " +
                            std::to_string(c.laps) + " laps"),
            std::string::npos)
      << run.output;
  std::vector<OracleStep> oracle;
  if (c.two_plates) {
    // The table stays a table of divisions, in division order.
    const LoadedTable table = parse_table_text(read_file(run.directory + "/T.OUT"));
    ASSERT_EQ(table.rows.size(), n + 1);
    for (uint64_t e = 0; e <= n; ++e) ASSERT_EQ(table.rows[e].division, e);
    oracle = two_plate_oracle(c, table);
  } else {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(list.title, m, std::regex("the (\\d+)-hole circle")))
        << list.title;
    oracle = one_plate_oracle(c, std::stoull(m[1]));
  }
  ASSERT_EQ(list.steps.size(), n + 1);
  EXPECT_EQ(list.last_line, "= division 0, full turn");
  // The first column is the step, not the division it reaches.
  EXPECT_EQ(list.columns.substr(0, list.columns.find('\t')), "Step");
  EXPECT_NE(list.title.find(", " + std::to_string(c.laps) + " laps: "), std::string::npos)
      << list.title;
  // What the plan says of every step's whole turns, two plates: q, the
  // whole part of a step's k*R/N' crank turns.
  std::smatch said;
  if (c.two_plates) {
    ASSERT_TRUE(std::regex_search(
        run.output, said,
        std::regex("\n  Each step: (\\d+) whole turns? of "
                   "the crank, then on, less than a turn, to the pair of holes of the "
                   "division it reaches, step d at division d\\*" +
                   std::to_string(c.laps) + " mod " + std::to_string(n) + " of the table\n")))
        << run.output;
    EXPECT_EQ(std::stoull(said[1]), c.laps * c.ratio / n);
  }
  std::vector<bool> visited(n, false);
  uint64_t all_turns = 0;
  for (uint64_t d = 0; d <= n; ++d) {
    SCOPED_TRACE("step " + std::to_string(d));
    const ListedStep& s = list.steps[d];
    const OracleStep& o = oracle[d];
    ASSERT_EQ(s.division, d);
    EXPECT_EQ(s.angle, expected_division_angle(o.position, n));
    EXPECT_EQ(s.turns, o.turns);
    EXPECT_EQ(s.figure, o.figure);
    all_turns += s.turns;
    if (c.two_plates && d > 0) {
      EXPECT_EQ(s.turns, std::stoull(said[1]));
    }
    if (d < n) {
      EXPECT_FALSE(visited[o.position]) << "division " << o.position << " visited twice";
      visited[o.position] = true;
    }
    if (d == 0) continue;
    const std::string lead = c.two_plates ? whole_turns_text(s.turns) + " of the crank, then"
                                          : std::to_string(s.turns) + " whole turns of the crank";
    EXPECT_EQ(s.instruction.rfind(lead, 0), 0u) << s.instruction;
    if (c.two_plates) {
      const size_t digit = o.holes.find_first_of("0123456789");
      EXPECT_NE(s.instruction.find("holes " + o.holes.substr(0, digit) + " and " +
                                   o.holes.substr(digit) + " are in line."),
                std::string::npos)
          << s.instruction;
    } else {
      EXPECT_NE(s.instruction.find(", to hole " + o.holes + "."), std::string::npos)
          << s.instruction;
    }
    const std::string there = d == n ? " The work has then gone round " + std::to_string(c.laps) +
                                           " times, back at division 0."
                                     : " The work then stands at division " +
                                           std::to_string(o.position) + " of " + std::to_string(n) +
                                           ".";
    EXPECT_EQ(
        s.instruction.substr(s.instruction.size() - std::min(there.size(), s.instruction.size())),
        there);
  }
  EXPECT_EQ(std::count(visited.begin(), visited.end(), true), static_cast<long>(n));
  // k turns of the work, k*R of the crank: N' steps of k*R/N' turns, each
  // its whole turns and less than one more.
  if (c.two_plates) {
    EXPECT_EQ(all_turns, c.laps * c.ratio / n * n);
  }

  // The step sheet gives the same steps in the same order, each at the
  // division the work stands at, and says why they are in that order.
  if (!std::filesystem::exists("/usr/bin/pdftotext")) GTEST_SKIP() << "no poppler-utils";
  ProgramRun text = run_command(Command{.program = "/usr/bin/pdftotext",
                                        .args = {"-layout", run.directory + "/plan.pdf", "-"}});
  ASSERT_EQ(text.status, 0);
  const std::vector<SheetTextStep> sheet = steps_as_read(text.output);
  ASSERT_EQ(sheet.size(), n + 1);
  for (uint64_t d = 0; d <= n; ++d) {
    SCOPED_TRACE("sheet step " + std::to_string(d));
    EXPECT_EQ(sheet[d].division, oracle[d].position);
    EXPECT_EQ(sheet[d].angle, list.steps[d].angle);
    ASSERT_TRUE(sheet[d].turns);
    EXPECT_EQ(*sheet[d].turns, oracle[d].turns);
    EXPECT_EQ(sheet[d].holes, oracle[d].holes);
  }
  std::string words = text.output.substr(0, text.output.find('\f'));
  std::replace(words.begin(), words.end(), '\n', ' ');
  EXPECT_NE(words.find("not in division order: step d stands at division d*" +
                       std::to_string(c.laps) + " mod " + std::to_string(n)),
            std::string::npos)
      << words;
  EXPECT_NE(text.output.find("= division 0, full turn"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, AngleSteps,
    testing::Values(
        // 37.5 degrees: 48 divisions in 5 laps, 25/6 crank turns a step.
        AngleCase{"VernierOnBs",
                  {"plan", "--angle", "37d30m", "--head", "bs", "-d", "150", "--method", "vernier"},
                  48,
                  5,
                  40,
                  true},
        AngleCase{"PlateOnBs",
                  {"plan", "--angle", "37d30m", "--head", "bs", "-d", "150", "--method", "plate"},
                  48,
                  5,
                  40,
                  false},
        // 10.5 degrees on a 90:1 table: 240 in 7 laps, 21/8 turns a step.
        AngleCase{
            "VernierOnRotary90",
            {"plan", "--angle", "10d30m", "--head", "rotary90", "-d", "150", "--method", "vernier"},
            240,
            7,
            90,
            true},
        AngleCase{
            "PlateOnRotary90",
            {"plan", "--angle", "10d30m", "--head", "rotary90", "-d", "150", "--method", "plate"},
            240,
            7,
            90,
            false},
        // Within 10 seconds: the pairs stand off their places, and a step
        // is under one crank turn, 0 or 1 whole turns.
        AngleCase{"VernierWithinTolerance",
                  {"plan", "--angle", "4d1m55.2s", "--head", "bs", "-d", "150", "--method",
                   "vernier", "--tolerance", "10"},
                  625,
                  7,
                  40,
                  true}),
    [](const testing::TestParamInfo<AngleCase>& param_info) { return param_info.param.name; });

// A plan of nothing writes no step list, and says so.
TEST(StepList, NoPlanNoSteps) {
  ProgramRun run = run_plates({"plan", "127", "-d", "150", "--have", "none", "--steps", "s.txt"});
  // The plan, none, is shown; the output it cannot give is named and the
  // run fails, as for every output a plan cannot give.
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_NE(run.output.find("No plan"), std::string::npos) << run.output;
  EXPECT_EQ(run.errors,
            "vernier-plates plan: --steps s.txt: no plan fits, so there is no step list to "
            "write\nvernier-plates plan: nothing was written\n");
  EXPECT_TRUE(files_in(run.directory).empty());
}

}  // namespace
