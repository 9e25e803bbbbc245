// Fuzzes the drilling programs' writer: plates of any holes with any of
// them drilled, the program's settings as a user might give them, on a mill
// or a rotary axis, in mm or inches, the spindle by the program or by hand.
// Settings the checks refuse get one message naming an option; the program
// of any others is read back by the project's G-code reader
// (reference/gcode_reader.h), which runs it as a control would, and must:
//
// - drill every hole to be drilled of each plate once, and no other, where
//   the plate's geometry puts it (worked out here from the hole's angle),
//   to the depth, from the R plane, at the feed;
// - never move sideways below the safe height, nor feed but down from the R
//   plane;
// - at every stop for the operator have the spindle stopped, the tool at the
//   change height and a rotary axis at 0, where the message puts the plate;
//   and drill with the spindle started, and given its dwell, since;
// - start by raising the tool, and end at the change height with M30.
//
// Input: a byte of switches, then the holes of the two plates (two bytes
// each), the pitch circle, the settings, then a bit for each hole, drilled
// or not, and a text for the program's comment.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plates/input/drilling_setup.h"
#include "plates/input/program_options.h"
#include "plates/render/drilling_program.h"
#include "plates/render/plates_to_drill.h"
#include "reference/gcode_reader.h"

using plates::input::DrillingSetup;
using plates::input::GivenProgramValues;
using plates::input::ProgramOptions;
using plates::render::Plate;
using plates::render::PlateDrilling;
using plates::render::ProgramJob;
using plates::units::LengthUnit;
using reference::DrilledHole;
using reference::GcodeRun;
using reference::ToolPosition;

