// A plan's step sheet and drilling programs: see plan_sheet.h.
#include "plates/plan_sheet.h"

#include <numeric>

#include "io/progress.h"
#include "plates/count_text.h"
#include "plates/hole_label.h"
#include "plates/plan_steps.h"
#include "workshop/plan_rows.h"

namespace {

// The opening sentence of the plan text on a two-plate sheet. With a ratio of 1 the plates sit on
// the spindle and the sentence ends after the divisions. On a head it adds how many places the
// crank stops in: 100 divisions at 40:1 move the crank 2/5 of a turn each, so 5 positions serve
// all 100.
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

}  // namespace

// Needs a chosen option of two plates. The wording is made first by step_sheet_words(), then the
// range and the step source are put in, and measure_steps() comes last because it works on the
// sheet's steps.
StepSheet plan_step_sheet(const WorkshopPlan& plan, const TableAnalysis& drilling,
                          const DrillingSetup& setup, StepRange range) {
  const PlanOption& option = plan.chosen;
  // An exact option states an error of 0 without asking for one; otherwise the error comes as a
  // whole number of hundredths, so 1234 becomes 12.34 seconds of arc below.
  const bool exact = option_is_exact(option);
  // What the plan's table states: hundredths of a second, rounded up.
  const uint64_t centiarcsec = exact ? 0 : plan_error_centiarcsec(option, plan.steps.ratio);
  // The values are given by position, so their order must follow the fields of SheetPlan. The two
  // plates go in as pointers into drilling, not as copies.
  SheetPlan words{planned_for(plan),
                  plan.steps.divisions,
                  plan.steps.ratio,
                  &drilling.letter,
                  &drilling.number,
                  exact,
                  static_cast<long double>(centiarcsec) / 100,
                  std::nullopt,
                  drilling.reachable,
                  0,
                  {},
                  false,
                  setup};
  StepSheet sheet = step_sheet_words(words);
  sheet.range = range;
  // plan_steps() gives no value for a plan of kind NONE, so the caller must have an option chosen
  // before it gets here.
  sheet.steps = plan_step_source(*plan_steps(plan, drilling), range);
  measure_steps(&sheet);  // the plan's steps are always there to be had
  return sheet;
}

// Ten million steps take a second to measure: they report as the table's
// reader does, for the progress line of the work under way.
StepSource plan_step_source(StepPlan steps, StepRange range) {
  // The lambda owns the StepPlan moved into it, so the source can be run after this function has
  // returned, and again from the start each time. It computes each division when asked and stores
  // no list of steps.
  return [steps = std::move(steps), range](const StepVisitor& visit) -> std::optional<std::string> {
    // Both ends count: a range of 5 to 8 visits 5, 6, 7 and 8, a total of 4 for the progress line.
    // A range whose start is above its end visits nothing.
    for (uint64_t d = range.from; d <= range.to; ++d) {
      const DivisionStep step = steps.step(d);
      visit({step.position, step.turns, step.holes});
      // The mask stands for a remainder only while PROGRESS_STRIDE is a power of two. It tests d
      // itself, so reports fall on multiples of the stride wherever the range starts.
      if ((d & (PROGRESS_STRIDE - 1)) == 0) {
        progress_rows(d - range.from, range.to - range.from + 1, 0);
      }
    }
    // No complaint can arise here, since the steps are computed and not read from a file.
    return std::nullopt;
  };
}

