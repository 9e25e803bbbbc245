// A plan's step sheet and drilling programs: see plan_sheet.h.
#include "plates/plan_sheet.h"

#include "vernier/progress.h"
#include "vernier/table_format.h"
#include "workshop/plan_rows.h"

namespace {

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

StepSheet plan_step_sheet(const WorkshopPlan& plan, const TableAnalysis& drilling,
                          const DrillingSetup& setup, StepRange range) {
  const PlanOption& option = plan.chosen;
  const bool exact = option_is_exact(option);
  // What the plan's table states: hundredths of a second, rounded up.
  const uint64_t centiarcsec = exact ? 0 : plan_error_centiarcsec(option, plan.steps.ratio);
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
  // The rows are worked out again each time, as the table writer does.
  const PlanRows rows(plan.steps, option.plates);
  // Ten million steps take a second to measure: they report as the
  // table's reader does, for the progress line of the work under way.
  sheet.steps = [rows, range](const StepVisitor& visit) -> std::optional<std::string> {
    for (uint64_t d = range.from; d <= range.to; ++d) {
      const PlanRow row = rows.row(d);
      visit({d, row.turns, pair_label(row.pair)});
      if ((d & (PROGRESS_STRIDE - 1)) == 0)
        progress_rows(d - range.from, range.to - range.from + 1, 0);
    }
    return std::nullopt;
  };
  measure_steps(&sheet);  // the plan's rows are always there to be had
  return sheet;
}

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
