// The drilling program as a control runs it: vernier-plates writes the
// program and the drilling list in one run, the reference reader runs the
// program, and every hole it drills must be one of the list's, each once,
// from the safe height and back to it, in a tour round the circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "reference/gcode_reader.h"
#include "tests/file_contents.h"
#include "tests/plates_tables.h"
#include "tests/process_runner.h"

namespace fs = std::filesystem;

namespace {

struct ListHole {
  std::string plate, label;
  double angle, x, y;
};

// The drilling list read here on its own, by its columns.
std::vector<ListHole> read_list(const std::string& csv) {
  std::vector<ListHole> holes;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
    EXPECT_EQ(f.size(), 8u) << line;
    if (f.size() != 8) continue;
    holes.push_back({f[0], f[1], std::stod(f[2]), std::stod(f[6]), std::stod(f[7])});
  }
  return holes;
}

void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct ProgramCase {
  const char* name;
  const char* table;              // none for a plan, which writes its own
  std::vector<std::string> args;  // before --csv and --gcode
  bool inch;
  bool rotary;
  bool peck;
  bool spindle;
  double diameter, depth, retract, safe;  // in the run's unit
};

class DrillingProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(DrillingProgram, DrillsEveryHoleOfTheListOnceFromTheSafeHeight) {
  const ProgramCase c = GetParam();
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--csv", "drill.csv", "--gcode", "plates.nc"});
  ProgramRun run = run_plates(args, [&](const std::string& dir) {
    if (c.table != nullptr) put(fs::path(dir) / "VERNIER.OUT", plates_data(c.table));
  });
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("\nWrote plates.nc\n"), std::string::npos);
  const std::vector<ListHole> list = read_list(read_file(run.directory + "/drill.csv"));
  GcodeRun g;
  ASSERT_EQ(run_gcode(read_file(run.directory + "/plates.nc"), &g), std::nullopt);

  // Within 0.001 mm, or 0.001 degree on a rotary axis.
  const double tolerance = c.inch ? 0.001 / 25.4 : 0.001;
  // What the program's decimals can show: half of the last digit.
  const double near = c.inch ? 0.000005 : 0.00005;
  EXPECT_EQ(g.inch, c.inch);
  EXPECT_TRUE(g.first_move_only_z) << "the first move takes the tool up, and nothing else";
  ASSERT_TRUE(g.first_z);
  EXPECT_NEAR(*g.first_z, c.safe, near);
  ASSERT_FALSE(g.path.empty());
  EXPECT_NEAR(g.path.back().z, c.safe, near) << "the program ends at the safe height";
  for (size_t i = 1; i < g.path.size(); ++i) {
    const ToolPosition &p = g.path[i - 1], &q = g.path[i];
    if (p.x != q.x || p.y != q.y || p.a != q.a) {
      EXPECT_GE(p.z, c.safe - near) << "a move across the plate below the safe height, move " << i;
      EXPECT_GE(q.z, c.safe - near) << "move " << i;
    }
  }
  EXPECT_EQ(g.stops, 1u) << "one stop, between the two plates";
  EXPECT_GE(g.messages.size(), 2u);

  ASSERT_EQ(g.holes.size(), list.size());
  std::vector<bool> drilled(list.size());
  for (const DrilledHole& h : g.holes) {
    EXPECT_NEAR(h.bottom, -c.depth, near);
    EXPECT_NEAR(h.r, c.retract, near);
    EXPECT_NEAR(h.start_z, c.safe, near);
    EXPECT_EQ(h.peck, c.peck);
    EXPECT_EQ(h.spindle_on, c.spindle);
    const std::string plate = h.program == 0 ? "letter" : "number";
    size_t found = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].plate != plate) continue;
      const bool here = c.rotary ? std::fabs(list[i].angle - h.a) <= 0.001
                                 : std::hypot(list[i].x - h.x, list[i].y - h.y) <= tolerance;
      if (here) {
        EXPECT_EQ(found, list.size()) << "two holes of the list at one place";
        found = i;
      }
    }
    ASSERT_LT(found, list.size()) << plate << " hole at " << h.x << ", " << h.y << ", A" << h.a;
    EXPECT_FALSE(drilled[found]) << "hole " << list[found].label << " drilled twice";
    drilled[found] = true;
    // The comment names the hole, as the list does.
    EXPECT_NE(h.comment.find(plate + " " + list[found].label + ","), std::string::npos)
        << h.comment;
    if (c.rotary) {
      EXPECT_NEAR(h.x, 0, near);
      EXPECT_NEAR(h.y, c.diameter / 2, tolerance) << "the spindle over the pitch circle";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DrillingProgram,
    testing::Values(
        ProgramCase{"n360", "n360.OUT", {"-d", "80"}, false, false, false, true, 80, 6, 1, 5},
        ProgramCase{
            "n360_inch",
            "n360.OUT",
            {"--inch", "-d", "3.5", "--depth", "0.25", "--safe-height", "0.5", "--retract", "0.05"},
            true,
            false,
            false,
            true,
            3.5,
            0.25,
            0.05,
            0.5},
        ProgramCase{"n851_peck",
                    "n851.OUT",
                    {"-d", "500", "--drill", "2", "--peck", "1.5", "--depth", "8"},
                    false,
                    false,
                    true,
                    true,
                    500,
                    8,
                    1,
                    5},
        ProgramCase{"n2403",
                    "n2403.OUT",
                    {"-d", "250", "--drill", "0.5", "--spindle", "0"},
                    false,
                    false,
                    false,
                    false,
                    250,
                    6,
                    1,
                    5},
        ProgramCase{"n6_rotary",
                    "n6.OUT",
                    {"-d", "40", "--rotary", "--retract", "0"},
                    false,
                    true,
                    false,
                    true,
                    40,
                    6,
                    0,
                    5},
        // The workshop planner's plates for a dividing head.
        ProgramCase{"plan_127_on_a_40_to_1_head",
                    nullptr,
                    {"plan", "127", "--ratio", "40", "-d", "150", "--tolerance", "10"},
                    false,
                    false,
                    false,
                    true,
                    150,
                    6,
                    1,
                    5},
        ProgramCase{"n360_rotary_inch",
                    "n360.OUT",
                    {"--inch", "-d", "3.5", "--rotary", "--peck", "0.05", "--depth", "0.2"},
                    true,
                    true,
                    true,
                    true,
                    3.5,
                    0.2,
                    1 / 25.4,
                    5 / 25.4}),
    [](const testing::TestParamInfo<ProgramCase>& param_info) { return param_info.param.name; });