// The job holds pointers to the two plates in drilling, so drilling must outlive it.
ProgramJob plan_program_job(const WorkshopPlan& plan, const TableAnalysis& drilling) {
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

// For an option of simple indexing whose plate is still to be made: every hole of the circle is
// drilled. Holes are numbered from 0 here, so a circle of 5 gives 0, 1, 2, 3, 4, while the sheet's
// text counts them from 1.
PlateDrilling one_plate_drilling(const PlanOption& option) {
  std::vector<uint64_t> all(option.indexing.circle);
  std::iota(all.begin(), all.end(), uint64_t{0});
  return plate_drilling_of(Plate::NUMBER, option.indexing.circle, std::move(all));
}

// A null plate means a circle already owned, with nothing to drill; otherwise the sheet is for one
// plate to be drilled. Only the wording and the plate list differ, the steps are found the same
// way. The sheet is given the pointer itself, so the plate must outlive it.
StepSheet indexing_step_sheet(const WorkshopPlan& plan, const PlateDrilling* plate,
                              const DrillingSetup& setup, StepRange range) {
  const CrankSteps& s = plan.steps;
  const SimpleIndexing& x = plan.chosen.indexing;
  const std::string n = std::to_string(s.divisions);
  const std::string c = std::to_string(x.circle);
  const bool head = s.ratio > 1;
  StepSheet sheet{};
  sheet.divisions = s.divisions;
  sheet.show_turns = head;
  sheet.setup = setup;
  sheet.one_plate = plate != nullptr;
  if (plate != nullptr) sheet.plates = {plate};
  const std::string on = head ? " on a " + std::to_string(s.ratio) + ":1 dividing head" : "";
  sheet.title = plate != nullptr
                    ? "One index plate of " + c + " holes for " + n + " divisions" + on
                    : "Simple indexing for " + n + " divisions on the " + c + "-hole circle" + on;
  // The move for one division. For 7 divisions at 40:1 on a 21-hole circle, 40/7 is 5 whole turns
  // and 5/7 of a turn, which is 15 holes.
  const std::string each = plural(x.turns, "whole turn", "whole turns") + " and " +
                           plural(x.holes, "hole", "holes") + " on the " + c + "-hole circle";
  // One position means that whole turns alone make a division, as 8 divisions at 40:1 take 5 turns
  // each; sector arms would then have nothing to measure, so they are not mentioned.
  sheet.summary =
      (s.positions == 1 ? "Each division: " + plural(x.turns, "whole turn", "whole turns") +
                              " of the crank, the pin back in the same hole."
                        : "Each division: " + each + "; the sector arms take in " +
                              plural(x.holes, "space", "spaces") + ".") +
      " Exact. Division 0: the pin in hole 1" + (head ? ", crank at zero." : ".");
  const std::string planned =
      "Planned by vernier-plates plan for " + n + " divisions" +
      (head ? on + ": the crank has " + plural(s.positions, "position", "positions") +
                  " on the circle, and whole turns do the rest."
            : ".");
  sheet.plan.push_back(
      planned + " " +
      (plate != nullptr ? "One index plate of " + c + " holes, numbered 1 to " + c +
                              " round the circle from the starting hole: drill all " + c +
                              ". Pitch circle " + format_length(setup.diameter_mm, setup.unit, 3) +
                              ", drill " + format_length(setup.drill_mm, setup.unit, 3) + "."
                        : "Simple indexing on the " + c +
                              "-hole circle of an index plate you own: nothing to drill. "
                              "Its holes are counted 1 to " +
                              c + " from the hole the pin is in at division 0."));
  if (s.positions == 1) {
    sheet.plan.push_back("Every division is " + plural(x.turns, "whole turn", "whole turns") +
                         " of the crank, the pin back in the hole it left.");
  } else {
    // Spaces and holes differ by one because the arms also enclose the hole the pin is in: 15
    // spaces show 16 holes.
    sheet.plan.push_back("Every division is " + each + ". Set the sector arms to take in " +
                         plural(x.holes, "space", "spaces") + " (" +
                         plural(x.holes + 1, "hole", "holes") +
                         ", counting the one the pin is in), and move them on after each step.");
  }
  sheet.plan.push_back(
      std::string("To start: the pin in hole 1") + (head ? ", the crank at zero" : "") +
      "; that is division 0. Each step gives " +
      (head ? "the whole turns of the crank (" + std::to_string(x.turns) +
                  " at every step), then the holes counted with the sector arms, and "
            : "") +
      "the hole the pin then stands in; tick its box. Division " + n +
      " is the full turn, back at division 0.");
  sheet.range = range;
  // An empty analysis is enough, because plan_steps() reads the drilling only for two plates.
  sheet.steps = plan_step_source(*plan_steps(plan, TableAnalysis{}), range);
  measure_steps(&sheet);
  return sheet;
}

// The job keeps the address of plate, which must outlive it.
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
