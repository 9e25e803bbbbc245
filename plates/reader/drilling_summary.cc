// The console summary: see drilling_summary.h.
#include "plates/reader/drilling_summary.h"

#include <cmath>
#include <numbers>

#include "plates/render/hole_geometry.h"
#include "table/x87_extended.h"

using table::Extended;
using table::extended_pi;

namespace plates::reader {

namespace {

// The width, in characters without the line end, to which the lists of divisions and of holes are
// filled; the sentences of fixed wording are not measured against it.
constexpr size_t LINE_WIDTH = 78;
// In x87's steps, the build's Extended (table/x87_extended.h), so that the
// length printed is x86-64's on any machine.
constexpr Extended ARCSEC_PER_RADIAN = Extended(648000) / extended_pi();

// The screen lines that the list of divisions not reached may take: a
// table that reaches few of its divisions would otherwise fill the terminal
// with millions of them.
constexpr size_t MAX_RANGE_LINES = 20;

// A range as the list shows it: 5 to 5 gives "5", 5 to 6 gives "5, 6" and 5 to 9 gives "5 to 9".
std::string range_text(const render::DivisionRange& r) {
  std::string text = std::to_string(r.first);
  if (r.last > r.first) text += (r.last == r.first + 1 ? ", " : " to ") + std::to_string(r.last);
  return text;
}

// "Divisions reached: 21 of 361; not reached: 1 to 17, 19 to 35, ...", the
// ranges on the line itself where they fit, else on lines of their own below
// it, at most MAX_RANGE_LINES of them and then how many more there are.
std::string unreached_section(const std::string& lead, const TableAnalysis& analysis) {
  std::string one_line = lead;
  for (size_t i = 0; i < analysis.unreachable.size(); ++i) {
    one_line += (i == 0 ? " " : ", ") + range_text(analysis.unreachable[i]);
  }
  // The one line will do only when analysis.unreachable holds every range there is: the analysis
  // keeps just the first MAX_KEPT_RANGES, and a cut-off list must not pass for a whole one.
  if (analysis.unreachable.size() == analysis.unreachable_ranges && one_line.size() <= LINE_WIDTH) {
    return one_line + "\n";
  }
  const std::string indent = "    ";
  std::string text = lead + "\n", line = indent;
  size_t lines = 0, shown = 0;
  for (const render::DivisionRange& r : analysis.unreachable) {
    // Measured against the count of all ranges, not of those kept, so that the comma is left off
    // only after the true last range.
    const bool last = shown + 1 == analysis.unreachable_ranges;
    const std::string item = range_text(r) + (last ? "" : ",");
    // The 1 is the space before the item. A line that holds only the indent takes its item
    // whatever the length, so no empty line is written.
    if (line.size() > indent.size() && line.size() + 1 + item.size() > LINE_WIDTH) {
      // The line in hand is not in text yet but counts towards the limit: with 19 lines written it
      // becomes the 20th, added after the loop. The item that did not fit is not in shown, so it
      // falls to the remainder below.
      if (lines + 1 == MAX_RANGE_LINES) break;
      text += line + "\n";
      ++lines;
      line = indent;
    }
    if (line.size() > indent.size()) line += " ";
    line += item;
    ++shown;
  }
  text += line + "\n";
  if (shown < analysis.unreachable_ranges) {
    uint64_t listed = 0;
    for (size_t i = 0; i < shown; ++i) {
      // Both ends belong to the range: 19 to 35 is 35 - 19 + 1 = 17 divisions.
      listed += analysis.unreachable[i].last - analysis.unreachable[i].first + 1;
    }
    // Taken from the counts and not by adding up ranges, since those past MAX_KEPT_RANGES are not
    // held: 21 reached of 361 leave 340, and the divisions already listed come off that.
    const uint64_t missing = analysis.division_count - analysis.reachable;
    text += indent + "and " + std::to_string(analysis.unreachable_ranges - shown) +
            " more ranges of " + std::to_string(missing - listed) + " divisions\n";
  }
  return text;
}

// Breaks a list at its commas into lines of at most LINE_WIDTH characters
// (a single item longer than that keeps its own line).
std::string wrapped(const std::string& list, const std::string& indent) {
  std::string text, line = indent;
  size_t at = 0;
  while (at < list.size()) {
    size_t comma = list.find(", ", at);
    // The item keeps its comma but not the space after it, so a broken line ends in the comma: "A,
    // B, C" gives "A,", "B," and "C".
    std::string item =
        list.substr(at, comma == std::string::npos ? std::string::npos : comma + 1 - at);
    at = comma == std::string::npos ? list.size() : comma + 2;
    if (line.size() > indent.size() && line.size() + 1 + item.size() > LINE_WIDTH) {
      text += line + "\n";
      line = indent;
    }
    if (line.size() > indent.size()) line += " ";
    line += item;
  }
  return text + line + "\n";
}

std::string plate_section(const render::PlateDrilling& p, const input::DrillingSetup& setup) {
  const char* name = p.plate == render::Plate::LETTER ? "Letter plate" : "Number plate";
  std::string text = std::string(name) + ", " + std::to_string(p.holes) + " holes: drill " +
                     std::to_string(p.drilled.size());
  const std::string list = hole_list(p.plate, p.drilled);
  // The 2 is the ", " that joins the list to the count.
  if (text.size() + 2 + list.size() <= LINE_WIDTH) {
    if (!list.empty()) text += ", " + list;
    text += "\n";
  } else {
    text += ":\n" + wrapped(list, "    ");
  }
  // The nearest pair needs two drilled holes; with none or one there is no distance to give.
  if (p.drilled.size() < 2) return text;

  const double chord =
      render::chord_length(p.nearest_steps, p.holes, static_cast<double>(setup.diameter_mm));
  const std::string first = hole_label(p.plate, p.nearest_first);
  const std::string second = hole_label(p.plate, p.nearest_second);
  text += "  Nearest drilled holes " + first + " and " + second + ": " +
          render::turn_fraction_degrees(p.nearest_steps, p.holes) + " deg apart, " +
          format_length(chord, setup.unit, 3) + " centre to centre\n";
  return text;
}

}  // namespace

// Puts the text together from figures already gathered and prints nothing itself. The analysis
// must be that of this same table, as the sentences mix the counts of both.
std::string drilling_summary(const std::string& table_name, const DivisionTable& table,
                             const TableAnalysis& analysis, const input::DrillingSetup& setup) {
  std::string text =
      table_name + ": two-plate vernier for " + std::to_string(table.divisions) +
      " divisions, plates of " + std::to_string(table.letter_holes) + " and " +
      std::to_string(table.number_holes) + " holes" +
      (table.planned ? ", on the crank of a " + std::to_string(table.ratio) + ":1 dividing head"
                     : "") +
      "\n";
  text += "Pitch circle " + format_length(setup.diameter_mm, setup.unit, 3) + " across, drill " +
          format_length(setup.drill_mm, setup.unit, 3) + "\n\n";
  text += plate_section(analysis.plates.letter, setup);
  text += plate_section(analysis.plates.number, setup);
  text += "\n";

  // One more than table.divisions, since 0 and the full turn both count: 360 divisions make 361.
  const std::string all = std::to_string(analysis.division_count);
  if (analysis.unreachable.empty()) {
    text += "Divisions reached: all " + all + " (0 to " + std::to_string(table.divisions) + ")\n";
  } else {
    text += unreached_section("Divisions reached: " + std::to_string(analysis.reachable) + " of " +
                                  all + "; not reached:",
                              analysis);
    text += "WARNING: the plates do not reach every division\n";
  }

  // Without a single row inexact is 0 as well, and the text below would call the table exact.
  if (analysis.reachable == 0) return text;
  if (analysis.inexact == 0) {
    text += analysis.unreachable.empty()
                ? "Exact vernier: every division lands exactly on a pair of holes\n"
                : "Exact: every division reached lands exactly on a pair of holes\n";
    return text;
  }
  // Arc length at the pitch circle, the radius times the angle in radians: 10 arc seconds on a
  // circle of 100 mm are 50 * 10 / 206264.8, about 0.0024 mm.
  const auto error_mm =
      static_cast<long double>(Extended(setup.diameter_mm) / 2 *
                               Extended(analysis.largest_error_arcsec) / ARCSEC_PER_RADIAN);
  // The table's figure is in hundredths, and its two decimals are taken digit by digit to keep a
  // zero among them: 1205 gives "12", "0" and "5", so 12.05.
  const std::string tolerance =
      table.planned
          ? "the table's " + std::to_string(table.largest_error_centiarcsec / 100) + "." +
                std::to_string(table.largest_error_centiarcsec % 100 / 10) +
                std::to_string(table.largest_error_centiarcsec % 10) + " arc seconds at the work"
          : "0.0001 deg";
  text += "Within tolerance: " + std::to_string(analysis.inexact) + " of " +
          std::to_string(analysis.reachable) + " divisions land within " + tolerance +
          ", not exactly\n";
  text += "Largest error: " + units::fixed_text(analysis.largest_error_arcsec, 3) +
          " arc seconds, " + format_length(error_mm, setup.unit, 5) +
          " at the pitch circle (division " + std::to_string(analysis.worst_division) + ")\n";
  return text;
}

}  // namespace plates::reader
