// The steps of every method done as written: vernier-plates plan --steps
// run for real, its step list and its steps' JSON read back, and every step
// done by reference/step_doer.h at a dividing head kept in exact fractions,
// which knows nothing of the planner. The work must stand at each step's
// division within the plan's stated error, every hole named must be where
// the pin or the stop is, and the last step must be back at division 0.
// Where the plan is a pair of plates, the table command's own check of the
// table the plan wrote must agree with the doer.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reference/step_doer.h"
#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"

using reference::do_steps;
using reference::DoerGear;
using reference::DoneSteps;
using reference::read_steps_json;
using reference::read_steps_text;
using reference::StepsToDo;

namespace {

struct DoneCase {
  std::string name;
  std::vector<std::string> args;  // after "plan"
  std::string method;             // the method the steps are of
};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.begin(), "plan");
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// What the plan states: its largest error, in hundredths of a second of arc
// (the JSON's is rounded up to them), and a differential plan's gears, which
// its step list does not name.
struct Stated {
  uint64_t error_centiarcsec = 0;
  std::vector<DoerGear> gears;
};

Stated stated_of(const std::string& json_text) {
  const nlohmann::json plan = nlohmann::json::parse(json_text);
  Stated s;
  s.error_centiarcsec =
      static_cast<uint64_t>(plan.at("max_error_arcsec").get<double>() * 100 + 0.5);
  if (plan.contains("gears")) {
    for (const nlohmann::json& g : plan.at("gears")) {
      s.gears.push_back({g.at(0).get<uint64_t>(), g.at(1).get<uint64_t>()});
    }
  }
  return s;
}

void PrintTo(const DoneCase& c, std::ostream* out) {
  *out << c.name;
}

// The steps' JSON held to its published schema by a real validator.
void expect_schema_holds(const std::string& path) {
  const std::string python = "/usr/bin/python3";
  if (run_command({.program = python, .args = {"-c", "import jsonschema"}}).status != 0) {
    ADD_FAILURE() << "no python3-jsonschema (tools/install-deps.sh installs it)";
    return;
  }
  ProgramRun check = run_command(
      {.program = python,
       .args = {"-c",
                "import json, sys, jsonschema\n"
                "jsonschema.validate(json.load(open(sys.argv[1])), json.load(open(sys.argv[2])))",
                path, STEPS_SCHEMA_FILE}});
  EXPECT_EQ(check.status, 0) << check.errors;
}

class StepsDone : public testing::TestWithParam<DoneCase> {};

// The step list and the JSON of one plan, each done on its own: both land.
TEST_P(StepsDone, EveryStepLandsOnItsDivision) {
  const DoneCase c = GetParam();
  ProgramRun text_run = run_plates(with(c.args, {"--json", "--steps", "steps.txt"}));
  ASSERT_EQ(text_run.status, 0) << text_run.errors;
  const Stated stated = stated_of(text_run.output);
  std::string error;
  const std::optional<StepsToDo> listed =
      read_steps_text(read_file(text_run.directory + "/steps.txt"), stated.gears, &error);
  ASSERT_TRUE(listed) << error;
  EXPECT_EQ(listed->method, c.method);
  const DoneSteps by_text = do_steps(*listed, stated.error_centiarcsec);
  EXPECT_EQ(by_text.fault, "") << "the step list";
  EXPECT_EQ(by_text.steps, (listed->count != 0 ? listed->count : listed->divisions) + 1);

  ProgramRun json_run = run_plates(with(c.args, {"--no-table", "--steps", "steps.json"}));
  ASSERT_EQ(json_run.status, 0) << json_run.errors;
  const std::optional<StepsToDo> data =
      read_steps_json(read_file(json_run.directory + "/steps.json"), &error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->method, c.method);
  EXPECT_EQ(data->divisions, listed->divisions);
  EXPECT_EQ(data->ratio, listed->ratio);
  EXPECT_EQ(data->laps, listed->laps);
  EXPECT_EQ(data->count, listed->count);
  expect_schema_holds(json_run.directory + "/steps.json");
  const DoneSteps by_data = do_steps(*data, stated.error_centiarcsec);
  EXPECT_EQ(by_data.fault, "") << "the steps' JSON";
  // The same steps, move for move and word for word.
  ASSERT_EQ(data->steps.size(), listed->steps.size());
  for (size_t i = 0; i < data->steps.size(); ++i) {
    EXPECT_EQ(data->steps[i].words, listed->steps[i].words) << i;
    EXPECT_EQ(data->steps[i].division, listed->steps[i].division) << i;
  }
}