// Where a hole lies on its plate, in degrees clockwise from +Y.
double bearing(double x, double y) {
  double degrees = std::atan2(x, y) * 180 / std::numbers::pi;
  return degrees < 0 ? degrees + 360 : degrees;
}

// On a mill the tour starts at the hole nearest the spindle and goes round
// the circle from hole to neighbouring hole, one way; on a rotary axis the
// holes come in ascending angle, so that the axis turns one way only.
TEST(DrillingProgram, GoesRoundTheCircleFromTheNearestHole) {
  for (bool rotary : {false, true}) {
    for (const char* table : {"n360.OUT", "n851.OUT", "n360_19_20.OUT"}) {
      // A fine drill, for the crowded plates of 851.
      std::vector<std::string> args = {"-d", "100", "--drill", "0.5", "--gcode", "plates.nc"};
      if (rotary) args.push_back("--rotary");
      ProgramRun run = run_plates(args, [&](const std::string& dir) {
        put(fs::path(dir) / "VERNIER.OUT", plates_data(table));
      });
      ASSERT_EQ(run.status, 0) << run.errors;
      GcodeRun g;
      ASSERT_EQ(run_gcode(read_file(run.directory + "/plates.nc"), &g), std::nullopt);
      double x = 0, y = 0;  // the spindle starts over the centre
      for (size_t program = 0; program < 2; ++program) {
        std::vector<double> angles;  // in the order drilled
        std::vector<const DrilledHole*> holes;
        for (const DrilledHole& h : g.holes) {
          if (h.program != program) continue;
          holes.push_back(&h);
          angles.push_back(rotary ? h.a : bearing(h.x, h.y));
        }
        ASSERT_FALSE(holes.empty());
        std::vector<double> sorted = angles;
        std::sort(sorted.begin(), sorted.end());
        if (rotary) {
          EXPECT_EQ(angles, sorted) << table << " program " << program;
          continue;
        }
        // The nearest hole first.
        const double first = std::hypot(holes[0]->x - x, holes[0]->y - y);
        for (const DrilledHole* h : holes) {
          // Within what the program's 4 decimals can tell apart.
          EXPECT_LE(first, std::hypot(h->x - x, h->y - y) + 1e-3) << table << " " << program;
        }
        // Then each to the next round the circle, one way or the other.
        const size_t n = sorted.size();
        const size_t start = static_cast<size_t>(
            std::find(sorted.begin(), sorted.end(), angles[0]) - sorted.begin());
        const bool clockwise = n < 2 || angles[1] == sorted[(start + 1) % n];
        for (size_t i = 0; i < n; ++i) {
          const double expected = sorted[clockwise ? (start + i) % n : (start + n - i) % n];
          EXPECT_EQ(angles[i], expected) << table << " program " << program << " hole " << i;
        }
        x = holes.back()->x;
        y = holes.back()->y;
      }
    }
  }
}

