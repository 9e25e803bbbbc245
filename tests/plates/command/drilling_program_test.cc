// The drilling program as a control runs it: vernier-plates writes the
// program and the drilling list in one run, LinuxCNC's interpreter (rs274)
// runs the program, and every hole it drills must be one of the list's, each
// once, from the safe height and back to it, in a tour round the circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "reference/gcode_reader.h"
#include "tests/support/file_contents.h"
#include "tests/support/plates_tables.h"
#include "tests/support/process_runner.h"
#include "tests/support/rs274_run.h"

using reference::DrilledHole;
using reference::GcodeRun;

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
  bool inch = false;
  bool rotary = false;
  bool peck = false;
  bool spindle = true;
  double diameter = 80, depth = 6, retract = 1, safe = 5;  // in the run's unit
  double change = 50;                                      // the change height
  double feed = 100;                                       // per minute, in the run's unit
  char axis = 'C';                                         // the rotary axis
  bool clockwise = false;                                  // its positive direction
  size_t programs = 2;                                     // plates
};

// The rotary axis's position in a canonical move.
double axis_value(char axis, double a, double b, double c) {
  return axis == 'A' ? a : axis == 'B' ? b : c;
}

// The rotary axis's position a stop's message names: "... at C0, ...".
std::optional<double> named_position(const std::string& message, char axis) {
  const std::string at = std::string("under the spindle at ") + axis;
  const size_t found = message.find(at);
  if (found == std::string::npos) return std::nullopt;
  return std::stod(message.substr(found + at.size()));
}

// At every stop for the operator the spindle is stopped, the tool up at the
// change height and a rotary axis where the message says; no feed runs
// but with the spindle started since the last stop and given a dwell to
// come up to speed, or started by the operator, told so at the stop.
void expect_safe_for_the_operator(const ProgramCase& c, const CanonRun& canon, double near) {
  CanonEvent at{};
  bool turning = false, spun_up = false, stopped = false;
  std::string message;
  size_t stop = 0;
  for (const CanonEvent& e : canon.events) {
    switch (e.kind) {
      case CanonKind::TRAVERSE:
      case CanonKind::FEED:
        if (e.kind == CanonKind::FEED && c.spindle) {
          EXPECT_TRUE(turning && spun_up) << "a feed without the spindle up to speed, at z " << e.z;
        }
        if (e.kind == CanonKind::FEED && !c.spindle) {
          EXPECT_TRUE(stopped) << "a feed before the operator was told to start the spindle";
        }
        at = e;
        break;
      case CanonKind::SPINDLE_START:
        turning = true, spun_up = false;
        break;
      case CanonKind::SPINDLE_STOP:
        turning = false, spun_up = false;
        break;
      case CanonKind::DWELL:
        if (turning && e.value >= 1) spun_up = true;
        break;
      case CanonKind::MESSAGE:
        message = e.text;
        break;
      case CanonKind::PROGRAM_STOP: {
        ++stop;
        stopped = true;
        EXPECT_FALSE(turning) << "the spindle turns at stop " << stop;
        EXPECT_NEAR(at.z, c.change, near) << "the tool at stop " << stop;
        if (c.rotary) {
          const double turned = axis_value(c.axis, at.a, at.b, at.c);
          const std::optional<double> named = named_position(message, c.axis);
          // The first stop, for the spindle by hand, names no place: the
          // plate was clamped at the axis's 0.
          EXPECT_NEAR(turned, named.value_or(0), near) << "stop " << stop << ": " << message;
          if (stop > (c.spindle ? 0u : 1u)) {
            EXPECT_TRUE(named.has_value()) << message;
          }
        }
        break;
      }
      default:
        break;
    }
  }
}

class DrillingProgram : public testing::TestWithParam<ProgramCase> {};

