// What a plan's console text (plan_text.h) and its JSON (plan_json.h) say
// alike: the name of a plan of the plates, the largest error of a method's
// plan, and why there is no plan, of a head's methods or of the plates,
// and what would fit. The JSON gives the first line of the text's reason,
// so the two cannot drift apart.
#ifndef PLATES_RENDER_PLAN_WORDS_H_
#define PLATES_RENDER_PLAN_WORDS_H_

#include <cstdint>
#include <string>

#include "plates/render/plan_context.h"
#include "workshop/indexing_methods.h"
#include "workshop/plan_search.h"

namespace plates::render {

// "plates of 37 and 41", "index circle of 20", "whole turns, no circle".
std::string option_name(const workshop::PlanOption& o);

// The largest error of a method's plan at the work, in hundredths of a
// second of arc rounded up, as the text and the JSON state it.
uint64_t method_error_centiarcsec(const workshop::MethodOption& option, uint64_t ratio);

// Why no plan of the plates fits and what would: the text's lines, and
// the first of them alone; empty where a plan fits.
std::string plan_hint_text(const workshop::WorkshopPlan& plan, const PlanContext& context);
std::string plan_why_none(const workshop::WorkshopPlan& plan, const PlanContext& context);

// Why no method gives a plan, as a line of the text; empty where the
// plates' own reason (plan_hint_text()) is the one to give.
std::string why_none(const workshop::MethodPlans& plans, const PlanContext& c);

}  // namespace plates::render

#endif  // PLATES_RENDER_PLAN_WORDS_H_