// The steps' JSON is made as it is written: one that cannot be written
// whole leaves the old file as it was, and nothing beside it.
TEST(StepsJson, AFileTooLargeToWriteKeepsTheOldOne) {
  ProgramRun folder = run_plates({"--version"});  // only for its folder
  const std::string old = "{\"old\": true}\n";
  std::ofstream(folder.directory + "/steps.json", std::ios::binary) << old;
  ProgramRun run = run_command({.program = PLATES_BINARY,
                                .args = {"plan", "2000", "--ratio", "40", "-d", "150", "--no-table",
                                         "--steps", "steps.json"},
                                .directory = folder.directory,
                                .limits = {{RLIMIT_FSIZE, 1 << 16}}});
  EXPECT_EQ(run.signal, 0) << "ended by signal " << run.signal;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "vernier-plates plan: cannot write steps.json: File too large\n");
  EXPECT_EQ(read_file(folder.directory + "/steps.json"), old);
  EXPECT_EQ(files_in(folder.directory), std::vector<std::string>{"steps.json"});
}

// Drilled plans for the first K steps only, which drill only the holes
// those steps use.
const DoneCase COUNT_CASES[] = {
    {"Count6Plate127BsD150",
     {"127", "--head", "bs", "-d", "150", "--method", "plate", "--count", "6"},
     "single-plate"},
    {"Count5TwoPlates127BsD300",
     {"127", "--head", "bs", "-d", "300", "--method", "vernier", "--count", "5"},
     "two-plate"},
    {"Count9TwoPlates127R40Within10",
     {"127", "--ratio", "40", "-d", "150", "--tolerance", "10", "--method", "vernier", "--count",
      "9"},
     "two-plate"},
    {"Count5AnglePlate2d10mBs",
     {"--head", "bs", "--angle", "2d10m", "-d", "300", "--method", "plate", "--count", "5"},
     "single-plate"},
    {"Count6AngleTwoPlates2d10mBs",
     {"--head", "bs", "--angle", "2d10m", "-d", "150", "--method", "vernier", "--count", "6"},
     "two-plate"},
    // No pair of plates can be drilled on 30 mm for a whole turn of 211;
    // one serves the first 4 steps.
    {"Count4TwoPlates211BsD30",
     {"211", "--head", "bs", "-d", "30", "--method", "vernier", "--count", "4"},
     "two-plate"},
    // Nor within 30 seconds; one pair is within them for the first 4 steps,
    // each step's pair the nearest, not in line.
    {"Count4WithinTwoPlates211BsD30",
     {"211", "--head", "bs", "-d", "30", "--tolerance", "30", "--method", "vernier", "--count",
      "4"},
     "two-plate"},
};