// The program as LinuxCNC's interpreter runs it: it must accept it, drill the
// holes of the drilling list each once to full depth, at the feed asked for,
// with the spindle running unless the operator runs it, and never move
// sideways below the safe height (and so never below the R plane).
TEST_P(DrillingProgram, DrillsEveryHoleOfTheListOnceFromTheSafeHeight) {
  ASSERT_TRUE(have_rs274()) << "rs274 is missing: tools/install-deps.sh installs linuxcnc-uspace";
  const ProgramCase c = GetParam();
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--csv", "drill.csv", "--gcode", "plates.nc"});
  ProgramRun run = run_plates(args, [&](const std::string& dir) {
    if (c.table != nullptr) put(fs::path(dir) / "VERNIER.OUT", plates_data(c.table));
  });
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("\nWrote plates.nc\n"), std::string::npos);
  const std::vector<ListHole> list = read_list(read_file(run.directory + "/drill.csv"));
  const std::string program = read_file(run.directory + "/plates.nc");
  CanonRun canon;
  ASSERT_EQ(run_rs274(program, &canon), std::nullopt);
  // The home-made reader, a control's reading spelled out, agrees that it
  // is a drilling program of the dialect.
  GcodeRun g;
  ASSERT_EQ(run_gcode(program, &g), std::nullopt);
  EXPECT_TRUE(g.first_move_only_z) << "the first move takes the tool up, and nothing else";

  // rs274 prints 4 decimals, in the program's unit: half its last digit.
  const double near = 0.00006;
  EXPECT_EQ(canon.inch, c.inch);
  std::vector<CanonEvent> moves;
  for (const CanonEvent& e : canon.events) {
    if (e.kind == CanonKind::TRAVERSE || e.kind == CanonKind::FEED) moves.push_back(e);
  }
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves[0].kind, CanonKind::TRAVERSE);
  EXPECT_EQ(moves[0].x, 0);
  EXPECT_EQ(moves[0].y, 0);
  EXPECT_NEAR(moves[0].z, c.change, near)
      << "the first move takes the tool up to the change height";
  EXPECT_NEAR(moves.back().z, c.change, near) << "the program ends at the change height";
  CanonEvent at{};  // rs274 starts at 0 on every axis
  for (size_t i = 0; i < moves.size(); ++i) {
    const CanonEvent& to = moves[i];
    if (at.x != to.x || at.y != to.y || at.a != to.a || at.b != to.b || at.c != to.c) {
      EXPECT_GE(at.z, c.safe - near) << "a move sideways below the safe height, move " << i;
      EXPECT_GE(to.z, c.safe - near) << "move " << i;
      EXPECT_EQ(to.kind, CanonKind::TRAVERSE) << "move " << i;
    }
    if (to.kind == CanonKind::FEED) {
      EXPECT_LE(at.z, c.retract + near) << "a feed that begins above the R plane, move " << i;
      EXPECT_GE(to.z, -c.depth - near) << "below the depth of the holes, move " << i;
    }
    at = to;
  }

  // Stops: one for each plate after the first; with the spindle run by
  // hand, one more at the start to start it, and each says so.
  size_t stops = 0;
  std::vector<std::string> messages;
  std::string last_message;
  for (const CanonEvent& e : canon.events) {
    if (e.kind == CanonKind::MESSAGE) messages.push_back(e.text), last_message = e.text;
    if (e.kind != CanonKind::PROGRAM_STOP) continue;
    if (!c.spindle) {
      const char* expected = stops == 0 ? "Start the spindle" : "Stop the spindle";
      EXPECT_NE(last_message.find(expected), std::string::npos) << last_message;
      if (stops > 0) {
        EXPECT_NE(last_message.find("start the spindle"), std::string::npos) << last_message;
      }
    }
    ++stops;
  }
  EXPECT_EQ(stops, c.programs - 1 + (c.spindle ? 0 : 1));
  expect_safe_for_the_operator(c, canon, near);
  EXPECT_GE(messages.size(), c.programs);
  if (!c.spindle) {
    EXPECT_NE(messages.back().find("Stop the spindle"), std::string::npos) << messages.back();
  }
  for (const CanonEvent& e : canon.events) {
    if (!c.spindle) {
      EXPECT_NE(e.kind, CanonKind::SPINDLE_START) << "the operator runs the spindle";
    }
  }

  const std::vector<CanonHole> holes = holes_to_depth(canon, c.depth, near);
  ASSERT_EQ(holes.size(), list.size());
  std::vector<bool> drilled(list.size());
  for (const CanonHole& h : holes) {
    EXPECT_NEAR(h.feed, c.feed, c.feed / 2000) << "the feed as asked, to 0.05 %";
    EXPECT_EQ(h.spindle_on, c.spindle);
    const std::string plate = c.programs == 1                    ? "index"
                              : h.stops == (c.spindle ? 0u : 1u) ? "letter"
                                                                 : "number";
    const double turned = axis_value(c.axis, h.a, h.b, h.c);
    const double angle = c.clockwise ? -turned : turned;
    size_t found = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].plate != plate) continue;
      const bool here = c.rotary ? std::fabs(list[i].angle - angle) <= 0.0001
                                 : std::hypot(list[i].x - h.x, list[i].y - h.y) <= 0.0001;
      if (here) {
        EXPECT_EQ(found, list.size()) << "two holes of the list at one place";
        found = i;
      }
    }
    ASSERT_LT(found, list.size()) << plate << " hole at " << h.x << ", " << h.y << ", " << c.axis
                                  << turned;
    EXPECT_FALSE(drilled[found]) << "hole " << list[found].label << " drilled twice";
    drilled[found] = true;
    // The comment names the hole, as the list does.
    EXPECT_NE(h.comment.find(plate + " " + list[found].label + ","), std::string::npos)
        << h.comment;
    if (c.rotary) {
      EXPECT_NEAR(h.x, 0, near);
      EXPECT_NEAR(h.y, c.diameter / 2, near) << "the spindle over the pitch circle";
      for (char other : {'A', 'B', 'C'}) {
        if (other != c.axis) {
          EXPECT_EQ(axis_value(other, h.a, h.b, h.c), 0) << other;
        }
      }
    }
  }
  if (c.rotary) {
    const std::string axis(1, c.axis);
    EXPECT_NE(program.find("(Rotary axis " + axis + " parallel to the spindle"), std::string::npos)
        << "the header says which axis the program assumes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DrillingProgram,
    testing::Values(
        ProgramCase{.name = "n360", .table = "n360.OUT", .args = {"-d", "80"}},
        // The default feed of 100 mm/min, in inches to enough decimals.
        ProgramCase{.name = "n360_inch",
                    .table = "n360.OUT",
                    .args = {"--inch", "-d", "3.5", "--depth", "0.25", "--safe-height", "0.5",
                             "--retract", "0.05"},
                    .inch = true,
                    .diameter = 3.5,
                    .depth = 0.25,
                    .retract = 0.05,
                    .safe = 0.5,
                    .change = 50 / 25.4,
                    .feed = 100 / 25.4},
        ProgramCase{.name = "n851_peck",
                    .table = "n851.OUT",
                    .args = {"-d", "500", "--drill", "2", "--peck", "1.5", "--depth", "8", "--feed",
                             "62.5"},
                    .peck = true,
                    .diameter = 500,
                    .depth = 8,
                    .feed = 62.5},
        ProgramCase{.name = "n2403_spindle_by_hand",
                    .table = "n2403.OUT",
                    .args = {"-d", "250", "--drill", "0.5", "--spindle", "0"},
                    .spindle = false,
                    .diameter = 250},
        ProgramCase{.name = "n6_rotary",
                    .table = "n6.OUT",
                    .args = {"-d", "40", "--rotary", "--retract", "0.0001", "--change-height", "5"},
                    .rotary = true,
                    .diameter = 40,
                    .retract = 0.0001,
                    .change = 5},
        ProgramCase{.name = "n360_rotary_c_clockwise_by_hand",
                    .table = "n360.OUT",
                    .args = {"-d", "100", "--rotary", "--rotary-axis", "c", "--rotary-positive",
                             "cw", "--spindle", "0", "--safe-height", "0.0002", "--retract",
                             "0.0001", "--change-height", "120"},
                    .rotary = true,
                    .spindle = false,
                    .diameter = 100,
                    .retract = 0.0001,
                    .safe = 0.0002,
                    .change = 120,
                    .axis = 'C',
                    .clockwise = true},
        ProgramCase{.name = "n360_rotary_b_peck",
                    .table = "n360.OUT",
                    .args = {"-d", "60", "--rotary", "--rotary-axis", "B", "--peck", "1", "--depth",
                             "3", "--feed", "0.1"},
                    .rotary = true,
                    .peck = true,
                    .diameter = 60,
                    .depth = 3,
                    .feed = 0.1,
                    .axis = 'B'},
        // The one index plate of a plan that needs no second, on a head.
        ProgramCase{.name = "plan_41_one_plate",
                    .table = nullptr,
                    .args = {"plan", "41", "--ratio", "40", "-d", "150", "--have", "none"},
                    .diameter = 150,
                    .programs = 1},
        // The workshop planner's plates for a dividing head.
        ProgramCase{.name = "plan_127_on_a_40_to_1_head",
                    .table = nullptr,
                    .args = {"plan", "127", "--ratio", "40", "-d", "150", "--tolerance", "10"},
                    .diameter = 150},
        ProgramCase{.name = "n360_rotary_inch",
                    .table = "n360.OUT",
                    .args = {"--inch", "-d", "3.5", "--rotary", "--peck", "0.05", "--depth", "0.2",
                             "--feed", "0.001"},
                    .inch = true,
                    .rotary = true,
                    .peck = true,
                    .diameter = 3.5,
                    .depth = 0.2,
                    .retract = 1 / 25.4,
                    .safe = 5 / 25.4,
                    .change = 50 / 25.4,
                    .feed = 0.001}),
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
      CanonRun canon;
      EXPECT_EQ(run_rs274(read_file(run.directory + "/plates.nc"), &canon), std::nullopt);
      double x = 0, y = 0;  // the spindle starts over the centre
      for (size_t program = 0; program < 2; ++program) {
        std::vector<double> angles;  // in the order drilled
        std::vector<const DrilledHole*> holes;
        for (const DrilledHole& h : g.holes) {
          if (h.program != program) continue;
          holes.push_back(&h);
          angles.push_back(rotary ? h.c : bearing(h.x, h.y));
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

}  // namespace
