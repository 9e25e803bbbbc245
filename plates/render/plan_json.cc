// The plan's JSON and a refusal's: see plan_json.h.
#include "plates/render/plan_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "plates/input/head_text.h"
#include "plates/input/outside_text.h"
#include "plates/render/method_kind.h"
#include "plates/render/plan_words.h"
#include "plates/units/drill_clearance.h"
#include "workshop/plan_rows.h"
#include "workshop/work_tolerance.h"

using plates::input::plates_text;
using workshop::CompoundPlan;
using workshop::CrankSteps;
using workshop::DifferentialPlan;
using workshop::FitHint;
using workshop::GearMesh;
using workshop::Labelling;
using workshop::Method;
using workshop::MethodOption;
using workshop::MethodPlans;
using workshop::PlanKind;
using workshop::PlanOption;
using workshop::whole_turns_only;
using workshop::WorkshopPlan;

namespace plates::render {

namespace {

using Json = nlohmann::ordered_json;

// Keys print in the order they are first set, since the object is an ordered_json, so moving an
// assignment moves its line in the output. The kind decides the middle fields, and the drilling
// count, nearest spacing and error close every object whatever the kind.
Json option_json(const PlanOption& o, const CrankSteps& s, const PlanContext& c) {
  Json j;
  if (o.kind == PlanKind::STANDARD_CIRCLE && whole_turns_only(o.indexing)) {
    // Whole crank turns: no circle to name.
    j["kind"] = WHOLE_TURNS_KIND;
    j["turns"] = o.indexing.turns;
  } else {
    j["kind"] = plan_kind_name(o.kind);
  }
  // The first test repeats whole_turns_only because that branch has already written its turns and
  // must show no circle. A SINGLE_PLATE names its circle even where its holes come to nothing,
  // since the plate itself has to be drilled.
  if ((o.kind == PlanKind::STANDARD_CIRCLE && !whole_turns_only(o.indexing)) ||
      o.kind == PlanKind::SINGLE_PLATE) {
    j["circle"] = o.indexing.circle;
    j["turns"] = o.indexing.turns;
    j["holes"] = o.indexing.holes;
  }
  if (o.kind == PlanKind::TWO_PLATE) {
    j["letter_holes"] = o.plates.letter_holes;
    j["number_holes"] = o.plates.number_holes;
    j["letter_drilled"] = o.plates.letter_drilled;
    j["number_drilled"] = o.plates.number_drilled;
    j["labelling"] =
        o.plates.rule == Labelling::FIRST_LETTER_HOLE ? "first-letter-hole" : "first-number-hole";
  }
  j["holes_to_drill"] = o.holes_to_drill;
  // The spacing depends on the pitch circle of the request. A result of zero or less is written as
  // null, so a reader never takes it for a real distance.
  const double mm = units::nearest_spacing_mm(o, c.request.spacing.diameter_mm);
  if (mm > 0) {
    // Rounded to thousandths of a millimetre: 2.34567 becomes 2345.67, then 2346, then 2.346.
    j["nearest_mm"] = std::round(mm * 1000) / 1000;
  } else {
    j["nearest_mm"] = nullptr;
  }
  j["exact"] = option_is_exact(o);
  // The error is counted in hundredths of a second. The cast comes before the division, so 150
  // gives 1.5 and keeps its fraction.
  j["max_error_arcsec"] = static_cast<double>(plan_error_centiarcsec(o, s.ratio)) / 100;
  return j;
}

// Reads plan.hint without testing it, so a caller must know that the hint is there; chosen_json
// and plan_json_text both check first.
nlohmann::ordered_json plan_fit_json(const WorkshopPlan& plan, const PlanContext& c) {
  const FitHint& h = *plan.hint;
  const CrankSteps& s = plan.steps;
  Json fit;
  const double diameter_mm = units::least_diameter_mm(h.widest.spacing, c.request.spacing);
  const double drill_mm = units::largest_drill_mm(h.widest.spacing, c.request.spacing);
  // A diameter equal to the maximum is still given. One above it is written as null, because the
  // request could not ask for it.
  fit["diameter_mm"] = diameter_mm <= input::MAX_DIAMETER_MM ? Json(diameter_mm) : Json(nullptr);
  fit["drill_mm"] = drill_mm > 0 ? Json(drill_mm) : Json(nullptr);
  fit["with"] = option_json(h.widest, s, c);
  fit["tolerance_arcsec"] = h.tolerance_centiarcsec
                                ? Json(static_cast<double>(*h.tolerance_centiarcsec) / 100)
                                : Json(nullptr);
  return fit;
}

nlohmann::ordered_json plan_option_json(const PlanOption& option, const CrankSteps& steps,
                                        const PlanContext& context) {
  return option_json(option, steps, context);
}

// Takes one of three paths: without a head, the bare object of the drilled plan; for VERNIER, that
// same object behind a method name; for the rest, crank fields first and then what the method
// adds. A new method needs its own block only for fields beyond the crank's.
Json method_json(const MethodOption& o, const MethodPlans& plans, const PlanContext& c) {
  const CrankSteps& s = plans.drilled.steps;
  // The plates alone are told as the plan of plates each option is.
  if (!c.methods) return plan_option_json(o.drilled, s, c);
  if (o.method == Method::VERNIER) {
    Json j;
    j["method"] = method_name(o.method);
    // Merged after "method" is set, so that key stays first. The exactness and error come with the
    // merge, which is why this path returns without reaching the lines at the end.
    j.update(plan_option_json(o.drilled, s, c));
    if (c.count != 0) j["whole_turn"] = o.whole_turn;
    return j;
  }
  Json j;
  j["method"] = method_name(o.method);
  if (whole_turns_only(o.crank)) {
    // Whole crank turns: no circle to name.
    j["kind"] = WHOLE_TURNS_KIND;
    j["turns"] = o.crank.turns;
  } else {
    j["kind"] = method_kind_name(o.method);
    j["turns"] = o.crank.turns;
    j["circle"] = o.crank.circle;
    j["holes"] = o.crank.holes;
  }
  if (o.method == Method::DIFFERENTIAL) {
    const DifferentialPlan& d = o.differential;
    j["approximate"] = d.approximate;
    // Started as an array so that a plan with no meshes prints [] and not null. Each mesh becomes
    // a pair, driver first: 24 driving 48 is [24, 48].
    Json gears = Json::array();
    for (const GearMesh& m : d.gears) gears.push_back({m.driver, m.driven});
    j["gears"] = gears;
    j["plate_turns"] = d.plate_with_crank ? "with" : "against";
    j["idlers"] = d.idlers;
    j["laps"] = d.laps;
  }
  if (o.method == Method::COMPOUND) {
    const CompoundPlan& p = o.compound;
    j["plate_circle"] = p.plate_circle;
    j["plate_holes"] = p.plate_holes;
    j["plate_direction"] = p.plate_with ? "with" : "against";
    j["laps"] = p.laps;
    // p.plate is an index into the plates of the context's head and is not checked here, so the
    // context must carry the same head the plans were made with, as make_plan arranges.
    j["plate"] = plates_text({c.head.plates[p.plate]});
  }
  if (o.method == Method::DIAL) {
    // The shared crank fields written above do not apply to the dial, so they are taken out again
    // and only the kind stays. Erasing a key that was not set, as after whole turns, does nothing.
    j.erase("turns");
    j.erase("circle");
    j.erase("holes");
    j["marks"] = o.dial.marks;
    j["lines"] = o.dial.lines;
  }
  if (o.method == Method::PLATE) {
    j["holes_to_drill"] = o.drilled.holes_to_drill;
    const double mm = units::nearest_spacing_mm(o.drilled, c.request.spacing.diameter_mm);
    j["nearest_mm"] = mm > 0 ? Json(std::round(mm * 1000) / 1000) : Json(nullptr);
  }
  j["exact"] = method_option_exact(o);
  j["max_error_arcsec"] = static_cast<double>(method_error_centiarcsec(o, s.ratio)) / 100;
  if (c.count != 0) j["whole_turn"] = o.whole_turn;
  return j;
}

// What the plan is, or why there is none: as the text says it.
void chosen_json(const MethodPlans& plans, const PlanContext& c, Json* j) {
  // The chosen plan's fields go straight into the top object, made by the same function as the
  // entries of "options", so the two have the same shape.
  if (plans.chosen) {
    j->update(method_json(*plans.chosen, plans, c));
    return;
  }
  if (!c.methods) {
    (*j)["kind"] = "none";
    return;
  }
  (*j)["method"] = nullptr;
  (*j)["kind"] = "none";
  // Why none, and where the drilled plans were sought, why no plate fits
  // and what would.
  const std::string why = why_none(plans, c);
  // The hint concerns drilled plates, so it is given only where they were sought and no other
  // method was forced. In the line after, the text of why_none loses its last character; the test
  // for empty comes first because size() - 1 would wrap round on an empty string.
  const bool hinted = c.drilled && plans.drilled.hint &&
                      (!c.forced || *c.forced == Method::PLATE || *c.forced == Method::VERNIER);
  (*j)["why"] = !why.empty() ? why.substr(0, why.size() - 1)
                : hinted     ? plan_why_none(plans.drilled, c)
                             : "";
  if (hinted) (*j)["what_would_fit"] = plan_fit_json(plans.drilled, c);
}

}  // namespace

std::string plan_json_text(const MethodPlans& plans, const PlanContext& c) {
  const CrankSteps& s = plans.drilled.steps;
  Json j;
  j["format"] = PLAN_JSON_FORMAT;
  j["divisions"] = s.divisions;
  j["ratio"] = s.ratio;
  j["positions"] = s.positions;
  if (c.methods) {
    j["head"] = c.head_name.empty() ? Json(nullptr) : Json(c.head_name);
    if (c.angle) {
      j["angle_arcsec"] =
          static_cast<double>(c.angle->arcsec_num) / static_cast<double>(c.angle->arcsec_den);
      j["laps"] = c.angle->laps;
    }
    if (c.count != 0) j["count"] = c.count;
  }
  chosen_json(plans, c, &j);
  j["table"] = c.table ? Json(*c.table) : Json(nullptr);
  if (c.table_skipped) j["table_not_written"] = *c.table_skipped;
  Json options = Json::array();
  for (const MethodOption& o : plans.options) options.push_back(method_json(o, plans, c));
  j["options"] = options;
  if (!c.methods) {
    // The plates alone: the plans nearest to exact where none is, and
    // what would fit where nothing does.
    Json suggestions = Json::array();
    // Each suggestion repeats its own error as tolerance_arcsec, the same figure as its
    // max_error_arcsec.
    for (const PlanOption& o : plans.drilled.suggestions) {
      Json x = plan_option_json(o, s, c);
      x["tolerance_arcsec"] = static_cast<double>(plan_error_centiarcsec(o, s.ratio)) / 100;
      suggestions.push_back(x);
    }
    j["suggestions"] = suggestions;
    if (plans.drilled.hint) j["what_would_fit"] = plan_fit_json(plans.drilled, c);
  }
  return j.dump(2) + "\n";
}

// The message is cleaned before it is stored because dump() by default throws on a string that is
// not valid UTF-8, and a refusal would then print nothing.
std::string refusal_json_text(const std::optional<std::string>& field, const std::string& message,
                              int status) {
  Json j;
  j["format"] = REFUSAL_JSON_FORMAT;
  j["field"] = field ? Json(*field) : Json(nullptr);
  // As printable_text shows it on the terminal, and valid UTF-8 whatever
  // the arguments held.
  j["message"] = input::printable_text(message);
  j["status"] = status;
  return j.dump(2) + "\n";
}

}  // namespace plates::render
