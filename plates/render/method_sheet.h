// The step sheet of every plan but a pair of plates' (plan_sheet.h): simple,
// differential or compound indexing, the crank's dial (plan_text.h), one
// plate drilled, of a head or of the plates alone: every step with the crank's whole
// turns and where its pin stands on the plate after it, and for compound
// indexing the plate's move and where its stop stands, both moves on every
// step; on page one the plan in words and, for differential indexing, the
// train drawn with each gear in its place.
//
// Where the pin stands is counted from the hole it starts in (hole 1) on
// the plate, so a miscount shows at the step where it happens. The steps
// are those of plan_steps() (plan_steps.h), the same the command's step
// list and the page give, each made again as the sheet is written. For the steps of
// an angle, step d stands at division d*k mod N.
#ifndef PLATES_RENDER_METHOD_SHEET_H_
#define PLATES_RENDER_METHOD_SHEET_H_

#include "plates/render/division_steps.h"
#include "plates/render/plan_context.h"
#include "plates/render/step_sheet.h"

namespace plates::render {

// The sheet of steps range.from to range.to (0 to N) of the plan's steps
// (plan_steps()), measured. The context's `methods` and the method choose
// page one's words: a head's plan is told as its console text tells it; the
// plates alone (simple indexing on an owned circle) and one plate drilled
// (plate, its one_plate_drilling()) as a plan of the plates
// (simple_indexing_words(), plan_sheet.h).
StepSheet method_step_sheet(const workshop::MethodPlans& plans, const PlanContext& context,
                            const PlateDrilling* plate, const StepPlan& steps,
                            input::StepRange range);

}  // namespace plates::render

#endif  // PLATES_RENDER_METHOD_SHEET_H_
