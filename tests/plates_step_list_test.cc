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

#include "reference/step_sheet_text.h"
#include "tests/file_contents.h"
#include "tests/process_runner.h"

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
  std::getline(in, line);
  EXPECT_EQ(line, "Division\tAngle\tTurns\tFigure\tInstruction");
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
                    CircleCase{40, 40, {"plan", "40", "--ratio", "40", "-d", "150"}, 15},
                    // One plate of M holes, nothing owned.
                    CircleCase{
                        7, 40, {"plan", "7", "--ratio", "40", "-d", "150", "--have", "none"}, 7},
                    CircleCase{13, 1, {"plan", "13", "-d", "150", "--have", "none"}, 13}),
    [](const testing::TestParamInfo<CircleCase>& param_info) {
      return "N" + std::to_string(param_info.param.divisions) + "R" +
             std::to_string(param_info.param.ratio);
    });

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
