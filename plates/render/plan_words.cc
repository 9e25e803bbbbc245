// What the plan's text and JSON say alike: see plan_words.h.
#include "plates/render/plan_words.h"

#include "plates/render/count_text.h"
#include "plates/units/drill_clearance.h"
#include "plates/units/tolerance_text.h"
#include "workshop/dial_indexing.h"
#include "workshop/plan_rows.h"
#include "workshop/work_tolerance.h"

using plates::units::centiarcsec_text;
using workshop::ceil_scaled;
using workshop::dial_marks_of;
using workshop::FitHint;
using workshop::Method;
using workshop::MethodOption;
using workshop::MethodPlans;
using workshop::PlanKind;
using workshop::PlanOption;
using workshop::whole_turns_only;
using workshop::WorkshopPlan;

namespace plates::render {

namespace {

// Needs plan.hint to be set, as it is read without a test; both callers check it. The first
// sentence must stay on one line with its newline at the end, because plan_why_none() takes
// everything up to the first newline as the reason.
std::string hint_text(const WorkshopPlan& plan, const PlanContext& c) {
  const FitHint& h = *plan.hint;
  const std::string within =
      c.request.tolerance.num == 0
          ? "exactly"
          : "within " +
                centiarcsec_text(
                    ceil_scaled({c.request.tolerance.num, c.request.tolerance.den}, 100)) +
                " seconds of arc";
  std::string text = "No plan fits: neither a pair of plates of up to " +
                     std::to_string(plan.plate_limit) + " holes each nor one plate of " +
                     plural(plan.steps.positions, "hole", "holes") + " reaches every position " +
                     within + " with holes that can be drilled on this circle.\n";
  text += "What would fit:\n";
  const double diameter_mm = units::least_diameter_mm(h.widest.spacing, c.request.spacing);
  // The circle and the drill are two separate ways to make the same widest plan fit, so both lines
  // name it. A circle above the largest diameter accepted as input is not offered, nor is a drill
  // that would have to be 0 or less.
  if (diameter_mm <= input::MAX_DIAMETER_MM) {
    text += "  a pitch circle of " + format_length(diameter_mm, c.setup.unit, 1) + " (" +
            option_name(h.widest) + " holes)\n";
  }
  if (const double drill_mm = units::largest_drill_mm(h.widest.spacing, c.request.spacing);
      drill_mm > 0) {
    text += "  a drill of at most " + format_length(drill_mm, c.setup.unit, 2) + " (" +
            option_name(h.widest) + " holes)\n";
  }
  if (h.tolerance_centiarcsec) {
    text += "  a tolerance of " + centiarcsec_text(*h.tolerance_centiarcsec) +
            " seconds of arc (--tolerance " + centiarcsec_text(*h.tolerance_centiarcsec) + ")\n";
  }
  return text;
}

}  // namespace

// The switch has no default: PlanKind::NONE breaks out to the last line, and a kind without a case
// would be named "none" too. The names go into the options tables and the hint alike, so a longer
// one also widens a table row.
std::string option_name(const PlanOption& o) {
  switch (o.kind) {
    case PlanKind::STANDARD_CIRCLE:
      if (whole_turns_only(o.indexing)) return "whole turns, no circle";
      return "index circle of " + std::to_string(o.indexing.circle);
    case PlanKind::SINGLE_PLATE:
      return "one plate of " + std::to_string(o.indexing.circle);
    case PlanKind::TWO_PLATE:
      return "plates of " + std::to_string(o.plates.letter_holes) + " and " +
             std::to_string(o.plates.number_holes);
    case PlanKind::NONE:
      break;
  }
  return "none";
}

std::string plan_hint_text(const WorkshopPlan& plan, const PlanContext& context) {
  return plan.hint ? hint_text(plan, context) : "";
}

std::string plan_why_none(const WorkshopPlan& plan, const PlanContext& context) {
  if (!plan.hint) return "";
  const std::string text = hint_text(plan, context);
  // Cuts the newline off with the rest, leaving a bare sentence. If there were no newline, find()
  // would give npos and substr() the whole text.
  return text.substr(0, text.find('\n'));
}

std::string why_none(const MethodPlans& plans, const PlanContext& c) {
  // The method asked for is left out where simple indexing serves: say so.
  const MethodOption* simple = nullptr;
  for (const MethodOption& o : plans.options) {
    if (o.method == Method::SIMPLE) simple = &o;
  }
  // Checked before the reasons of each method, because the method asked for may well be possible
  // and merely pointless. Whole turns answer any forced method; a circle answers the two that are
  // harder ways to the same steps, and the dial and plate methods go on to their own reasons.
  if (c.forced && simple != nullptr) {
    if (whole_turns_only(simple->crank)) {
      return "No plan: " + plural(simple->crank.turns, "whole turn", "whole turns") +
             " of the crank a step need no circle, train or plate: simple indexing "
             "(--method simple)\n";
    }
    if (*c.forced == Method::DIFFERENTIAL || *c.forced == Method::COMPOUND) {
      return std::string("No plan: simple indexing on the ") +
             std::to_string(simple->crank.circle) + "-hole circle serves, which " +
             (*c.forced == Method::DIFFERENTIAL ? "differential indexing" : "compound indexing") +
             " would only make harder (--method simple)\n";
    }
  }
  if (!c.forced) {
    return std::string(
               "No method serves: no circle, train or pair of circles of the head gives "
               "these steps") +
           (c.drilled ? ", and no plate can be drilled\n"
                      : "; give --diameter to plan plates to drill\n");
  }
  // Reading *c.forced is sound from here on, since a request with no forced method has already
  // returned.
  switch (*c.forced) {
    case Method::SIMPLE:
      return "No plan: no owned circle takes these steps by simple indexing\n";
    case Method::DIFFERENTIAL:
      // The tests go from the setup to the search: no head or gears given, a head that takes no
      // train, too few gears, and last no train found. Two gears are the least, as a train needs a
      // driver and a driven gear. In another order a later reason could hide the one to mend
      // first.
      if (c.head_name.empty() && c.head.gears.empty()) {
        return "No plan: differential indexing needs a head with change gears (--head bs, or "
               "--gears)\n";
      }
      if (!c.head.takes_train) return "No plan: this head takes no gear train to the plate\n";
      if (c.head.gears.size() < 2) return "No plan: no change gears (--gears)\n";
      return "No plan: no train of the owned gears serves with any owned circle\n";
    case Method::COMPOUND:
      return "No plan: no two circles of one plate give these steps" +
             std::string(c.request.tolerance.num == 0 ? " exactly\n" : " within the tolerance\n");
    case Method::DIAL:
      if (dial_marks_of(c.head) == 0) return "No plan: the head has no dial (--dial)\n";
      return "No plan: the dial's readings do not give these steps" +
             std::string(c.request.tolerance.num == 0
                             ? ": a step is less than a reading\n"
                             : " within the tolerance, or a step is less than a reading\n");
    case Method::PLATE:
    case Method::VERNIER:
      // With a diameter given the reason is about the circle, the drill and the tolerance, so this
      // returns nothing and plan_console_text() adds plan_hint_text() instead.
      if (!c.drilled) return "No plan: give --diameter to plan plates to drill\n";
      break;
  }
  return "";
}

uint64_t method_error_centiarcsec(const MethodOption& o, uint64_t ratio) {
  // A pair of plates keeps its error in the drilled option, and the other methods in the method
  // option itself. Both ways give hundredths of a second of arc at the work, so the table can
  // compare them.
  if (o.method == Method::VERNIER) return plan_error_centiarcsec(o.drilled, ratio);
  return work_error_centiarcsec(o.error, ratio);
}

}  // namespace plates::render
