// The JSON objects vernier-plates plan prints: a plan, of a dividing head
// with every method it allows or of the plates alone, as one object for a
// program (the web page shows exactly this JSON), said as the console text
// says it (plan_text.h, the words both share in plan_words.h); and a
// refusal. Returned as strings; nothing here writes a file.
#ifndef PLATES_RENDER_PLAN_JSON_H_
#define PLATES_RENDER_PLAN_JSON_H_

#include <optional>
#include <string>

#include "plates/render/plan_context.h"
#include "workshop/indexing_methods.h"

namespace plates::render {

// The formats of the JSON objects vernier-plates plan prints, each named in
// the object's "format" field with its version, which changes when a field
// changes meaning or goes: the plan (plan_json_text()) and a refusal. docs/plan.schema.json and
// docs/refusal.schema.json describe them.
constexpr const char* PLAN_JSON_FORMAT = "vernier-plates-plan/1";
constexpr const char* REFUSAL_JSON_FORMAT = "vernier-plates-refusal/1";

std::string plan_json_text(const workshop::MethodPlans& plans, const PlanContext& context);

// A refusal as one JSON object: the field refused (as the page names its
// fields: "n", "diameter", "csv"; null where it is no field, such as an
// option that does not exist), the message as the command says it, and the
// exit status.
std::string refusal_json_text(const std::optional<std::string>& field, const std::string& message,
                              int status);

}  // namespace plates::render

#endif  // PLATES_RENDER_PLAN_JSON_H_
