// The drilling programs: see drilling_program.h.
#include "plates/render/drilling_program.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "plates/render/drilling_list.h"
#include "plates/render/hole_geometry.h"

using plates::input::feed_decimals;
using plates::input::length_decimals;
using plates::input::short_length;

namespace plates::render {

namespace {

std::string length_word(char letter, long double mm, units::LengthUnit unit) {
  std::string word(1, letter);
  word += units::fixed_text(length_in_unit(mm, unit), length_decimals(unit));
  return word;
}

std::string feed_text(long double mm_per_min, units::LengthUnit unit) {
  return units::fixed_text(length_in_unit(mm_per_min, unit), feed_decimals(unit));
}

// Parentheses end a comment, and some controls take nothing but printable
// ASCII in one.
std::string comment_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += (c == '(' || c == ')' || u < 0x20 || u > 0x7e) ? '?' : c;
  }
  return out;
}

std::string comment(const std::string& text) {
  std::string line = "(";
  line += comment_text(text);
  line += ")\n";
  return line;
}

struct Move {
  const DrillPoint* point;
  HolePoint at;  // for the tour, in mm
};

// The holes of a plate in the order they are drilled from the spindle's
// position `from` (mm): see the header.
std::vector<Move> mill_tour(const PlateDrilling& plate, const std::vector<DrillPoint>& points,
                            const input::DrillingSetup& setup, HolePoint from) {
  const size_t n = points.size();
  std::vector<Move> circle;
  circle.reserve(n);
  for (const DrillPoint& p : points) {
    circle.push_back(
        {&p, hole_point(p.hole, plate.holes, static_cast<double>(setup.diameter_mm) / 2)});
  }
  if (n < 3) return circle;
  // Square root, unlike hypot, is rounded alike everywhere.
  auto distance = [](HolePoint a, HolePoint b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
  };
  size_t start = 0;
  for (size_t i = 1; i < n; ++i) {
    // A hair's difference is rounding, not a nearer hole: the first stays.
    if (distance(circle[i].at, from) < distance(circle[start].at, from) - 1e-9) start = i;
  }
  // The gaps on either side of the start, in steps of the plate.
  const uint64_t holes = plate.holes;
  const uint64_t here = points[start].hole;
  const uint64_t next = points[(start + 1) % n].hole;
  const uint64_t previous = points[(start + n - 1) % n].hole;
  const uint64_t gap_after = (next + holes - here) % holes;
  const uint64_t gap_before = (here + holes - previous) % holes;
  const bool clockwise = gap_after <= gap_before;
  std::vector<Move> tour;
  tour.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    tour.push_back(circle[clockwise ? (start + k) % n : (start + n - k) % n]);
  }
  return tour;
}

// "letter", "number", or "index" for the one plate of a plan that needs
// no second.
std::string plate_name(const ProgramJob& job, const PlateDrilling& p) {
  if (job.one_plate) return "index";
  return p.plate == Plate::LETTER ? "letter" : "number";
}

// Plate i's name: a ring's where the job names its plates.
std::string plate_name_at(const ProgramJob& job, size_t i) {
  return job.names.empty() ? plate_name(job, *job.plates[i]) : job.names[i];
}

std::string capitalized(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

std::string plate_title(const ProgramJob& job, const PlateDrilling& p) {
  return capitalized(plate_name(job, p)) + " plate, " + std::to_string(p.holes) + " holes: drill " +
         std::to_string(p.drilled.size());
}

// The rotary axis's word for a hole at angle_deg (the drilling list's text,
// degrees clockwise from +Y): the angle itself where positive turns the
// plate anticlockwise seen from the spindle, which brings the hole round
// under a spindle standing over +Y; its negative where positive is
// clockwise.
std::string rotary_word(const input::ProgramOptions& options, const std::string& angle_deg) {
  std::string word(1, options.rotary_axis);
  const bool zero = angle_deg.find_first_not_of("0.") == std::string::npos;
  if (options.rotary_clockwise && !zero) word += '-';
  return word + angle_deg;
}

}  // namespace

ProgramJob table_program_job(const std::string& table_name, const PlatesToDrill& plates) {
  return ProgramJob{{"vernier-plates: drilling programs for a two-plate vernier of " +
                         std::to_string(plates.divisions) + " divisions",
                     "Plates of " + std::to_string(plates.letter.holes) + " and " +
                         std::to_string(plates.number.holes) + " holes" +
                         (plates.ratio > 1 ? ", on the crank of a " + std::to_string(plates.ratio) +
                                                 ":1 dividing head"
                                           : "") +
                         ", from " + table_name},
                    {&plates.letter, &plates.number}};
}