// Every method, on several heads and ratios, exact and within a tolerance,
// N divisions and the steps of an angle.
const DoneCase CASES[] = {
    // Simple indexing on an owned circle; whole turns and holes; whole turns alone.
    {"Simple360R40", {"360", "--ratio", "40", "-d", "150"}, "standard-circle"},
    {"Simple9R40", {"9", "--ratio", "40", "-d", "150"}, "standard-circle"},
    {"WholeTurn40R40", {"40", "--ratio", "40", "-d", "150"}, "whole-turns"},
    {"SimpleHeadBs", {"52", "--head", "bs"}, "standard-circle"},
    // One plate drilled all round, on a head and on the spindle.
    {"OnePlate7R40", {"7", "--ratio", "40", "-d", "150", "--have", "none"}, "single-plate"},
    {"OnePlate13Spindle", {"13", "-d", "150", "--have", "none"}, "single-plate"},
    {"OnePlate61HeadBs", {"61", "--head", "bs", "-d", "150", "--method", "plate"}, "single-plate"},
    {"OnePlateAngle2d10mBs",
     {"--head", "bs", "--angle", "2d10m", "-d", "150", "--method", "plate"},
     "single-plate"},
    // Two plates: on the spindle, on heads of 40 and 72, exact and within.
    {"TwoPlates360Spindle", {"360", "-d", "150"}, "two-plate"},
    {"TwoPlates77HeadBs", {"77", "--head", "bs", "-d", "200", "--method", "vernier"}, "two-plate"},
    {"TwoPlates127R40Within10",
     {"127", "--ratio", "40", "-d", "150", "--tolerance", "10"},
     "two-plate"},
    {"TwoPlates83R72Within10",
     {"83", "--ratio", "72", "-d", "150", "--tolerance", "10"},
     "two-plate"},
    {"TwoPlates91R40", {"91", "--ratio", "40", "-d", "200", "--have", "none"}, "two-plate"},
    // Differential, the plate turning against the crank and with it, by a
    // simple train and a compound one, on two heads.
    {"Differential127Bs", {"127", "--head", "bs", "--method", "differential"}, "differential"},
    {"Differential69Bs", {"69", "--head", "bs", "--method", "differential"}, "differential"},
    {"DifferentialAngle1d10mBs",
     {"--head", "bs", "--angle", "1d10m", "--method", "differential"},
     "differential"},
    {"Differential119Cincinnati",
     {"119", "--head", "cincinnati", "--gears", "24,24,28,32,40,44,48,56,64,72,86,100", "--method",
      "differential"},
     "differential"},
    // Compound, the plate back and with the crank.
    {"Compound69Bs", {"69", "--head", "bs", "--method", "compound"}, "compound"},
    {"Compound87Cincinnati", {"87", "--head", "cincinnati", "--method", "compound"}, "compound"},
    {"CompoundAngle37d30mBs",
     {"--head", "bs", "--angle", "37d30m", "--method", "compound"},
     "compound"},
    // The steps of an angle, in laps.
    {"AngleSimple7d20mBs", {"--head", "bs", "--angle", "7d20m"}, "standard-circle"},
    {"AngleTwoPlates37d30mBs",
     {"--head", "bs", "--angle", "37d30m", "-d", "150", "--method", "vernier"},
     "two-plate"},
    {"AngleTwoPlates13d20mCincinnatiWithin5",
     {"--head", "cincinnati", "--angle", "13d20m", "-d", "150", "--tolerance", "5", "--method",
      "vernier"},
     "two-plate"},
    // Whole crank turns alone, on a head of 90.
    {"WholeTurns6Rotary90", {"6", "--head", "rotary90"}, "whole-turns"},
    // The crank's dial: the rotary table's own, a dial given to bs with and
    // without a vernier, for divisions and an angle, and within a tolerance.
    {"Dial7Rotary90", {"7", "--head", "rotary90"}, "dial"},
    {"Dial61Rotary90", {"61", "--head", "rotary90"}, "dial"},
    {"Dial383Rotary90Within5", {"383", "--head", "rotary90", "--tolerance", "5"}, "dial"},
    {"Dial127BsDial100", {"127", "--head", "bs", "--dial", "100", "--method", "dial"}, "dial"},
    {"DialAngle37d40mBs",
     {"--head", "bs", "--angle", "37d40m", "--dial", "100/10", "--method", "dial"},
     "dial"},
    {"DialAngle7d20m15sRotary90", {"--head", "rotary90", "--angle", "7d20m15s"}, "dial"},
    // Differential indexing in laps, for divisions and an angle.
    {"DifferentialLaps383Bs", {"383", "--head", "bs"}, "differential"},
    {"DifferentialLaps401Cincinnati",
     {"401", "--head", "cincinnati", "--gears", "24,24,28,32,40,44,48,56,64,72,86,100", "--method",
      "differential"},
     "differential"},
    {"DifferentialAngle0d28mBs", {"--head", "bs", "--angle", "0d28m"}, "differential"},
    // The first K steps only: of an angle, of compound indexing that serves
    // them but not a whole turn, and of the dial.
    {"Count5Angle37d30mBs", {"--head", "bs", "--angle", "37.5", "--count", "5"}, "standard-circle"},
    {"Count10Compound127BsWithin5",
     {"127", "--head", "bs", "--method", "compound", "--tolerance", "5", "--count", "10"},
     "compound"},
    {"Count4Dial61Rotary90", {"61", "--head", "rotary90", "--count", "4"}, "dial"},
    // The drilled plates for the first K steps only: one plate that could
    // not be drilled all round, two plates exact and within a tolerance,
    // one and two plates for the steps of an angle in laps, and two plates
    // exact and within a tolerance for the steps alone.
    COUNT_CASES[0],
    COUNT_CASES[1],
    COUNT_CASES[2],
    COUNT_CASES[3],
    COUNT_CASES[4],
    COUNT_CASES[5],
    COUNT_CASES[6],
};

