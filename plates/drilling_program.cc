// The drilling programs: see drilling_program.h.
#include "plates/drilling_program.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "plates/drilling_list.h"
#include "plates/hole_geometry.h"

namespace {

// Checks the user's program values and turns a job's plates into G-code text. make_program_options
// converts the lengths and the feed to mm through checked_length, and table_program_job pairs a
// table's heading lines with its two plates. drilling_program_gcode takes a job and options of
// these kinds and writes a preamble, then for each plate a message, the drilling cycles and a
// retreat to the safe height. Lengths stay in mm until they are written. Without a rotary axis,
// mill_tour orders each plate's holes from where the plate before it ended.
std::string number_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// A length or a feed in the user's unit, as the program writes it: the
// drilling list's decimals for lengths, one decimal for feeds.
int length_decimals(LengthUnit unit) {
  // The last decimals are steps of a similar size: 0.00001 in is about 0.00025 mm, against 0.0001
  // mm.
  return unit == LengthUnit::INCH ? 5 : 4;
}

// Joins the letter and the converted length without a space: 'Z' with -6 mm gives "Z-6.0000".
std::string length_word(char letter, long double mm, LengthUnit unit) {
  std::string word(1, letter);
  word += fixed_text(length_in_unit(mm, unit), length_decimals(unit));
  return word;
}

// A length in the user's unit without the zeros a fixed format would add:
// "6 mm", "0.2362 in".
std::string short_length(long double mm, LengthUnit unit) {
  // With 4 or 5 decimals the text has a point, which stops the loop below before it reaches the
  // zeros of the whole part: 10.0000 is cut to "10." and then to "10", not to "1".
  std::string text = fixed_text(length_in_unit(mm, unit), length_decimals(unit));
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text + " " + unit_name(unit);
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

// Checks a length given in the user's unit against [low, high] in mm (low
// itself allowed only when low_allowed), and stores it in mm.
std::optional<std::string> checked_length(const char* option, const char* what,
                                          std::optional<double> given, long double fallback_mm,
                                          long double low_mm, bool low_allowed, long double high_mm,
                                          LengthUnit unit, long double* out_mm) {
  // An omitted value takes the default without a range check.
  if (!given) {
    *out_mm = fallback_mm;
    return std::nullopt;
  }
  // The bounds are in mm, so the value is converted before it is compared: 0.5 in is tested as
  // 12.7 mm. The message still quotes the number as it was given, with the bounds in the user's
  // unit.
  const long double mm =
      static_cast<long double>(*given) * (unit == LengthUnit::INCH ? MM_PER_INCH : 1.0L);
  // Written so that a NaN fails as well.
  const bool above = low_allowed ? mm >= low_mm : mm > low_mm;
  if (!(above && mm <= high_mm)) {
    return std::string(option) + " " + number_text(*given) + ": " + what + " must be " +
           (low_allowed ? "at least " : "above ") + short_length(low_mm, unit) + " and at most " +
           short_length(high_mm, unit);
  }
  *out_mm = mm;
  return std::nullopt;
}

// A hole with its position. `point` refers into the caller's vector of DrillPoint, which must
// outlive the tour; `at` is computed separately because the point's own x and y are text for the
// program.
struct Move {
  const DrillPoint* point;
  HolePoint at;  // for the tour, in mm
};

// The holes of a plate in the order they are drilled from the spindle's
// position `from` (mm): see the header.
std::vector<Move> mill_tour(const PlateDrilling& plate, const std::vector<DrillPoint>& points,
                            const DrillingSetup& setup, HolePoint from) {
  const size_t n = points.size();
  std::vector<Move> circle;
  circle.reserve(n);
  for (const DrillPoint& p : points) {
    circle.push_back({&p, hole_point(p.hole, plate.holes, setup.diameter_mm / 2)});
  }
  // With one or two holes there is no way round to choose, so they keep the order given, whatever
  // `from` is.
  if (n < 3) return circle;
  auto distance = [](HolePoint a, HolePoint b) { return std::hypot(a.x - b.x, a.y - b.y); };
  // Index of the hole nearest to `from`. When `from` is the plate's centre, as for the first
  // plate, the distances differ by rounding alone, and the margin below keeps the first hole as
  // the start.
  size_t start = 0;
  for (size_t i = 1; i < n; ++i) {
    // A hair's difference is rounding, not a nearer hole: the first stays.
    if (distance(circle[i].at, from) < distance(circle[start].at, from) - 1e-9L) start = i;
  }
  // The gaps on either side of the start, in steps of the plate.
  const uint64_t holes = plate.holes;
  const uint64_t here = points[start].hole;
  const uint64_t next = points[(start + 1) % n].hole;
  const uint64_t previous = points[(start + n - 1) % n].hole;
  // Adding `holes` first keeps the unsigned subtraction from wrapping. With 24 holes, here 22,
  // next 1 and previous 17, gap_after is (1 + 24 - 22) % 24 = 3 and gap_before is (22 + 24 - 17) %
  // 24 = 5, so the tour goes clockwise.
  const uint64_t gap_after = (next + holes - here) % holes;
  const uint64_t gap_before = (here + holes - previous) % holes;
  // The tour does not return to its start, so it crosses just one of the two gaps beside it. Going
  // first to the closer neighbour leaves out the wider gap; a tie goes clockwise.
  const bool clockwise = gap_after <= gap_before;
  std::vector<Move> tour;
  tour.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    // Walks the same ring forwards or backwards. The added n keeps the backward index from going
    // below zero: with n 5 and start 1 it visits 1, 0, 4, 3, 2.
    tour.push_back(circle[clockwise ? (start + k) % n : (start + n - k) % n]);
  }
  return tour;
}

const char* plate_name(const PlateDrilling& p) {
  return p.plate == Plate::LETTER ? "letter" : "number";
}

std::string plate_title(const PlateDrilling& p) {
  std::string name = p.plate == Plate::LETTER ? "Letter plate" : "Number plate";
  return name + ", " + std::to_string(p.holes) + " holes: drill " +
         std::to_string(p.drilled.size());
}

}  // namespace

