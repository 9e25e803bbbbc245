// The console summary: see drilling_summary.h.
#include "plates/drilling_summary.h"

#include <cmath>
#include <numbers>

#include "plates/hole_geometry.h"

namespace {

// Builds the console text from a finished analysis: a heading, a section for each plate, then how
// many divisions are reached and how exactly. hole_list and range_list shorten runs and separate
// items with ", ", which is where wrapped breaks a long list. Comparisons and error lengths are
// worked out in mm and converted only as they are printed. drilling_summary returns early once the
// remaining lines would have nothing to report.
constexpr size_t LINE_WIDTH = 78;
// Half a turn is 180 x 3600 = 648000 arc seconds, or pi radians, so this is about 206264.8;
// dividing arc seconds by it gives radians.
constexpr long double ARCSEC_PER_RADIAN = 648000.0L / std::numbers::pi_v<long double>;

std::string range_list(const std::vector<DivisionRange>& ranges) {
  std::string text;
  for (const DivisionRange& r : ranges) {
    if (!text.empty()) text += ", ";
    text += std::to_string(r.first);
    // A range of two is written as two numbers, a longer one with "to": 3-3, 7-8 and 10-14 give
    // "3, 7, 8, 10 to 14".
    if (r.last > r.first) text += (r.last == r.first + 1 ? ", " : " to ") + std::to_string(r.last);
  }
  return text;
}

// Breaks a list at its commas into lines of at most LINE_WIDTH characters
// (a single item longer than that keeps its own line).
std::string wrapped(const std::string& list, const std::string& indent) {
  std::string text, line = indent;
  size_t at = 0;
  while (at < list.size()) {
    // An item keeps its comma but not the space after it. The space is put back only between items
    // on one line, so a broken line does not end in a blank.
    size_t comma = list.find(", ", at);
    std::string item =
        list.substr(at, comma == std::string::npos ? std::string::npos : comma + 1 - at);
    at = comma == std::string::npos ? list.size() : comma + 2;
    // The added 1 is the space before the item. The first test stops an item too long for any line
    // from leaving a line of bare indent above it.
    if (line.size() > indent.size() && line.size() + 1 + item.size() > LINE_WIDTH) {
      text += line + "\n";
      line = indent;
    }
    if (line.size() > indent.size()) line += " ";
    line += item;
  }
  return text + line + "\n";
}

std::string plate_section(const PlateDrilling& p, const DrillingSetup& setup) {
  const char* name = p.plate == Plate::LETTER ? "Letter plate" : "Number plate";
  std::string text = std::string(name) + ", " + std::to_string(p.holes) + " holes: drill " +
                     std::to_string(p.drilled.size());
  const std::string list = hole_list(p.plate, p.drilled);
  // The 2 counts the ", " before the list; the newline is not counted. An empty list adds nothing
  // to the heading.
  if (text.size() + 2 + list.size() <= LINE_WIDTH) {
    if (!list.empty()) text += ", " + list;
    text += "\n";
  } else {
    text += ":\n" + wrapped(list, "    ");
  }
  // A nearest pair needs two holes, so the nearest_ fields are not read for fewer.
  if (p.drilled.size() < 2) return text;

  const long double chord = chord_length(p.nearest_steps, p.holes, setup.diameter_mm);
  const std::string first = hole_label(p.plate, p.nearest_first);
  const std::string second = hole_label(p.plate, p.nearest_second);
  text += "  Nearest drilled holes " + first + " and " + second + ": " +
          turn_fraction_degrees(p.nearest_steps, p.holes) + " deg apart, " +
          format_length(chord, setup.unit, 3) + " centre to centre\n";
  // Both lengths are in mm. Centres closer than one drill diameter make the holes cut into each
  // other: 5.9 mm with a 6 mm drill warns, while exactly 6 mm does not.
  if (chord < setup.drill_mm) {
    text += "  WARNING: holes " + first + " and " + second + " overlap: closer than the " +
            format_length(setup.drill_mm, setup.unit, 3) + " drill\n";
  }
  return text;
}

}  // namespace

std::string hole_list(Plate plate, const std::vector<uint64_t>& holes) {
  std::string text;
  for (size_t i = 0; i < holes.size();) {
    // `end` moves to the last hole of a run of consecutive numbers, which relies on ascending
    // order: 1, 2, 3, 5, 8, 9 falls into 1 to 3, 5, and 8, 9. A run is not joined across the
    // plate's zero.
    size_t end = i;
    while (end + 1 < holes.size() && holes[end + 1] == holes[end] + 1) ++end;
    if (!text.empty()) text += ", ";
    text += hole_label(plate, holes[i]);
    if (end > i) text += (end == i + 1 ? ", " : " to ") + hole_label(plate, holes[end]);
    i = end + 1;
  }
  return text;
}

std::string drilling_summary(const std::string& table_name, const DivisionTable& table,
                             const TableAnalysis& analysis, const DrillingSetup& setup) {
  std::string text =
      table_name + ": two-plate vernier for " + std::to_string(table.divisions) +
      " divisions, plates of " + std::to_string(table.letter_holes) + " and " +
      std::to_string(table.number_holes) + " holes" +
      (table.planned ? ", on the crank of a " + std::to_string(table.ratio) + ":1 dividing head"
                     : "") +
      "\n";
  text += "Pitch circle " + format_length(setup.diameter_mm, setup.unit, 3) + " across, drill " +
          format_length(setup.drill_mm, setup.unit, 3) + "\n\n";
  text += plate_section(analysis.letter, setup);
  text += plate_section(analysis.number, setup);
  text += "\n";

  const std::string all = std::to_string(analysis.division_count);
  if (analysis.unreachable.empty()) {
    text += "Divisions reached: all " + all + " (0 to " + std::to_string(table.divisions) + ")\n";
  } else {
    text += "Divisions reached: " + std::to_string(analysis.reachable) + " of " + all +
            "; not reached: " + range_list(analysis.unreachable) + "\n";
    text += "WARNING: the plates do not reach every division\n";
  }

  // With no division reached there is no error to describe.
  if (analysis.reachable == 0) return text;
  if (analysis.inexact == 0) {
    text += analysis.unreachable.empty()
                ? "Exact vernier: every division lands exactly on a pair of holes\n"
                : "Exact: every division reached lands exactly on a pair of holes\n";
    return text;
  }
  // Arc length is radius times angle in radians: on a 100 mm circle, 20 arc seconds are 50 x 20 /
  // 206264.8, about 0.0048 mm.
  const long double error_mm =
      setup.diameter_mm / 2 * analysis.largest_error_arcsec / ARCSEC_PER_RADIAN;
  // The table's limit is an integer in hundredths, written digit by digit so that an inner zero
  // stays: 1205 gives 12, 0 and 5, or "12.05".
  const std::string tolerance =
      table.planned
          ? "the table's " + std::to_string(table.largest_error_centiarcsec / 100) + "." +
                std::to_string(table.largest_error_centiarcsec % 100 / 10) +
                std::to_string(table.largest_error_centiarcsec % 10) + " arc seconds at the work"
          : "0.0001 deg";
  text += "Within tolerance: " + std::to_string(analysis.inexact) + " of " +
          std::to_string(analysis.reachable) + " divisions land within " + tolerance +
          ", not exactly\n";
  text += "Largest error: " + fixed_text(analysis.largest_error_arcsec, 3) + " arc seconds, " +
          format_length(error_mm, setup.unit, 5) + " at the pitch circle (division " +
          std::to_string(analysis.worst_division) + ")\n";
  return text;
}