// Every pair of plates of the sample: the table command's check of the
// plan's table and the doer of its steps agree, both taking it or both
// refusing it.
void expect_table_check_agrees(const DoneCase& c) {
  ProgramRun run = run_plates(with(c.args, {"--json", "--steps", "steps.txt", "--table", "T.OUT"}));
  ASSERT_EQ(run.status, 0) << run.errors;
  std::string error;
  const std::optional<StepsToDo> listed =
      read_steps_text(read_file(run.directory + "/steps.txt"), {}, &error);
  ASSERT_TRUE(listed) << error;
  const DoneSteps done = do_steps(*listed, stated_of(run.output).error_centiarcsec);
  // The table command reads the table for the plan's pitch circle.
  std::string diameter = "150";
  for (size_t i = 0; i + 1 < c.args.size(); ++i) {
    if (c.args[i] == "-d") diameter = c.args[i + 1];
  }
  ProgramRun check = run_command(
      {.program = PLATES_BINARY, .args = {"T.OUT", "-d", diameter}, .directory = run.directory});
  // It took the table, or refused it as damaged; nothing else.
  ASSERT_TRUE(check.status == 0 ||
              (check.status == 2 && check.errors.find("T.OUT") != std::string::npos))
      << check.status << " " << check.errors;
  EXPECT_EQ(check.status == 0, done.fault.empty())
      << "the table command: status " << check.status << " " << check.errors
      << "\nthe doer: " << done.fault;
}

TEST(StepsTable, TheTableCheckAgreesWithTheDoerOnEveryTable) {
  size_t tables = 0;
  for (const DoneCase& c : CASES) {
    // A plan for the first K steps has no table (--table is refused).
    if (c.method != "two-plate" || c.name.rfind("Count", 0) == 0) continue;
    SCOPED_TRACE(c.name);
    expect_table_check_agrees(c);
    ++tables;
  }
  EXPECT_GE(tables, 6u);
}

// The holes of a drilling list (CSV): "letter A", "number 1", "index 1"
// (one plate, named as the steps name its holes: "number 1").
std::vector<std::string> drilled_holes(const std::string& csv) {
  std::vector<std::string> holes;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    const size_t comma = line.find(',');
    const size_t second = line.find(',', comma + 1);
    std::string plate = line.substr(0, comma);
    if (plate == "index") plate = "number";
    holes.push_back(plate + " " + line.substr(comma + 1, second - comma - 1));
  }
  std::sort(holes.begin(), holes.end());
  return holes;
}

// The holes the steps name: every pair's two, and the hole every crank
// move ends in; the start hole (hole 1) of one plate.
std::vector<std::string> named_holes(const StepsToDo& steps) {
  std::set<std::string> holes;
  if (steps.method == "single-plate") holes.insert("number 1");
  for (const reference::DoerStep& step : steps.steps) {
    for (const reference::DoerMove& move : step.moves) {
      if (move.kind == reference::DoerMove::PAIR) {
        holes.insert("letter " + move.letter);
        holes.insert("number " + std::to_string(move.number));
      } else if (move.kind == reference::DoerMove::CRANK && move.to_hole) {
        holes.insert("number " + std::to_string(*move.to_hole));
      }
    }
  }
  return {holes.begin(), holes.end()};
}

// A drilled plan for the first K steps drills every hole those steps name
// and no other: the drilling list, the plan's count and its hole lists
// agree with the steps.
TEST(CountDrilling, TheDrillingListHoldsTheHolesTheStepsNameAndNoOther) {
  for (const DoneCase& c : COUNT_CASES) {
    SCOPED_TRACE(c.name);
    ProgramRun run =
        run_plates(with(c.args, {"--json", "--steps", "steps.json", "--csv", "h.csv"}));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string error;
    const std::optional<StepsToDo> steps =
        read_steps_json(read_file(run.directory + "/steps.json"), &error);
    ASSERT_TRUE(steps) << error;
    EXPECT_NE(steps->count, 0u);
    EXPECT_EQ(steps->steps.size(), steps->count + 1);
    const std::vector<std::string> named = named_holes(*steps);
    const std::vector<std::string> drilled = drilled_holes(read_file(run.directory + "/h.csv"));
    EXPECT_EQ(drilled, named);
    const nlohmann::json plan = nlohmann::json::parse(run.output);
    EXPECT_EQ(plan.at("holes_to_drill").get<uint64_t>(), drilled.size());
    EXPECT_FALSE(plan.at("whole_turn").get<bool>());
    EXPECT_TRUE(plan.at("table").is_null());
    // Fewer than the whole turn needs: the plan's point.
    EXPECT_LT(drilled.size(), steps->divisions);
  }
}

INSTANTIATE_TEST_SUITE_P(Plans, StepsDone, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<DoneCase>& param_info) {
                           return param_info.param.name;
                         });

}  // namespace