std::optional<std::string> make_program_options(const GivenProgramValues& given, LengthUnit unit,
                                                ProgramOptions* options) {
  // Filled locally and copied to *options at the end, so a failed check leaves the caller's
  // options untouched.
  ProgramOptions o{};
  // A check returns a message on failure and nothing on success, so the first bad value ends the
  // function with its message.
  if (auto bad = checked_length("--depth", "the depth of the holes", given.depth, DEFAULT_DEPTH_MM,
                                0, false, MAX_DEPTH_MM, unit, &o.depth_mm)) {
    return bad;
  }
  if (auto bad = checked_length("--safe-height", "the safe height", given.safe_height,
                                DEFAULT_SAFE_HEIGHT_MM, 0, false, MAX_HEIGHT_MM, unit,
                                &o.safe_height_mm)) {
    return bad;
  }
  // Zero is allowed here, unlike for the depth and the safe height: the R plane may lie on the top
  // face itself.
  if (auto bad = checked_length("--retract", "the retract plane", given.retract, DEFAULT_RETRACT_MM,
                                0, true, MAX_HEIGHT_MM, unit, &o.retract_mm)) {
    return bad;
  }
  // Compared only once both are settled, since either may be a default that conflicts with the
  // value given for the other.
  if (o.retract_mm > o.safe_height_mm) {
    // Blame the one the user gave; where both were given, the retract plane.
    if (given.retract) {
      return "--retract " + number_text(*given.retract) +
             ": the retract plane must not be above the safe height, " +
             short_length(o.safe_height_mm, unit);
    }
    // Reached only when the retract plane is the default. Reading given.safe_height relies on the
    // two defaults being in order between themselves, so that a conflict means a safe height was
    // given.
    return "--safe-height " + number_text(*given.safe_height) +
           ": the safe height must not be below the retract plane, " +
           short_length(o.retract_mm, unit);
  }
  // A feed is a length per minute: the same check, the unit's name aside.
  long double feed = 0;
  if (auto bad = checked_length("--feed", "the feed", given.feed, DEFAULT_FEED_MM_PER_MIN, 0, false,
                                MAX_FEED_MM_PER_MIN, unit, &feed)) {
    // The message ends in a length, such as "500 mm", so the suffix completes it as a feed.
    return *bad + " per minute";
  }
  o.feed_mm_per_min = feed;
  if (given.peck) {
    long double peck = 0;
    // The upper bound is the depth settled above, so the depth must be checked first; a peck equal
    // to the whole depth passes. The fallback of 0 is not used, because the value is known to be
    // given.
    if (auto bad =
            checked_length("--peck", "a peck", given.peck, 0, 0, false, o.depth_mm, unit, &peck)) {
      return *bad + " (the depth of the holes)";
    }
    o.peck_mm = peck;
  }
  o.spindle_rpm = DEFAULT_SPINDLE_RPM;
  if (given.spindle) {
    const double rpm = *given.spindle;
    // A NaN fails the first comparison and 1200.5 fails the floor test, so the cast below gets a
    // whole number in range.
    if (!(rpm >= 0 && rpm <= MAX_SPINDLE_RPM && rpm == std::floor(rpm))) {
      return "--spindle " + number_text(rpm) + ": the spindle speed must be a whole number of " +
             "revolutions per minute from 0 (set by hand) to " + std::to_string(MAX_SPINDLE_RPM);
    }
    o.spindle_rpm = static_cast<unsigned>(rpm);
  }
  o.rotary = given.rotary;
  *options = o;
  return std::nullopt;
}

