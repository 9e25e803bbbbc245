// The step sheet: see step_sheet.h.
#include "plates/render/step_sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "plates/input/outside_text.h"
#include "plates/render/division_steps.h"
#include "plates/render/hole_label.h"
#include "table/x87_extended.h"

using table::Extended;
using table::extended_pi;

namespace plates::render {

namespace {

using Wide = unsigned __int128;

// In x87's steps, the build's Extended (table/x87_extended.h), so that the
// length printed is x86-64's on any machine, the page's too.
constexpr Extended ARCSEC_PER_RADIAN = Extended(648000) / extended_pi();
// A hole list longer than this is left to the drilling list and the drawing.
constexpr size_t MAX_LISTED_CHARS = 400;

// Words one plate's part of the holes paragraph. The count of drilled holes is stated in all three
// endings, and each ends in a full stop, so the caller can join two plates with a space.
std::string plate_line(const PlateDrilling& p) {
  const bool letter = p.plate == Plate::LETTER;
  std::string line = letter ? "Letter plate (" : "Number plate (";
  line += std::to_string(p.holes) + " holes): drill " + std::to_string(p.drilled.size());
  const std::string list = hole_list(p.plate, p.drilled);
  // With nothing drilled the sentence stops at "drill 0", without a comma left hanging.
  if (list.empty()) return line + ".";
  // The limit is on the joined text, not on the number of holes: 200 holes in one run read "1 to
  // 200" and are listed, while far fewer scattered ones may not be. A text of exactly 400
  // characters is still listed.
  if (list.size() > MAX_LISTED_CHARS) return line + " (see the drilling list and the drawing).";
  return line + ", " + list + ".";
}

// Writes the ranges in the order given: 7-7, 9-10 and 12-20 become "7, 9, 10, 12 to 20". Two
// neighbours take a comma, as in hole_list.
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

// Both plate pointers must be set, as they are read without a test. The steps are left empty: the
// caller gives the sheet its source before measure_steps runs it.
StepSheet step_sheet_words(const SheetPlan& p) {
  StepSheet s{};
  const std::string n = std::to_string(p.divisions);
  const std::string a = std::to_string(p.letter->holes);
  const std::string b = std::to_string(p.number->holes);
  const std::string r = std::to_string(p.ratio);
  const bool head = p.ratio > 1;
  const input::DrillingSetup& setup = p.setup;
  s.divisions = p.divisions;
  s.show_turns = head;
  s.setup = setup;
  // The sheet keeps the pointers, not copies, so both drillings must outlive it.
  s.plates = {p.letter, p.number};
  // The bound of the error, to hundredths of a second: rounded up, so that
  // no division is off by more than it says.
  const std::string within =
      units::fixed_text(std::ceil(p.largest_error_arcsec * 100 - 1e-9L) / 100, 2);
  s.title = "Two-plate vernier for " + n + " divisions: plates of " + a + " and " + b + " holes" +
            (head ? " on a " + r + ":1 dividing head" : "");
  s.summary = std::string(head ? "Plates on the crank, " + r + " turns to a turn of the work. "
                               : "Plates on the spindle. ") +
              (p.exact ? "Exact." : "Within " + within + " seconds of arc at the work.") +
              " Division 0: holes A and 1 in line" + (head ? ", crank at zero." : ".");

  s.plan.push_back(p.source + " The letter plate has " + a +
                   " holes, labelled A, B, C, ...; the number plate " + b +
                   " holes, labelled 1, 2, 3, .... Either plate can be the movable one. Pitch "
                   "circle " +
                   format_length(setup.diameter_mm, setup.unit, 3) + ", drill " +
                   format_length(setup.drill_mm, setup.unit, 3) + ".");
  s.plan.push_back(
      "Holes to drill: " + std::to_string(p.letter->drilled.size() + p.number->drilled.size()) +
      " in all. " + plate_line(*p.letter) + " " + plate_line(*p.number));
  if (head) {
    s.plan.push_back("Ratio " + r + ": the plates sit on the crank of the dividing head, and " + r +
                     " turns of the crank make one turn of the work. Each step's Turns are the "
                     "whole turns the crank makes from the previous step's pair, after which it "
                     "turns on, less than one more turn, to the first place where this step's "
                     "pair comes into line.");
  } else {
    s.plan.push_back(
        "Ratio 1: the plates sit on the spindle and turn with the work, so no crank turns are "
        "counted.");
  }
  // The plates turn with the crank: an error there is R times the work's.
  const auto error_mm =
      static_cast<long double>(Extended(setup.diameter_mm) / 2 * Extended(p.largest_error_arcsec) *
                               static_cast<Extended>(p.ratio) / ARCSEC_PER_RADIAN);
  // Radius times angle in radians: a 100 mm circle, 10 seconds at the work and ratio 40 give 50 *
  // 10 * 40 / 206265, about 0.09696 mm. Both tolerance paragraphs below end with it.
  const std::string at_pitch_circle =
      format_length(error_mm, setup.unit, 5) + " at the pitch circle";
  // Exact is tested first, so the counts are then ignored. The next test asks whether a count was
  // given, not whether it is above zero; only in that branch are the reached and worst divisions
  // read.
  if (p.exact) {
    s.plan.push_back("Exact: every division lands exactly on a pair of holes.");
  } else if (p.inexact) {
    // Here the error is rounded to three decimals, while the summary's bound is rounded up to two:
    // 1.234 here stands beside 1.24 there.
    s.plan.push_back("Within tolerance: " + std::to_string(*p.inexact) + " of " +
                     std::to_string(p.reached) +
                     " divisions are off by a little; the largest error at the work is " +
                     units::fixed_text(p.largest_error_arcsec, 3) + " seconds of arc (division " +
                     std::to_string(p.worst_division) + "), " + at_pitch_circle + ".");
  } else {
    s.plan.push_back("Within tolerance: the largest error at the work is at most " + within +
                     " seconds of arc, " + at_pitch_circle + ".");
  }
  // The first literal is made a string because two plain literals cannot be joined with +.
  s.plan.push_back(std::string("To start: turn the plates until holes A and 1 are in line") +
                   (head ? ", with the crank at zero" : "") +
                   "; that is division 0. For each step, " +
                   (head ? "make the crank turns it gives, then turn on" : "turn") +
                   " until the pair of holes it names is in line, and tick its box. Division " + n +
                   " is the full turn, back at division 0. To turn the other way, work the steps "
                   "from the end.");
  // The list may hold only the first ranges, so "and more" keeps it from passing for the whole.
  if (!p.unreachable.empty()) {
    s.warnings.push_back("The plates do not reach every division: not reached " +
                         range_text(p.unreachable) + (p.more_unreachable ? ", and more" : "") +
                         ".");
  }
  return s;
}

// Runs the source once from end to end and keeps only the maxima, so memory does not grow with the
// steps.
fault::Status measure_steps(StepSheet* sheet) {
  StepMeasure m{0, 0, false};
  fault::Status taken = sheet->steps([&](const SheetStep& step) {
    m.most_turns = std::max(m.most_turns, step.turns);
    m.widest_holes = std::max(m.widest_holes, step.holes.size());
    // An empty pair adds no width but sets the flag: turns 0, 3, 1 with pairs "B2", "AA10" and
    // none measure 3, 4 and true.
    m.unreached = m.unreached || step.holes.empty();
  });
  // On a fault the sheet's earlier measure stays as it was; a partial pass is never stored.
  if (!taken) return taken;
  sheet->measure = m;
  return {};
}

}  // namespace plates::render
