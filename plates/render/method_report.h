// What vernier-plates plan tells the machinist when it plans for a dividing
// head with every method the head allows (--head, --method, --angle): the
// methods side by side, ranked by the work at the machine, and the plan's
// steps; and the same as one JSON object. Made from the plans as data and
// returned as strings; nothing here writes a file.
#ifndef PLATES_RENDER_METHOD_REPORT_H_
#define PLATES_RENDER_METHOD_REPORT_H_

#include <optional>
#include <string>

#include "plates/render/plan_report.h"
#include "workshop/angle_steps.h"
#include "workshop/indexing_methods.h"

namespace plates::render {

std::string methods_console_text(const workshop::MethodPlans& plans, const PlanContext& context);

std::string methods_json_text(const workshop::MethodPlans& plans, const PlanContext& context);

// The chosen plan's own lines ("Plan: ..." and how it is worked), as the
// text gives them: for the step sheet's first page too.
std::string method_plan_text(const workshop::MethodPlans& plans, const PlanContext& context);

// The text of `vernier-plates heads`: each head, its ratio, plates and gears.
std::string heads_list_text(const std::vector<workshop::DividingHead>& heads);

}  // namespace plates::render

#endif  // PLATES_RENDER_METHOD_REPORT_H_
