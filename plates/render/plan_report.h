// What the plan's report (method_report.h) and its outputs share about a
// plan: the holes a pair of plates drills, and the formats of the JSON
// objects vernier-plates plan prints, a plan's and a refusal's, the
// refusal made here. Returned as values; nothing here writes a file.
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

}  // namespace plates::render

#endif  // PLATES_RENDER_PLAN_REPORT_H_
