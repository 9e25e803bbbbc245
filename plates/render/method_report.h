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

struct MethodContext {
  PlanContext plan;             // the request as for the drilled plans
  workshop::DividingHead head;  // with --ratio, --have and --gears applied
  std::string head_name;        // "" when no head was named
  std::optional<workshop::AngleStep> angle;
  std::optional<workshop::Method> forced;
  bool drilled;        // whether the drilled methods were planned (--diameter given)
  uint64_t count = 0;  // --count K: the first K steps only; 0 for the whole turn
  uint64_t laps = 1;   // k: the work turns k/N a step (the angle's laps)
};

std::string methods_console_text(const workshop::MethodPlans& plans, const MethodContext& context);

std::string methods_json_text(const workshop::MethodPlans& plans, const MethodContext& context);

// The chosen plan's own lines ("Plan: ..." and how it is worked), as the
// text gives them: for the step sheet's first page too.
std::string method_plan_text(const workshop::MethodPlans& plans, const MethodContext& context);

// The text of `vernier-plates heads`: each head, its ratio, plates and gears.
std::string heads_list_text(const std::vector<workshop::DividingHead>& heads);

}  // namespace plates::render

#endif  // PLATES_RENDER_METHOD_REPORT_H_