namespace {

// The words a program holds for every hole of both plates.
struct ProgramWords {
  bool by_hand;            // the spindle is run by hand
  std::string safe;        // Z at the safe height
  std::string change;      // Z at the change height
  std::string feed;        // the feed rate, as printed
  std::string cycle;       // the drilling cycle's words after X and Y
  std::string cycle_code;  // G81, or G83 for pecks
  std::string axis;        // the rotary axis' letter
};

ProgramWords program_words(const input::DrillingSetup& setup,
                           const input::ProgramOptions& options) {
  const units::LengthUnit unit = setup.unit;
  ProgramWords w;
  w.by_hand = options.spindle_rpm == 0;
  w.safe = length_word('Z', options.safe_height_mm, unit);
  w.change = length_word('Z', options.change_height_mm, unit);
  w.feed = feed_text(options.feed_mm_per_min, unit);
  w.cycle = " " + length_word('Z', -options.depth_mm, unit) + " " +
            length_word('R', options.retract_mm, unit);
  if (options.peck_mm) w.cycle += " " + length_word('Q', *options.peck_mm, unit);
  w.cycle += " F" + w.feed;
  w.cycle_code = options.peck_mm ? "G83" : "G81";
  w.axis = std::string(1, options.rotary_axis);
  return w;
}

// The program's head: what it is for, how the work is set up, the modes.
std::string program_header(const ProgramJob& job, const input::DrillingSetup& setup,
                           const input::ProgramOptions& options, const ProgramWords& w) {
  const units::LengthUnit unit = setup.unit;
  const bool inch = unit == units::LengthUnit::INCH;
  const std::string& axis = w.axis;
  std::string g = "%\n";
  for (const std::string& line : job.about) g += comment(line);
  g += comment((job.diameters_mm.empty()
                    ? "Pitch circle " + format_length(setup.diameter_mm, unit, 3)
                    : std::string("Each ring on its own pitch circle")) +
               ", drill " + format_length(setup.drill_mm, unit, 3));
  if (options.rotary) {
    g += comment("Rotary axis " + axis +
                 " parallel to the spindle, as a rotary table lying flat: each plate centred on "
                 "it, the spindle at X0 over the pitch circle");
    if (options.rotary_axis == input::DEFAULT_ROTARY_AXIS) {
      g += comment(axis +
                   " is RS274's axis for a turn about Z, as a table lying flat turns; "
                   "--rotary-axis names another");
    }
    g += comment(
        "Not for an axis that turns about X or Y, as a 4th axis lying down: there the "
        "holes would land elsewhere");
    g += comment(options.rotary_clockwise
                     ? axis + " is minus the hole's angle: positive " + axis +
                           " turns the plate clockwise seen from the spindle, and " + axis +
                           "-10 brings the hole at 10 deg under it"
                     : axis + " is the hole's angle: positive " + axis +
                           " turns the plate anticlockwise seen from the spindle, so that the "
                           "hole comes under it");
  } else {
    g += comment("Work origin: X0 Y0 at the plate's centre; 0 deg on +Y, angles clockwise");
  }
  g += comment("Z0 on the top face; holes " + short_length(options.depth_mm, unit) +
               " deep, R plane " + short_length(options.retract_mm, unit) + ", safe height " +
               short_length(options.safe_height_mm, unit) + ", change height " +
               short_length(options.change_height_mm, unit) +
               (options.peck_mm ? ", pecks of " + short_length(*options.peck_mm, unit) : "") +
               ", feed " + w.feed + " " + unit_name(unit) + "/min" +
               (w.by_hand ? "; the spindle is run by hand" : ""));
  g += std::string(inch ? "G20" : "G21") + " (" + (inch ? "inches" : "millimetres") + ")\n";
  if (!w.by_hand) {
    g += comment("After every start of the spindle a dwell of " +
                 std::to_string(input::SPIN_UP_SECONDS) +
                 " s, G4 P in seconds, brings it up to speed before the tool goes down");
  }
  g += "G90 G94 G17 G98 (absolute, feed per minute, XY plane, back to the safe height after each "
       "hole)\n";
  g += "G0 " + w.change + " (up to the change height, clear of the clamps)\n";
  return g;
}

// Before plate i's holes, the tool at the change height: the stop and
// message that set it up, with the spindle stopped and a rotary axis where
// the message says; then the spindle started and up to speed, and the tool
// down to the safe height.
std::string plate_start(const ProgramJob& job, size_t i, const input::ProgramOptions& options,
                        const ProgramWords& w) {
  const PlateDrilling& plate = *job.plates[i];
  const std::string title =
      job.names.empty() ? plate_title(job, plate)
                        : capitalized(job.names[i]) + ", " + std::to_string(plate.holes) + " holes";
  std::string g = comment("Program " + std::to_string(i + 1) + " of " +
                          std::to_string(job.plates.size()) + ": " + title);
  const bool stop = i > 0 || w.by_hand;
  if (stop && options.rotary)
    g += "G0 " + w.axis + "0 (the axis at 0, where the plate is clamped)\n";
  if (i > 0 && !job.messages.empty()) {
    g += comment("MSG," + std::string(w.by_hand ? "Stop the spindle. " : "") + job.messages[i] +
                 (w.by_hand ? ", start the spindle" : "") + ", then cycle start");
  } else if (i > 0) {
    g += comment("MSG," + std::string(w.by_hand ? "Stop the spindle. " : "") +
                 capitalized(plate_name(job, *job.plates[i - 1])) + " plate done. Clamp the " +
                 plate_name(job, plate) + " plate, " + std::to_string(plate.holes) + " holes, " +
                 (options.rotary
                      ? "centred on the axis, its first hole under the spindle at " + w.axis + "0"
                      : "origin at its centre") +
                 (w.by_hand ? ", start the spindle" : "") + ", then cycle start");
  } else if (w.by_hand) {
    g += comment("MSG," + title + ". Start the spindle, then cycle start");
  } else {
    g += comment("MSG," + title);
  }
  if (stop) g += "M0\n";
  if (!w.by_hand) {
    g += "S" + std::to_string(options.spindle_rpm) + " M3\n";
    g += "G4 P" + std::to_string(input::SPIN_UP_SECONDS) + " (the spindle up to speed)\n";
  }
  return g;
}

// A plate's holes, one cycle each: round the circle from the one nearest
// the spindle, or in ascending angle on the rotary axis. spindle is where
// the spindle stands, before and after.
std::string plate_holes(const PlateDrilling& plate, const std::string& name,
                        const input::DrillingSetup& setup, const input::ProgramOptions& options,
                        const ProgramWords& w, HolePoint* spindle) {
  const std::vector<DrillPoint> points = drill_points(plate, setup);
  std::string g;
  if (options.rotary) {
    const std::string y = length_word('Y', setup.diameter_mm / 2, setup.unit);
    g += "G0 X0 " + y + "\n";
    g += "G0 " + w.safe + "\n";
    for (const DrillPoint& p : points) {
      g += "G0 " + rotary_word(options, p.angle_deg) + "\n";
      g += w.cycle_code + " X0 " + y + w.cycle + " (" + name + " " + comment_text(p.label) + ", " +
           p.angle_deg + " deg)\n";
      g += "G80\n";
    }
    return g;
  }
  g += "G0 " + w.safe + "\n";
  for (const Move& m : mill_tour(plate, points, setup, *spindle)) {
    g += w.cycle_code + " X" + m.point->x + " Y" + m.point->y + w.cycle + " (" + name + " " +
         comment_text(m.point->label) + ", " + m.point->angle_deg + " deg)\n";
    *spindle = m.at;
  }
  g += "G80\n";
  return g;
}

}  // namespace

std::string drilling_program_gcode(const ProgramJob& job, const input::DrillingSetup& setup,
                                   const input::ProgramOptions& options) {
  const ProgramWords w = program_words(setup, options);
  std::string g = program_header(job, setup, options, w);
  HolePoint spindle{0, 0};
  for (size_t i = 0; i < job.plates.size(); ++i) {
    g += plate_start(job, i, options, w);
    input::DrillingSetup plate_setup = setup;
    if (!job.diameters_mm.empty()) plate_setup.diameter_mm = job.diameters_mm[i];
    g += plate_holes(*job.plates[i], plate_name_at(job, i), plate_setup, options, w, &spindle);
    g += "G0 " + w.change + "\n";
    if (!w.by_hand) g += "M5\n";
  }
  if (w.by_hand) g += comment("MSG,All holes drilled. Stop the spindle");
  g += "M30\n%\n";
  return g;
}

}  // namespace plates::render