namespace {

// Plates of up to this many holes: a program of some thousand lines.
constexpr uint64_t HOLES_MAX = 600;

enum Switch : uint8_t {
  INCH = 1,
  ROTARY = 2,
  PECK = 4,
  BY_HAND = 8,
  CLOCKWISE = 16,
  ONE_PLATE = 32,
  GIVE_CHANGE = 64,
  GIVE_RETRACT = 128,
};

// A setting from two bytes: mostly sound values, now and then one at or
// beyond a limit, negative, or not a number.
double setting(FuzzInput& in, double scale) {
  const uint64_t raw = take_number(in, 2);
  switch (raw % 16) {
    case 0:
      return 0;
    case 1:
      return -static_cast<double>(raw) / 64;
    case 2:
      return std::nan("");
    case 3:
      return static_cast<double>(raw) * 100;
    default:
      return static_cast<double>(raw) / 65536.0 * scale;
  }
}

PlateDrilling plate_of(Plate plate, uint64_t holes, FuzzInput& in) {
  std::vector<uint64_t> drilled;
  for (uint64_t h = 0; h < holes; h += 8) {
    const uint8_t bits = take_byte(in);
    for (uint64_t b = 0; b < 8 && h + b < holes; ++b) {
      if ((bits >> b & 1) != 0) drilled.push_back(h + b);
    }
  }
  if (drilled.empty()) drilled.push_back(0);
  return plates::render::plate_drilling_of(plate, holes, drilled);
}

double in_unit(long double mm, LengthUnit unit) {
  return static_cast<double>(unit == LengthUnit::INCH ? mm / plates::units::MM_PER_INCH : mm);
}

bool moved_sideways(const ToolPosition& a, const ToolPosition& b) {
  return a.x != b.x || a.y != b.y || a.a != b.a || a.b != b.b || a.c != b.c;
}

double axis_of(const ToolPosition& at, char axis) {
  return axis == 'A' ? at.a : axis == 'B' ? at.b : at.c;
}

double axis_of(const DrilledHole& h, char axis) {
  return axis == 'A' ? h.a : axis == 'B' ? h.b : h.c;
}

// Checks the program of the plates as the reader runs it.
void check_program(const ProgramJob& job, const DrillingSetup& setup, const ProgramOptions& o,
                   const std::string& program) {
  GcodeRun run;
  const std::optional<std::string> refused = reference::run_gcode(program, &run);
  if (refused) std::fprintf(stderr, "the reader: %s\n", refused->c_str());
  FUZZ_CHECK(!refused);
  FUZZ_CHECK(run.ended && run.first_move_only_z);
  FUZZ_CHECK(run.inch == (setup.unit == LengthUnit::INCH));
  const LengthUnit unit = setup.unit;
  // Half the last digit the program writes, and a little for the sums.
  const double near = unit == LengthUnit::INCH ? 0.00002 : 0.0002;
  const double safe = in_unit(o.safe_height_mm, unit);
  const double change = in_unit(o.change_height_mm, unit);
  const double retract = in_unit(o.retract_mm, unit);
  const double depth = in_unit(o.depth_mm, unit);
  const double radius = in_unit(setup.diameter_mm / 2, unit);
  const bool by_hand = o.spindle_rpm == 0;

  FUZZ_CHECK(!run.path.empty());
  FUZZ_CHECK(std::fabs(run.path.front().z - change) <= near);
  FUZZ_CHECK(std::fabs(run.path.back().z - change) <= near);
  for (size_t i = 1; i < run.path.size(); ++i) {
    if (!moved_sideways(run.path[i - 1], run.path[i])) continue;
    FUZZ_CHECK(run.path[i - 1].z >= safe - near && run.path[i].z >= safe - near);
  }

  FUZZ_CHECK(run.stops == job.plates.size() - 1 + (by_hand ? 1 : 0));
  FUZZ_CHECK(run.stop_states.size() == run.stops);
  for (const reference::ProgramStop& stop : run.stop_states) {
    FUZZ_CHECK(!stop.spindle_on);
    FUZZ_CHECK(std::fabs(stop.at.z - change) <= near);
    FUZZ_CHECK(stop.message.has_value());
    if (o.rotary) FUZZ_CHECK(axis_of(stop.at, o.rotary_axis) == 0);
  }

  // Every hole of every plate once, in its program, and nothing else.
  size_t expected = 0;
  for (const PlateDrilling* p : job.plates) expected += p->drilled.size();
  FUZZ_CHECK(run.holes.size() == expected);
  std::vector<std::vector<bool>> done(job.plates.size());
  for (size_t i = 0; i < job.plates.size(); ++i) done[i].assign(job.plates[i]->holes, false);
  for (const DrilledHole& h : run.holes) {
    FUZZ_CHECK(std::fabs(h.bottom + depth) <= near && std::fabs(h.r - retract) <= near);
    FUZZ_CHECK(h.start_z >= safe - near && h.r < h.start_z);
    FUZZ_CHECK(h.peck == o.peck_mm.has_value());
    FUZZ_CHECK(h.spindle_on == !by_hand);
    if (!by_hand) FUZZ_CHECK(h.spun_up);
    const size_t plate_index = h.program - (by_hand ? 1 : 0);
    FUZZ_CHECK(h.program >= (by_hand ? 1u : 0u) && plate_index < job.plates.size());
    const PlateDrilling& plate = *job.plates[plate_index];
    // The hole whose angle, clockwise from +Y, the move puts under the
    // spindle.
    double angle;
    if (o.rotary) {
      FUZZ_CHECK(h.x == 0 && std::fabs(h.y - radius) <= near);
      angle = axis_of(h, o.rotary_axis) * (o.rotary_clockwise ? -1 : 1);
    } else {
      angle = std::atan2(h.x, h.y) * 180 / std::numbers::pi;
      FUZZ_CHECK(std::fabs(std::hypot(h.x, h.y) - radius) <= 2 * near);
    }
    if (angle < 0) angle += 360;
    const double pitch = 360.0 / static_cast<double>(plate.holes);
    uint64_t hole = static_cast<uint64_t>(std::llround(angle / pitch)) % plate.holes;
    // Within what the written digits tell: on the pitch circle, a 10,000th
    // of a unit; on the axis, a 10,000th of a degree.
    const double off = std::fabs(std::remainder(angle - static_cast<double>(hole) * pitch, 360));
    const double allowed = o.rotary ? 0.0002 : 4 * near / radius * 180 / std::numbers::pi;
    FUZZ_CHECK(off <= allowed);
    FUZZ_CHECK(std::binary_search(plate.drilled.begin(), plate.drilled.end(), hole));
    FUZZ_CHECK(!done[plate_index][hole]);
    done[plate_index][hole] = true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t switches = take_byte(in);
  const uint64_t letter_holes = 2 + take_number(in, 2) % (HOLES_MAX - 1);
  const uint64_t number_holes = 2 + take_number(in, 2) % (HOLES_MAX - 1);
  const bool inch = (switches & INCH) != 0;
  const double scale = inch ? 1 / 25.4 : 1;
  const double diameter = (1 + static_cast<double>(take_number(in, 2)) / 32) * scale;
  const auto made_setup = plates::input::make_drilling_setup(diameter, 0.1 * scale, inch);
  if (!made_setup) return 0;
  const DrillingSetup& setup = *made_setup;

  GivenProgramValues given;
  given.depth = setting(in, 20 * scale);
  given.feed = setting(in, 400 * scale);
  given.safe_height = setting(in, 40 * scale);
  if ((switches & GIVE_RETRACT) != 0) given.retract = setting(in, 10 * scale);
  if ((switches & GIVE_CHANGE) != 0) given.change_height = setting(in, 200 * scale);
  if ((switches & PECK) != 0) given.peck = setting(in, 10 * scale);
  if ((switches & BY_HAND) != 0) given.spindle = 0;
  given.rotary = (switches & ROTARY) != 0;
  given.rotary_axis = "ABCC"[take_byte(in) % 4];
  given.rotary_clockwise = (switches & CLOCKWISE) != 0;
  const auto made = make_program_options(given, setup.unit);
  if (!made) {
    const std::string& why = made.fault().message;
    FUZZ_CHECK(why.rfind("--" + made.fault().field + " ", 0) == 0 &&
               why.find('\n') == std::string::npos);
    return 0;
  }
  const ProgramOptions& options = *made;
  FUZZ_CHECK(options.retract_mm > 0 && options.safe_height_mm > options.retract_mm &&
             options.change_height_mm >= options.safe_height_mm);

  const PlateDrilling letter = plate_of(Plate::LETTER, letter_holes, in);
  const PlateDrilling number = plate_of(Plate::NUMBER, number_holes, in);
  ProgramJob job;
  job.about = {take_text(in)};
  job.one_plate = (switches & ONE_PLATE) != 0;
  job.plates = {&letter};
  if (!job.one_plate) job.plates.push_back(&number);
  check_program(job, setup, options, plates::render::drilling_program_gcode(job, setup, options));
  return 0;
}
