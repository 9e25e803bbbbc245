// A plan's step sheet and drilling programs: see plan_sheet.h.
#include "plates/render/plan_sheet.h"

#include <numeric>

#include "io/progress.h"
#include "plates/render/count_text.h"
#include "plates/render/hole_label.h"
#include "plates/units/angle_text.h"
#include "workshop/plan_rows.h"

using io::progress_rows;
using io::PROGRESS_STRIDE;
using plates::units::angle_dms_text;
using workshop::AngleStep;
using workshop::CrankSteps;
using workshop::PlanOption;
using workshop::SimpleIndexing;
using workshop::TwoPlates;
using workshop::whole_turns_only;
using workshop::WorkshopPlan;

namespace plates::render {

namespace {

// A ratio of 1 stands for no dividing head, so the words on the crank and its positions are added
// only above 1.
std::string planned_for(const WorkshopPlan& plan) {
  const CrankSteps& s = plan.steps;
  std::string text =
      "Planned by vernier-plates plan for " + std::to_string(s.divisions) + " divisions";
  if (s.ratio > 1) {
    text += " on a " + std::to_string(s.ratio) + ":1 dividing head: on its crank the plates show " +
            std::to_string(s.positions) + " positions, and whole turns do the rest";
  }
  return text + ".";
}

// Gives the fraction in lowest terms and keeps the denominator even when it is 1: 40 and 6 give
// 20/3, 40 and 10 give 4/1. The two numbers must not both be zero, since their gcd would then be
// zero and divide them.
std::string fraction_text(uint64_t num, uint64_t den) {
  const uint64_t g = std::gcd(num, den);
  return std::to_string(num / g) + "/" + std::to_string(den / g);
}

// For the steps of an angle of k > 1 laps, page one says the order of the
// steps before it says how to start: not division order.
void say_laps(const AngleStep& angle, const CrankSteps& s, StepSheet* sheet) {
  // With one lap, step d stands at division d, so the order needs no explaining.
  if (angle.laps <= 1) return;
  const std::string n = std::to_string(s.divisions), k = std::to_string(angle.laps);
  // For 7 divisions in 3 laps on a 40:1 head, the work turns 3/7 of a turn at each step and the
  // crank 120/7. The divisions are then reached in the order 0, 3, 6, 2, 5, 1, 4 and back to 0.
  // That every division is met once rests on the laps and the divisions having no common factor.
  const std::string crank =
      s.ratio > 1 ? " (" + fraction_text(angle.laps * s.ratio, s.divisions) + " turns of the crank)"
                  : "";
  const std::string words =
      "Steps of " + angle_dms_text(angle) + ": each step turns the work " +
      fraction_text(angle.laps, s.divisions) + " of a turn" + crank +
      ", so the steps go in the order the work reaches the divisions, not in division order: "
      "step d stands at division d*" +
      k + " mod " + n + ", which the Division column gives, and in " + n +
      " steps the work goes round " + k + " times and stops at every division once.";
  // Goes in just before the last paragraph, the one on how to start. The plan must therefore hold
  // at least one paragraph already, and its last must be that one.
  sheet->plan.insert(sheet->plan.end() - 1, words);
}

// The words of whole crank turns alone: no circle, nothing drilled.
void whole_turns_words(const CrankSteps& s, uint64_t turns, const input::DrillingSetup& setup,
                       const AngleStep* angle, StepSheet* sheet_out) {
  StepSheet& sheet = *sheet_out;
  const std::string n = std::to_string(s.divisions);
  const std::string on = " on a " + std::to_string(s.ratio) + ":1 dividing head";
  // The turns are all there is to do at each step here, so they are shown whatever the ratio.
  sheet.show_turns = true;
  sheet.setup = setup;
  sheet.title = (angle == nullptr ? n + " divisions" : "Steps of " + angle_dms_text(*angle)) +
                " by whole turns of the crank" + on;
  const std::string every = angle == nullptr ? "division" : "step";
  sheet.summary = "Each " + every + ": " + plural(turns, "whole turn", "whole turns") +
                  " of the crank, on no circle. Exact. Division 0: the crank at zero.";
  // This fraction is for one division, while turns is the move of one step. For 10 divisions on a
  // 40:1 head in steps of 3 laps, the text says 4/1 turns a division and the summary says 12 turns
  // a step.
  sheet.plan.push_back("Planned by vernier-plates plan for " + n + " divisions" + on + ": " +
                       fraction_text(s.ratio, s.divisions) + " turns of the crank a division, " +
                       "whole turns, so no circle is needed and nothing is drilled.");
  sheet.plan.push_back(
      "To start: the crank at zero, marked where it stands; that is division 0. Each step gives "
      "the whole turns of the crank (" +
      std::to_string(turns) + " at every step), back to the mark; tick its box. Division " + n +
      " is the full turn, back at division 0.");
  // Called after both paragraphs are in, because say_laps places its words in front of the last
  // one.
  if (angle != nullptr) say_laps(*angle, s, &sheet);
}

}  // namespace

StepSheet plan_step_sheet(const WorkshopPlan& plan, uint64_t centiarcsec,
                          const PlatesToDrill& drilling, const StepPlan& steps,
                          const input::DrillingSetup& setup, input::StepRange range,
                          const AngleStep* angle) {
  const PlanOption& option = plan.chosen;
  // The error is stated in whole hundredths of a second, rounded up: none
  // only where there is none.
  const bool exact = centiarcsec == 0;
  // The values are matched to the fields of SheetPlan by position, so their order must follow its
  // declaration. The two plates are passed as pointers, not copies, and the drilling has to live
  // as long as anything that draws from them; MadePlan cannot be copied for that reason.
  SheetPlan words{planned_for(plan),
                  plan.steps.divisions,
                  plan.steps.ratio,
                  &drilling.letter,
                  &drilling.number,
                  exact,
                  static_cast<long double>(centiarcsec) / 100,
                  std::nullopt,
                  plan.steps.divisions + 1,
                  0,
                  {},
                  false,
                  setup};
  StepSheet sheet = step_sheet_words(words);
  // A null angle means the plain divisions of a turn, and the title from step_sheet_words stays.
  // For an angle the title is replaced and the order of the steps explained.
  if (angle != nullptr) {
    const TwoPlates& t = option.plates;
    sheet.title =
        "Steps of " + angle_dms_text(*angle) + ", two-plate vernier: plates of " +
        std::to_string(t.letter_holes) + " and " + std::to_string(t.number_holes) + " holes" +
        (plan.steps.ratio > 1 ? " on a " + std::to_string(plan.steps.ratio) + ":1 dividing head"
                              : "");
    say_laps(*angle, plan.steps, &sheet);
  }
  sheet.range = range;
  sheet.steps = plan_step_source(steps, range);
  // measure_steps is given only the sheet, so the range and the step source have to be set in it
  // before this call.
  static_cast<void>(measure_steps(&sheet));  // the plan's steps are always there to be had
  return sheet;
}

// Ten million steps take a second to measure: they report as the table's
// reader does, for the progress line of the work under way.
StepSource plan_step_source(StepPlan steps, input::StepRange range) {
  // The closure owns its StepPlan, moved in from the by-value parameter, so it can run after this
  // function has returned. Each run starts again at range.from, which lets the steps be measured
  // first and walked again later.
  return [steps = std::move(steps), range](const StepVisitor& visit) -> fault::Status {
    // Both ends are included: a range of 0 to 7 visits 8 steps, which is why the total reported
    // below adds 1.
    for (uint64_t d = range.from; d <= range.to; ++d) {
      const DivisionStep step = steps.step(d);
      visit({step.position, step.turns, step.holes});
      // The mask stands in for a remainder and needs PROGRESS_STRIDE to be a power of two: with a
      // stride of 8 it lets through d = 8, 16, 24. It tests d itself and not the rows done, so a
      // range from 5 would first report at d = 8, with 3 rows behind it. The bytes are 0 because
      // nothing is written here.
      if ((d & (PROGRESS_STRIDE - 1)) == 0) {
        progress_rows(d - range.from, range.to - range.from + 1, 0);
      }
    }
    return {};
  };
}

// The job points at the two plates in drilling and does not copy them, so drilling must outlive
// the job. The letter plate comes first.
ProgramJob plan_program_job(const WorkshopPlan& plan, const PlatesToDrill& drilling) {
  const CrankSteps& s = plan.steps;
  const TwoPlates& p = plan.chosen.plates;
  std::string head =
      s.ratio > 1 ? ", on the crank of a " + std::to_string(s.ratio) + ":1 dividing head" : "";
  return ProgramJob{{"vernier-plates plan: drilling programs for a two-plate vernier of " +
                         std::to_string(s.divisions) + " divisions",
                     "Plates of " + std::to_string(p.letter_holes) + " and " +
                         std::to_string(p.number_holes) + " holes" + head},
                    {&drilling.letter, &drilling.number}};
}

PlateDrilling one_plate_drilling(const PlanOption& option) {
  // For the first K steps only, the holes they use.
  if (option.count != 0) {
    // The count cuts the plan short, and the search has already listed the holes needed in
    // count_number. The list may be shorter than the circle, but the circle keeps its full number
    // of holes, so their places do not change.
    return plate_drilling_of(Plate::NUMBER, option.indexing.circle, option.count_number);
  }
  // Holes are counted from 0 here, while the sheet's text counts them from 1: a circle of 5 gives
  // 0, 1, 2, 3, 4.
  std::vector<uint64_t> all(option.indexing.circle);
  std::iota(all.begin(), all.end(), uint64_t{0});
  return plate_drilling_of(Plate::NUMBER, option.indexing.circle, std::move(all));
}

// Writes the words for two cases told apart by plate: a plate to drill where it is given, a circle
// already owned where it is null. Only words and settings are filled in; the range and the steps
// are left to the caller. The paragraphs are appended, so the sheet should come with an empty
// plan.
void simple_indexing_words(const CrankSteps& s, const PlanOption& option,
                           const PlateDrilling* plate, const input::DrillingSetup& setup,
                           const AngleStep* angle, StepSheet* sheet_out) {
  const SimpleIndexing& x = option.indexing;
  // Tested before anything is set, because a plan of whole turns has no circle to name and the
  // text below names one throughout.
  if (whole_turns_only(x)) {
    whole_turns_words(s, x.turns, setup, angle, sheet_out);
    return;
  }
  const std::string n = std::to_string(s.divisions);
  const std::string c = std::to_string(x.circle);
  const bool head = s.ratio > 1;
  StepSheet& sheet = *sheet_out;
  sheet.show_turns = head;
  sheet.setup = setup;
  sheet.one_plate = plate != nullptr;
  // The sheet keeps the pointer, so the plate must stay in place until the sheet has been drawn.
  if (plate != nullptr) sheet.plates = {plate};
  const std::string on = head ? " on a " + std::to_string(s.ratio) + ":1 dividing head" : "";
  const std::string title =
      plate != nullptr
          ? "One index plate of " + c + " holes for " + n + " divisions" + on
          : "Simple indexing for " + n + " divisions on the " + c + "-hole circle" + on;
  sheet.title = angle == nullptr   ? title
                : plate != nullptr ? "Steps of " + angle_dms_text(*angle) +
                                         ", one index plate of " + c + " holes" + on
                                   : "Steps of " + angle_dms_text(*angle) +
                                         ", simple indexing on the " + c + "-hole circle" + on;
  // For the steps of an angle the circle's move is a step's, k divisions.
  const std::string every = angle == nullptr ? "division" : "step";
  const std::string each = plural(x.turns, "whole turn", "whole turns") + " and " +
                           plural(x.holes, "hole", "holes") + " on the " + c + "-hole circle";
  // With a single position the pin returns to the hole it left, so the sector arms have nothing to
  // take in and are not mentioned.
  sheet.summary =
      (s.positions == 1 ? "Each " + every + ": " + plural(x.turns, "whole turn", "whole turns") +
                              " of the crank, the pin back in the same hole."
                        : "Each " + every + ": " + each + "; the sector arms take in " +
                              plural(x.holes, "space", "spaces") + ".") +
      " Exact. Division 0: the pin in hole 1" + (head ? ", crank at zero." : ".");
  const std::string planned =
      "Planned by vernier-plates plan for " + n + " divisions" +
      (head ? on + ": the crank has " + plural(s.positions, "position", "positions") +
                  " on the circle, and whole turns do the rest."
            : ".");
  // The pitch circle and drill size are given only for a plate to be drilled; a circle already
  // owned needs neither.
  sheet.plan.push_back(planned + " " +
                       (plate != nullptr
                            ? "One index plate of " + c + " holes, numbered 1 to " + c +
                                  " round the circle from the starting hole in the way the crank "
                                  "turns forward: drill all " +
                                  c + ". Pitch circle " +
                                  format_length(setup.diameter_mm, setup.unit, 3) + ", drill " +
                                  format_length(setup.drill_mm, setup.unit, 3) + "."
                            : "Simple indexing on the " + c +
                                  "-hole circle of an index plate you own: nothing to drill. "
                                  "Its holes are counted 1 to " +
                                  c +
                                  " from the hole the pin is in at division 0, on round in the way "
                                  "the crank turns forward."));
  if (s.positions == 1) {
    sheet.plan.push_back("Every " + every + " is " + plural(x.turns, "whole turn", "whole turns") +
                         " of the crank, the pin back in the hole it left.");
  } else {
    // Spaces and holes differ by one, since the hole the pin is in counts too: a move of 5 holes
    // sets the arms to 5 spaces, which is 6 holes.
    sheet.plan.push_back("Every " + every + " is " + each + ". Set the sector arms to take in " +
                         plural(x.holes, "space", "spaces") + " (" +
                         plural(x.holes + 1, "hole", "holes") +
                         ", counting the one the pin is in), and move them on after each step.");
  }
  // This paragraph must be the last one pushed, as say_laps inserts in front of it. The order on
  // the page is then the plan, the move, the laps and the start.
  sheet.plan.push_back(
      std::string("To start: the pin in hole 1") + (head ? ", the crank at zero" : "") +
      "; that is division 0. Each step gives " +
      (head ? "the whole turns of the crank (" + std::to_string(x.turns) +
                  " at every step), then the holes counted with the sector arms, and "
            : "") +
      "the hole the pin then stands in; tick its box. Division " + n +
      " is the full turn, back at division 0.");
  if (angle != nullptr) say_laps(*angle, s, &sheet);
}

// The hole count in the heading comes from the plate being drilled and the divisions from the
// plan. As with a pair, the job keeps a pointer, so the plate must outlive it.
ProgramJob one_plate_program_job(const WorkshopPlan& plan, const PlateDrilling& plate) {
  const CrankSteps& s = plan.steps;
  std::string head =
      s.ratio > 1 ? ", on the crank of a " + std::to_string(s.ratio) + ":1 dividing head" : "";
  ProgramJob job{{"vernier-plates plan: drilling program for one index plate of " +
                  std::to_string(plate.holes) + " holes for " + std::to_string(s.divisions) +
                  " divisions" + head},
                 {&plate}};
  job.one_plate = true;
  return job;
}

}  // namespace plates::render
