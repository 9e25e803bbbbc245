// The step sheet of a plan that drills nothing: see method_sheet.h.
#include "plates/method_sheet.h"

#include "workshop/exact_math.h"

namespace {

// Builds the step sheet of the chosen indexing method: title, summary, the plan in words and one
// row for each step of the range. has_method_sheet must have answered true first, since
// method_step_sheet and its title use the chosen option without testing it. method_step works out
// a row from the step's number alone, not from the row before, so a sheet printed in parts shows
// the same rows as a whole one.
std::string title_of(const MethodPlans& plans, const MethodContext& c) {
  const MethodOption& o = *plans.chosen;
  // The last arm takes whatever is neither simple nor differential, which is right only for the
  // methods has_method_sheet accepts.
  const char* what = o.method == Method::SIMPLE         ? "simple indexing"
                     : o.method == Method::DIFFERENTIAL ? "differential indexing"
                                                        : "compound indexing";
  std::string text = c.angle ? "Steps of " + angle_dms_text(*c.angle)
                             : std::to_string(plans.drilled.steps.divisions) + " divisions";
  text += std::string(", ") + what;
  if (!c.head_name.empty()) text += " on the " + c.head_name + " head";
  return text + ", " + std::to_string(plans.drilled.steps.ratio) + ":1";
}

std::string summary_of(const MethodOption& o) {
  const SimpleIndexing& x = o.crank;
  std::string text = std::to_string(x.turns) + " turns and " + std::to_string(x.holes) +
                     " holes on the " + std::to_string(x.circle) + "-hole circle a step";
  if (o.method == Method::DIFFERENTIAL) {
    text += ", as for " + std::to_string(o.differential.approximate) + "; gears";
    for (const GearMesh& m : o.differential.gears) {
      text += " " + std::to_string(m.driver) + "/" + std::to_string(m.driven);
    }
    text += ", " + std::to_string(o.differential.idlers) + " idler" +
            (o.differential.idlers == 1 ? "" : "s") + ", the plate " +
            (o.differential.plate_with_crank ? "with" : "against") + " the crank";
  }
  if (o.method == Method::COMPOUND) {
    const CompoundPlan& p = o.compound;
    text += ", then the plate " + std::to_string(p.plate_holes) + " holes on the " +
            std::to_string(p.plate_circle) + "-hole circle " + (p.plate_with ? "with it" : "back");
  }
  return text;
}

}  // namespace

bool has_method_sheet(const MethodPlans& plans) {
  return plans.chosen &&
         (plans.chosen->method == Method::SIMPLE || plans.chosen->method == Method::DIFFERENTIAL ||
          plans.chosen->method == Method::COMPOUND);
}

MethodStep method_step(const MethodOption& o, uint64_t d, uint64_t n, uint64_t laps) {
  MethodStep step{};
  // With 18 divisions and 5 laps, step 4 stands at 20 mod 18 = 2. The last step shows n, not the 0
  // the remainder would give. The product is taken in 128 bits, as two 64-bit numbers can overflow
  // 64.
  step.division = d == n ? n : static_cast<uint64_t>(static_cast<u128>(d) * laps % n);
  if (o.method == Method::COMPOUND) {
    const CompoundPlan& p = o.compound;
    // The whole turns to make before the holes are counted: the step's
    // travel is always these and the holes, whatever hole the pin is in.
    step.turns = d == 0 ? 0 : p.turns;
    // Whole turns bring the pin back to the same hole, so only the holes count: 7 holes on a
    // 20-hole circle put it at 21 mod 20 = 1 after step 3.
    step.pin_hole = static_cast<uint64_t>(static_cast<u128>(d) * p.holes % p.circle);
    const auto moved = static_cast<uint64_t>(static_cast<u128>(d) * p.plate_holes % p.plate_circle);
    // A plate turned back counts down from the top: 6 holes moved on a circle of 20 leave the stop
    // at 14. The outer remainder turns 20 into 0 when nothing is left over.
    step.stop_hole = p.plate_with ? moved : (p.plate_circle - moved) % p.plate_circle;
    if (d == 0) {
      step.text = "pin at 0 on " + std::to_string(p.circle) + ", stop at 0 on " +
                  std::to_string(p.plate_circle);
    } else {
      step.text = std::to_string(p.holes) + " on " + std::to_string(p.circle) + " to " +
                  std::to_string(step.pin_hole) + "; plate " + std::to_string(p.plate_holes) +
                  (p.plate_with ? " with" : " back") + " on " + std::to_string(p.plate_circle) +
                  " to " + std::to_string(step.stop_hole);
    }
    return step;
  }
  const SimpleIndexing& x = o.crank;
  // With 2 turns and 5 holes on a 20-hole circle a step is 45 holes, so step 3 puts the pin at 135
  // mod 20 = 15.
  const u128 per_step = static_cast<u128>(x.turns) * x.circle + x.holes;  // holes of the circle
  step.turns = d == 0 ? 0 : x.turns;
  step.pin_hole = static_cast<uint64_t>(static_cast<u128>(d) * per_step % x.circle);
  step.text = d == 0 ? "pin at 0 on " + std::to_string(x.circle)
                     : std::to_string(x.holes) + " on " + std::to_string(x.circle) + " to " +
                           std::to_string(step.pin_hole);
  return step;
}

StepSheet method_step_sheet(const MethodPlans& plans, const MethodContext& c, StepRange range) {
  const MethodOption& o = *plans.chosen;
  const uint64_t n = plans.drilled.steps.divisions;
  // Without an angle one lap makes step d stand at division d.
  const uint64_t laps = c.angle ? c.angle->laps : 1;
  StepSheet sheet{};
  sheet.title = title_of(plans, c);
  sheet.summary = summary_of(o);
  std::string words = method_plan_text(plans, c);
  size_t start = 0;
  while (start < words.size()) {
    const size_t end = words.find('\n', start);
    // When no newline is left, end is npos and the length still exceeds what remains, so the last
    // line is taken whole.
    std::string line = words.substr(start, end - start);
    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
    if (!line.empty()) sheet.plan.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  sheet.plan.push_back(
      "Start with the crank pin in a hole of its circle: that hole is hole 0, and each step "
      "says which hole the pin stands in after it, counted on from there" +
      std::string(o.method == Method::COMPOUND ? "; the plate's stop likewise on its circle."
                                               : "."));
  // The warning depends on the option alone, so a sheet of only the first steps carries it too.
  if (!method_option_exact(o)) {
    sheet.warnings.push_back(
        "Not exact: the error adds up step by step, to its largest at the last step.");
  }
  sheet.divisions = n;
  sheet.show_turns = true;
  sheet.setup = c.plan.setup;
  sheet.holes_header =
      o.method == Method::COMPOUND ? "Crank, then the plate" : "Crank on the plate";
  if (o.method == Method::DIFFERENTIAL) {
    sheet.train = differential_train_picture(o.differential);
  }
  // The range must be in order, as the count is unsigned and could wrap to a huge reserve. Steps 0
  // to 12 make 13 rows, step 0 being the starting position.
  sheet.steps.reserve(range.to - range.from + 1);
  for (uint64_t d = range.from; d <= range.to; ++d) {
    const MethodStep s = method_step(o, d, n, laps);
    // The pin's and the stop's holes reach the sheet only inside the text.
    sheet.steps.push_back({s.division, s.turns, s.text});
  }
  return sheet;
}
