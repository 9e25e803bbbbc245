// What vernier-plates plan tells the machinist about a plan, of a dividing
// head with every method it allows (--head, --method, --angle) or of the
// plates alone: the plans side by side, and the one chosen and how it is
// worked; and the same as one JSON object for a program (the web page
// shows exactly this JSON). One maker for both: the plates alone are the
// methods of a head of their ratio with the circles owned and no gears
// (workshop::plates_alone_plans()), told in their own words where the context says
// so (PlanContext::methods false): their options table by holes and error,
// no sum that proves an exact step, the plans nearest to exact beside
// whatever is chosen. Made from the plans as data and returned as strings;
// nothing here writes a file.
#ifndef PLATES_RENDER_METHOD_REPORT_H_
#define PLATES_RENDER_METHOD_REPORT_H_

#include <optional>
#include <string>

#include "plates/render/plan_report.h"
#include "workshop/angle_steps.h"
#include "workshop/indexing_methods.h"

namespace plates::render {

std::string plan_console_text(const workshop::MethodPlans& plans, const PlanContext& context);

std::string plan_json_text(const workshop::MethodPlans& plans, const PlanContext& context);

// The chosen plan's own lines ("Plan: ..." and how it is worked), as the
// text gives them: for the step sheet's first page too.
std::string method_plan_text(const workshop::MethodPlans& plans, const PlanContext& context);

// The largest error of a method's plan at the work, in hundredths of a
// second of arc rounded up, as the text and the JSON state it.
uint64_t method_error_centiarcsec(const workshop::MethodOption& option, uint64_t ratio);

// The text of `vernier-plates heads`: each head, its ratio, plates and gears.
std::string heads_list_text(const std::vector<workshop::DividingHead>& heads);

}  // namespace plates::render

#endif  // PLATES_RENDER_METHOD_REPORT_H_
