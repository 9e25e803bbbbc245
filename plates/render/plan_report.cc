// The plan's report: see plan_report.h.
#include "plates/render/plan_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "plates/input/outside_text.h"
#include "plates/render/count_text.h"
#include "plates/render/method_kind.h"
#include "plates/render/plates_to_drill.h"
#include "plates/units/drill_clearance.h"
#include "plates/units/tolerance_text.h"
#include "workshop/plan_rows.h"
#include "workshop/plate_drilling.h"

using plates::units::centiarcsec_text;
using workshop::ceil_scaled;
using workshop::CrankSteps;
using workshop::DrilledHoleLists;
using workshop::FitHint;
using workshop::Fraction;
using workshop::Labelling;
using workshop::PlanKind;
using workshop::PlanOption;
using workshop::plate_lattice;
using workshop::SimpleIndexing;
using workshop::TwoPlates;
using workshop::u128;
using workshop::whole_turns_only;
using workshop::WorkshopPlan;

namespace plates::render {

namespace {

using Json = nlohmann::ordered_json;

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

std::string error_text(const PlanOption& o, uint64_t ratio) {
  if (option_is_exact(o)) return "exact";
  return centiarcsec_text(plan_error_centiarcsec(o, ratio)) + " arcsec";
}

std::string spacing_text(const PlanOption& o, const PlanContext& c) {
  const double mm = units::nearest_spacing_mm(o, c.request.spacing.diameter_mm);
  if (mm == 0) return "-";
  return format_length(mm, c.setup.unit, 3);
}

std::string options_table(const std::vector<PlanOption>& options, const PlanContext& c,
                          bool with_tolerance) {
  char line[160];
  std::snprintf(line, sizeof line, "  %-26s %6s  %-12s %s\n", "plan", "holes", "nearest",
                with_tolerance ? "largest error (the --tolerance it needs)" : "largest error");
  std::string text = line;
  for (const PlanOption& o : options) {
    std::string error = error_text(o, c.request.ratio);
    if (with_tolerance && !option_is_exact(o)) {
      error += " (" + centiarcsec_text(plan_error_centiarcsec(o, c.request.ratio)) + ")";
    }
    std::snprintf(line, sizeof line, "  %-26s %6llu  %-12s %s\n", option_name(o).c_str(),
                  static_cast<unsigned long long>(o.holes_to_drill), spacing_text(o, c).c_str(),
                  error.c_str());
    text += line;
  }
  return text;
}

// How the crank is worked at each division of a plan of the plates whose
// pairs are off by at most error (crank turns).
std::string crank_steps_text(const CrankSteps& s, Fraction error) {
  if (s.ratio == 1) return "";
  const uint64_t q = s.turns_per_step;
  if (s.step_position == 0) {
    return "  Each division: " + plural(q, "whole turn", "whole turns") +
           " of the crank, the pin back in the same hole\n";
  }
  // A step is q + f turns and each pair is within e of its division, so the
  // move from one row's pair to the next is within 2e of q + f, and its
  // whole turns (the Turns column) are q while 2e < f < 1 - 2e. Beyond that
  // (an error near the step itself) the table says what each row takes.
  const u128 f = s.step_position, m = s.positions;
  const u128 e2 = static_cast<u128>(error.num) * 2 * m;
  if (f * error.den <= e2 || (m - f) * error.den <= e2) {
    return "  Each division: the whole turns of the crank the table's Turns column gives, then "
           "on to the division's pair of holes\n";
  }
  return "  Each division: " + plural(q, "whole turn", "whole turns") +
         " of the crank (the table's Turns column), then on, less than a turn, to the "
         "division's pair of holes\n";
}

std::string two_plate_text(const PlanOption& o, const CrankSteps& s, const PlanContext& c) {
  const PlatesToDrill d = plan_drilling(o, s);
  std::string text = "Plan: " + option_name(o) + " holes" +
                     (s.ratio == 1 ? " on the spindle" : " on the crank") + ", " +
                     plural(o.holes_to_drill, "hole", "holes") + " to drill\n";
  for (const PlateDrilling* p : {&d.letter, &d.number}) {
    text += std::string("  ") + (p->plate == Plate::LETTER ? "Letter" : "Number") + " plate, " +
            std::to_string(p->holes) + " holes: drill " + std::to_string(p->drilled.size()) + ", " +
            hole_list(p->plate, p->drilled) + "\n";
  }
  text += "  Nearest drilled holes " + spacing_text(o, c) + " apart centre to centre (drill " +
          format_length(c.setup.drill_mm, c.setup.unit, 3) + " and web " +
          format_length(c.request.spacing.web_mm, c.setup.unit, 3) + ")\n";
  if (option_is_exact(o)) {
    text += "  Exact: every division lands exactly on a pair of holes\n";
  } else {
    text += "  Within " + centiarcsec_text(plan_error_centiarcsec(o, c.request.ratio)) +
            " seconds of arc at the work at every division\n";
  }
  text += crank_steps_text(s, o.error);
  return text;
}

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

Json option_json(const PlanOption& o, const CrankSteps& s, const PlanContext& c) {
  Json j;
  if (o.kind == PlanKind::STANDARD_CIRCLE && whole_turns_only(o.indexing)) {
    // Whole crank turns: no circle to name.
    j["kind"] = WHOLE_TURNS_KIND;
    j["turns"] = o.indexing.turns;
  } else {
    j["kind"] = plan_kind_name(o.kind);
  }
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
  const double mm = units::nearest_spacing_mm(o, c.request.spacing.diameter_mm);
  if (mm > 0) {
    j["nearest_mm"] = std::round(mm * 1000) / 1000;
  } else {
    j["nearest_mm"] = nullptr;
  }
  j["exact"] = option_is_exact(o);
  j["max_error_arcsec"] = static_cast<double>(plan_error_centiarcsec(o, s.ratio)) / 100;
  return j;
}

}  // namespace

PlatesToDrill plan_drilling(const PlanOption& option, const CrankSteps& steps) {
  const TwoPlates& p = option.plates;
  DrilledHoleLists lists;
  if (option.count != 0) {
    // For the first K steps only, the holes their pairs use.
    lists.letter = option.count_letter;
    lists.number = option.count_number;
  } else if (p.within.num != 0) {
    // A plan within a tolerance keeps its drilled holes.
    for (uint64_t h = 0; h < p.letter_holes; ++h) {
      if (p.letter_set.contains(h)) lists.letter.push_back(h);
    }
    for (uint64_t h = 0; h < p.number_holes; ++h) {
      if (p.number_set.contains(h)) lists.number.push_back(h);
    }
  } else {
    lists =
        drilled_hole_lists(plate_lattice(p.letter_holes, p.number_holes), p.rule, steps.positions);
  }
  return PlatesToDrill{steps.divisions, steps.ratio,
                       plate_drilling_of(Plate::LETTER, p.letter_holes, lists.letter),
                       plate_drilling_of(Plate::NUMBER, p.number_holes, lists.number)};
}

std::string plan_options_text(const WorkshopPlan& plan, const PlanContext& context) {
  return options_table(plan.options, context, false);
}

nlohmann::ordered_json plan_fit_json(const WorkshopPlan& plan, const PlanContext& c) {
  const FitHint& h = *plan.hint;
  const CrankSteps& s = plan.steps;
  Json fit;
  const double diameter_mm = units::least_diameter_mm(h.widest.spacing, c.request.spacing);
  const double drill_mm = units::largest_drill_mm(h.widest.spacing, c.request.spacing);
  fit["diameter_mm"] = diameter_mm <= input::MAX_DIAMETER_MM ? Json(diameter_mm) : Json(nullptr);
  fit["drill_mm"] = drill_mm > 0 ? Json(drill_mm) : Json(nullptr);
  fit["with"] = option_json(h.widest, s, c);
  fit["tolerance_arcsec"] = h.tolerance_centiarcsec
                                ? Json(static_cast<double>(*h.tolerance_centiarcsec) / 100)
                                : Json(nullptr);
  return fit;
}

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

std::string two_plate_plan_text(const PlanOption& option, const CrankSteps& steps,
                                const PlanContext& context) {
  return two_plate_text(option, steps, context);
}

std::string plan_suggestions_text(const WorkshopPlan& plan, const PlanContext& context) {
  if (plan.suggestions.empty()) return "";
  return "No exact plan can be drilled. The drillable plans with the least error for their "
         "holes:\n" +
         options_table(plan.suggestions, context, true);
}

std::string plan_hint_text(const WorkshopPlan& plan, const PlanContext& context) {
  return plan.hint ? hint_text(plan, context) : "";
}

std::string plan_why_none(const WorkshopPlan& plan, const PlanContext& context) {
  if (!plan.hint) return "";
  const std::string text = hint_text(plan, context);
  return text.substr(0, text.find('\n'));
}

nlohmann::ordered_json plan_option_json(const PlanOption& option, const CrankSteps& steps,
                                        const PlanContext& context) {
  return option_json(option, steps, context);
}

}  // namespace plates::render