ProgramJob table_program_job(const std::string& table_name, const DivisionTable& table,
                             const TableAnalysis& analysis) {
  // The job holds pointers to the plates in `analysis`, which must therefore outlive it. Their
  // order here, letter then number, is the order in which they are drilled.
  return ProgramJob{{"vernier-plates: drilling programs for a two-plate vernier of " +
                         std::to_string(table.divisions) + " divisions",
                     "Plates of " + std::to_string(table.letter_holes) + " and " +
                         std::to_string(table.number_holes) + " holes" +
                         (table.ratio > 1 ? ", on the crank of a " + std::to_string(table.ratio) +
                                                ":1 dividing head"
                                          : "") +
                         ", from " + table_name},
                    {&analysis.letter, &analysis.number}};
}

std::string drilling_program_gcode(const ProgramJob& job, const DrillingSetup& setup,
                                   const ProgramOptions& options) {
  const LengthUnit unit = setup.unit;
  const bool inch = unit == LengthUnit::INCH;
  const std::string unit_words = inch ? "inches" : "millimetres";
  const std::string safe = length_word('Z', options.safe_height_mm, unit);
  const long double radius_mm = setup.diameter_mm / 2;
  // The drilling cycle's words after X and Y: the same for every hole.
  std::string cycle = " " + length_word('Z', -options.depth_mm, unit) + " " +
                      length_word('R', options.retract_mm, unit);
  // Q is written under the same condition that selects G83 below, so the plain G81 cycle never
  // carries a Q word.
  if (options.peck_mm) cycle += " " + length_word('Q', *options.peck_mm, unit);
  cycle += " F" + fixed_text(length_in_unit(options.feed_mm_per_min, unit), 1);
  const std::string cycle_code = options.peck_mm ? "G83" : "G81";

  std::string g = "%\n";
  for (const std::string& line : job.about) g += comment(line);
  g += comment("Pitch circle " + format_length(setup.diameter_mm, unit, 3) + ", drill " +
               format_length(setup.drill_mm, unit, 3));
  if (options.rotary) {
    g += comment(
        "Rotary axis: each plate centred on the A axis, the spindle at X0 over the "
        "pitch circle");
    g += comment(
        "A is the hole's angle: positive A turns the plate anticlockwise seen from the "
        "spindle, so that the hole comes under it");
  } else {
    g += comment("Work origin: X0 Y0 at the plate's centre; 0 deg on +Y, angles clockwise");
  }
  g += comment("Z0 on the top face; holes " + short_length(options.depth_mm, unit) +
               " deep, R plane " + short_length(options.retract_mm, unit) + ", safe height " +
               short_length(options.safe_height_mm, unit) +
               (options.peck_mm ? ", pecks of " + short_length(*options.peck_mm, unit) : "") +
               ", feed " + fixed_text(length_in_unit(options.feed_mm_per_min, unit), 1) + " " +
               unit_name(unit) + "/min");
  // The unit comes before the first move, because the safe height that follows is read in it.
  g += std::string(inch ? "G20" : "G21") + " (" + unit_words + ")\n";
  g += "G90 G94 G17 G98 (absolute, feed per minute, XY plane, back to the safe height after each "
       "hole)\n";
  // Lifts the drill before any X, Y or A move. Under G98 a cycle returns to the Z it began from,
  // so this also sets the height at which the drill travels between holes.
  g += "G0 " + safe + "\n";

  // Kept across plates, so that the second plate's tour starts near the last hole of the first.
  // The rotary branch does not use it.
  HolePoint spindle{0, 0};
  const size_t count = job.plates.size();
  for (size_t i = 0; i < count; ++i) {
    const PlateDrilling& plate = *job.plates[i];
    const std::vector<DrillPoint> points = drill_points(plate, setup);
    const std::string title = plate_title(plate);
    g +=
        comment("Program " + std::to_string(i + 1) + " of " + std::to_string(count) + ": " + title);
    if (i > 0) {
      std::string done = plate_name(*job.plates[i - 1]);
      done[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(done[0])));
      g += comment("MSG," + done + " plate done. Clamp the " + plate_name(plate) + " plate, " +
                   std::to_string(plate.holes) + " holes, " +
                   (options.rotary ? "centred on the axis, its first hole under the spindle at A0"
                                   : "origin at its centre") +
                   ", then cycle start");
      // The message stands before the stop, so that the instructions are out when the program
      // waits for cycle start.
      g += "M0\n";
    } else {
      g += comment("MSG," + title);
    }
    // A speed of 0 means it is set by hand, so no S, M3 or M5 is written. Otherwise M5 ends each
    // plate and the spindle has to be started again here.
    if (options.spindle_rpm > 0) {
      g += "S";
      g += std::to_string(options.spindle_rpm);
      g += " M3\n";
    }
    if (options.rotary) {
      const std::string y = length_word('Y', radius_mm, unit);
      g += "G0 X0 " + y + "\n";
      // Here the plate turns and the spindle keeps to X0 and one Y, so the holes are taken in the
      // order of drill_points. G80 ends each cycle before the next G0 turns the A axis.
      for (const DrillPoint& p : points) {
        g += "G0 A" + p.angle_deg + "\n";
        g += cycle_code + " X0 " + y + cycle + " (" + plate_name(plate) + " " +
             comment_text(p.label) + ", " + p.angle_deg + " deg)\n";
        g += "G80\n";
      }
    } else {
      for (const Move& m : mill_tour(plate, points, setup, spindle)) {
        g += cycle_code + " X" + m.point->x + " Y" + m.point->y + cycle + " (" + plate_name(plate) +
             " " + comment_text(m.point->label) + ", " + m.point->angle_deg + " deg)\n";
        // The loop runs over a tour already built, so this changes the start of the next plate's
        // tour, not the order of this one.
        spindle = m.at;
      }
      g += "G80\n";
    }
    // The drill is clear of the plate before the spindle stops and before the next plate's M0 lets
    // the operator change plates.
    g += "G0 " + safe + "\n";
    if (options.spindle_rpm > 0) g += "M5\n";
  }
  g += "M30\n%\n";
  return g;
}
