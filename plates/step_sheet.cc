// The step sheet: see step_sheet.h.
#include "plates/step_sheet.h"

#include <algorithm>
#include <cctype>
#include <numbers>

#include "plates/drilling_summary.h"
#include "plates/hole_label.h"

namespace {

using Wide = unsigned __int128;

// Half a turn is 180 * 3600 = 648000 seconds of arc and pi radians, so dividing an angle in
// seconds by this gives the radians that a radius can be multiplied by.
constexpr long double ARCSEC_PER_RADIAN = 648000.0L / std::numbers::pi_v<long double>;
// A hole list longer than this is left to the drilling list and the drawing.
constexpr size_t MAX_LISTED_CHARS = 400;

// Takes decimal digits alone, so an empty text, a sign, a space or a decimal point gives nothing.
// The limit of 19 digits, leading zeros included, keeps the value below 10^19, which fits in 64
// bits, so the sum in the loop can't overflow.
std::optional<uint64_t> whole_number(const std::string& text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

// The count of holes to drill is given in each case; the list follows it only when hole_list()
// returns one of at most MAX_LISTED_CHARS characters.
std::string plate_line(const PlateDrilling& p) {
  const bool letter = p.plate == Plate::LETTER;
  std::string line = std::string(letter ? "Letter plate, " : "Number plate, ") +
                     std::to_string(p.holes) + " holes: drill " + std::to_string(p.drilled.size());
  const std::string list = hole_list(p.plate, p.drilled);
  if (list.empty()) return line + ".";
  if (list.size() > MAX_LISTED_CHARS) return line + " (see the drilling list and the drawing).";
  return line + ", " + list + ".";
}

// Both ends of a range belong to it. A range of two is written as two numbers and a longer one
// with "to": {3,3}, {5,6}, {8,11} gives "3, 5, 6, 8 to 11".
std::string range_text(const std::vector<DivisionRange>& ranges) {
  std::string text;
  for (const DivisionRange& r : ranges) {
    if (!text.empty()) text += ", ";
    text += std::to_string(r.first);
    if (r.last > r.first) text += (r.last == r.first + 1 ? ", " : " to ") + std::to_string(r.last);
  }
  return text;
}

}  // namespace

// Returns nothing on success and the message otherwise, in which case *paper keeps its old value.
// Case is ignored in the match, but the message repeats the text as it was typed.
std::optional<std::string> parse_paper(const std::string& text, Paper* paper) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "a4") {
    *paper = Paper::A4;
  } else if (lower == "letter") {
    *paper = Paper::LETTER;
  } else {
    return "--paper " + text + ": the paper is a4 or letter";
  }
  return std::nullopt;
}

// A missing end falls back to the table's own, 0 or N, and N itself is allowed because the full
// turn is a step too. *range is written only after every check has passed. Equal ends are valid
// and give one step.
std::optional<std::string> make_step_range(const std::optional<std::string>& from,
                                           const std::optional<std::string>& to, uint64_t divisions,
                                           StepRange* range) {
  StepRange r{0, divisions};
  const std::string span = "a division from 0 to " + std::to_string(divisions);
  if (from) {
    auto value = whole_number(*from);
    if (!value || *value > divisions) return "--from " + *from + ": the first step must be " + span;
    r.from = *value;
  }
  if (to) {
    auto value = whole_number(*to);
    if (!value || *value > divisions) return "--to " + *to + ": the last step must be " + span;
    r.to = *value;
  }
  if (r.from > r.to) {
    return "--from " + std::to_string(r.from) + " is beyond --to " + std::to_string(r.to) +
           ": the range would print no step";
  }
  *range = r;
  return std::nullopt;
}

// Whole turns completed between the previous division and this one: floor(d*R/N) -
// floor((d-1)*R/N). Rounding the running totals, not each step, keeps errors from adding up. With
// N = 7 and R = 40 the steps are 5, 6, 6, 5, 6, 6, 6, which sum to 40.
uint64_t crank_turns(uint64_t division, uint64_t divisions, uint64_t ratio) {
  // Division 0 has no step before it, and d - 1 would wrap round in the unsigned type.
  if (division == 0) return 0;
  // The products are taken in 128 bits, since division * ratio may not fit in 64.
  const Wide d = division, n = divisions, r = ratio;
  return static_cast<uint64_t>(d * r / n - (d - 1) * r / n);
}

