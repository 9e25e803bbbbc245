// A plan's steps: see plan_steps.h.
#include "plates/plan_steps.h"

#include "workshop/plan_rows.h"

namespace {

std::string head_text(const CrankSteps& s) {
  return s.ratio > 1 ? " on a " + std::to_string(s.ratio) + ":1 dividing head" : " on the spindle";
}

}  // namespace

// Turns the chosen option into a name, a description, the plates and a function giving the step of
// any one division. That function holds copies of the numbers it needs, so steps can be asked for
// in any order.
std::optional<StepPlan> plan_steps(const WorkshopPlan& plan, const TableAnalysis& drilling) {
  const CrankSteps steps = plan.steps;
  const PlanOption& o = plan.chosen;
  const std::string divisions = std::to_string(steps.divisions) + " divisions" + head_text(steps);
  const bool on_head = steps.ratio > 1;
  switch (o.kind) {
    case PlanKind::STANDARD_CIRCLE:
    case PlanKind::SINGLE_PLATE: {
      const SimpleIndexing x = o.indexing;
      // Both kinds step alike; this only chooses the words, for a circle already owned or a plate
      // to drill.
      const bool standard = o.kind == PlanKind::STANDARD_CIRCLE;
      const std::string circle = std::to_string(x.circle) + "-hole circle";
      StepPlan p{standard ? "standard-circle" : "single-plate",
                 divisions + (standard ? ": simple indexing on the " + circle
                                       : ": one plate drilled all round, the " + circle),
                 steps.divisions,
                 on_head,
                 {{standard ? "Index circle of " + std::to_string(x.circle) + " holes"
                            : "Plate of " + std::to_string(x.circle) + " holes",
                   x.circle,
                   HoleNames::COUNTED,
                   {}}},
                 [steps, x](uint64_t d) {
                   // The turns and holes passed are those of a single division; d says which
                   // division the step is for.
                   return circle_step(d, steps.divisions, x.circle, x.turns, x.holes);
                 }};
      return p;
    }
    case PlanKind::TWO_PLATE: {
      // The drilling passed in must belong to these same plates: it supplies the lists of drilled
      // holes, while the hole counts come from the option.
      const TwoPlates& t = o.plates;
      StepPlan p{"two-plate",
                 divisions + ": plates of " + std::to_string(t.letter_holes) + " and " +
                     std::to_string(t.number_holes) + " holes",
                 steps.divisions,
                 on_head,
                 {{"Letter plate, " + std::to_string(t.letter_holes) + " holes", t.letter_holes,
                   HoleNames::LETTERS, drilling.letter.drilled},
                  {"Number plate, " + std::to_string(t.number_holes) + " holes", t.number_holes,
                   HoleNames::NUMBERS, drilling.number.drilled}},
                 [rows = PlanRows(steps, t), steps, on_head](uint64_t d) {
                   // PlanRows is built once, when the lambda is made, and then asked for one row a
                   // call; the row brings the crank turns and the pair of holes that meet.
                   const PlanRow row = rows.row(d);
                   return two_plate_step(d, steps.divisions, on_head, row.turns, row.pair, true);
                 }};
      return p;
    }
    case PlanKind::NONE:
      break;
  }
  // No option was chosen, so there are no steps; a caller that uses the value directly must rule
  // this kind out first.
  return std::nullopt;
}