// Options that make no sense: one message naming the option, status 2, and
// nothing written.
TEST(DrillingProgram, RefusesOptionsThatMakeNoSense) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--gcode", "plates.nc", "--depth", "0"},
           {"--gcode", "plates.nc", "--depth", "-3"},
           {"--gcode", "plates.nc", "--depth", "nan"},
           {"--gcode", "plates.nc", "--depth", "101"},
           {"--gcode", "plates.nc", "--depth", "deep"},
           {"--gcode", "plates.nc", "--peck", "0"},
           {"--gcode", "plates.nc", "--peck", "7"},
           {"--gcode", "plates.nc", "--depth", "2", "--peck", "2.5"},
           {"--gcode", "plates.nc", "--feed", "0"},
           {"--gcode", "plates.nc", "--feed", "inf"},
           {"--gcode", "plates.nc", "--safe-height", "0"},
           {"--gcode", "plates.nc", "--safe-height", "0.5"},
           {"--gcode", "plates.nc", "--retract", "-1"},
           {"--gcode", "plates.nc", "--retract", "6"},
           {"--gcode", "plates.nc", "--inch", "--depth", "5"},
           {"--gcode", "plates.nc", "--spindle", "1.5"},
           {"--gcode", "plates.nc", "--spindle", "-1"},
           {"--gcode", "plates.nc", "--spindle", "1e6"},
           {"--rotary"},
           {"--depth", "3"},
           {"--peck", "1"},
           {"--gcode", "plates.nc", "--csv", "plates.nc"},
           {"--gcode", ""},
           {"--gcode", "--depth", "3"},
       }) {
    // 3 mm, or 3 inches with --inch.
    std::vector<std::string> full = {"-d", "3"};
    full.insert(full.end(), args.begin(), args.end());
    ProgramRun run = run_plates(full, [](const std::string& dir) {
      put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
    });
    std::string what;
    for (const std::string& a : args) what += a + " ";
    EXPECT_EQ(run.status, 2) << what;
    EXPECT_EQ(run.output, "") << what;
    EXPECT_EQ(run.errors.rfind("vernier-plates: ", 0), 0u) << what << run.errors;
    bool named = false;  // the message names an option of the case
    for (const std::string& a : args) {
      if (a.rfind("--", 0) == 0 && run.errors.find(a) != std::string::npos) named = true;
    }
    EXPECT_TRUE(named) << what << run.errors;
    EXPECT_EQ(files_in(run.directory), (std::vector<std::string>{"VERNIER.OUT"})) << what;
  }
}

}  // namespace