// Needs table.rows in ascending order of division and range.from no greater than range.to, as
// make_step_range() ensures. The title, plan and warnings describe the whole table; the range
// limits only the steps.
StepSheet step_sheet_for_table(const std::string& table_name, const DivisionTable& table,
                               const TableAnalysis& analysis, const DrillingSetup& setup,
                               StepRange range) {
  StepSheet s{};
  const std::string n = std::to_string(table.divisions);
  const std::string a = std::to_string(table.letter_holes);
  const std::string b = std::to_string(table.number_holes);
  const bool exact = analysis.inexact == 0;
  s.divisions = table.divisions;
  s.show_turns = false;
  s.setup = setup;
  // These are addresses inside the caller's analysis, not copies, so the analysis must outlive any
  // use of them through the sheet.
  s.plates = {&analysis.letter, &analysis.number};
  s.title = "Two-plate vernier for " + n + " divisions: plates of " + a + " and " + b + " holes";
  s.summary = "Plates on the spindle. " +
              std::string(exact ? "Exact." : "Within the 0.0001 degree tolerance.") +
              " Division 0: holes A and 1 in line.";

  s.plan.push_back("From " + table_name + ". The letter plate has " + a +
                   " holes, labelled A, B, C, ...; the number plate " + b +
                   " holes, labelled 1, 2, 3, .... Either plate can be the movable one. Pitch "
                   "circle " +
                   format_length(setup.diameter_mm, setup.unit, 3) + ", drill " +
                   format_length(setup.drill_mm, setup.unit, 3) + ".");
  s.plan.push_back("Holes to drill: " +
                   std::to_string(analysis.letter.drilled.size() + analysis.number.drilled.size()) +
                   " in all. " + plate_line(analysis.letter) + " " + plate_line(analysis.number));
  s.plan.push_back(
      "Ratio 1: the plates sit on the spindle and turn with the work, so no crank turns are "
      "counted.");
  if (exact) {
    s.plan.push_back("Exact: every division lands exactly on a pair of holes.");
  } else {
    // Arc length is radius times angle in radians. On a pitch circle of 100 mm, an error of 20.6
    // seconds of arc is 50 * 20.6 / 206265, about 0.005 mm.
    const long double error_mm =
        setup.diameter_mm / 2 * analysis.largest_error_arcsec / ARCSEC_PER_RADIAN;
    s.plan.push_back("Within tolerance: " + std::to_string(analysis.inexact) + " of " +
                     std::to_string(analysis.reachable) +
                     " divisions are off by a little; the largest error at the work is " +
                     fixed_text(analysis.largest_error_arcsec, 3) + " seconds of arc (division " +
                     std::to_string(analysis.worst_division) + "), " +
                     format_length(error_mm, setup.unit, 5) + " at the pitch circle.");
  }
  s.plan.push_back(
      "To start: turn the plates until holes A and 1 are in line; that is division "
      "0. For each step, turn until the pair of holes it names is in line, and tick "
      "its box. Division " +
      n +
      " is the full turn, back at division 0. To turn the other way, work the "
      "steps from the end.");
  if (!analysis.unreachable.empty()) {
    s.warnings.push_back("The plates do not reach every division: not reached " +
                         range_text(analysis.unreachable) + ".");
  }

  // Both ends are printed, hence the + 1; with from beyond to, the unsigned difference would wrap
  // to a huge reservation.
  s.steps.reserve(range.to - range.from + 1);
  // Finds the first row at or after range.from, which may be a later division when the plates
  // don't reach that one.
  auto row =
      std::lower_bound(table.rows.begin(), table.rows.end(), range.from,
                       [](const TableRow& r, uint64_t division) { return r.division < division; });
  // Steps and rows advance together, but the row moves on only when its division matches. A
  // division without a row still gets a step, with its holes left empty: rows 0, 2, 3 printed from
  // 1 to 3 give an empty step, then two pairs.
  for (uint64_t d = range.from; d <= range.to; ++d) {
    std::string holes;
    if (row != table.rows.end() && row->division == d) {
      holes = pair_label(row->holes);
      ++row;
    }
    s.steps.push_back({d, 0, std::move(holes)});
  }
  return s;
}
