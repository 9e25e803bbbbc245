// What vernier-plates plan tells the machinist about a plan, of a dividing
// head with every method it allows (--head, --method, --angle) or of the
// plates alone: the plans side by side, and the one chosen and how it is
// worked. Its JSON for a program is plan_json.h, and what the two say
// alike (an option's name, why there is no plan) plan_words.h. One maker
// for both kinds of plan: the plates alone are the methods of a head of
// their ratio with the circles owned and no gears
// (workshop::plates_alone_plans()), told in their own words where the
// context says so (PlanContext::methods false): their options table by
// holes and error, no sum that proves an exact step, the plans nearest to
// exact beside whatever is chosen. Made from the plans as data and
// returned as strings; nothing here writes a file.
#ifndef PLATES_RENDER_PLAN_TEXT_H_
#define PLATES_RENDER_PLAN_TEXT_H_

#include <string>

#include "plates/render/plan_context.h"
#include "workshop/indexing_methods.h"

namespace plates::render {

std::string plan_console_text(const workshop::MethodPlans& plans, const PlanContext& context);

// The chosen plan's own lines ("Plan: ..." and how it is worked), as the
// text gives them: for the step sheet's first page too.
std::string method_plan_text(const workshop::MethodPlans& plans, const PlanContext& context);

}  // namespace plates::render

#endif  // PLATES_RENDER_PLAN_TEXT_H_
