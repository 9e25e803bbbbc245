// The words of a plan of plates (the search of the plates alone,
// workshop/plan_search.h), for the plan's report (method_report.h), which
// tells every plan, of a head or of the plates alone: the options table,
// a pair of plates' own lines, the suggestions, why nothing fits and what
// would, and an option as JSON; and a refusal as JSON. Returned as
// strings; nothing here writes a file.
#ifndef PLATES_RENDER_PLAN_REPORT_H_
#define PLATES_RENDER_PLAN_REPORT_H_

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "plates/render/plan_context.h"
#include "plates/render/plates_to_drill.h"
#include "workshop/plan_search.h"

namespace plates::render {

// The drilling of a two-plate option: which holes each plate has drilled,
// and the nearest two.
PlatesToDrill plan_drilling(const workshop::PlanOption& option, const workshop::CrankSteps& steps);

// The formats of the JSON objects vernier-plates plan prints, each named in
// the object's "format" field with its version, which changes when a field
// changes meaning or goes: the plan (plan_json_text()) and a refusal. docs/plan.schema.json and
// docs/refusal.schema.json describe them.
constexpr const char* PLAN_JSON_FORMAT = "vernier-plates-plan/1";
constexpr const char* REFUSAL_JSON_FORMAT = "vernier-plates-refusal/1";

// A refusal as one JSON object: the field refused (as the page names its
// fields: "n", "diameter", "csv"; null where it is no field, such as an
// option that does not exist), the message as the command says it, and the
// exit status.
std::string refusal_json_text(const std::optional<std::string>& field, const std::string& message,
                              int status);

// Pieces of the plan's report (method_report.h): the plates alone's
// options, a two-plate plan's own lines, the suggestions and the hint, and
// an option as one entry of "options".
std::string plan_options_text(const workshop::WorkshopPlan& plan, const PlanContext& context);
std::string two_plate_plan_text(const workshop::PlanOption& option,
                                const workshop::CrankSteps& steps, const PlanContext& context);
std::string plan_suggestions_text(const workshop::WorkshopPlan& plan, const PlanContext& context);
std::string plan_hint_text(const workshop::WorkshopPlan& plan, const PlanContext& context);
// Its first line, why nothing fits ("No plan fits: ..."), and what would as
// --json gives it; "" and nothing to give without a hint.
std::string plan_why_none(const workshop::WorkshopPlan& plan, const PlanContext& context);
nlohmann::ordered_json plan_fit_json(const workshop::WorkshopPlan& plan,
                                     const PlanContext& context);
nlohmann::ordered_json plan_option_json(const workshop::PlanOption& option,
                                        const workshop::CrankSteps& steps,
                                        const PlanContext& context);

}  // namespace plates::render

#endif  // PLATES_RENDER_PLAN_REPORT_H_
