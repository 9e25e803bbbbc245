// The step sheet and the drilling programs of a workshop plan
// (vernier-plates plan), made from the plan itself as its table is: the
// steps from the plan's rows, the holes from the plan's drilling, so that
// the sheet, the programs and the table cannot disagree. The one plate of
// a plan that needs no second gets its drilling and program here, and the
// words of its sheet and of simple indexing's on a circle owned.
#ifndef PLATES_RENDER_PLAN_SHEET_H_
#define PLATES_RENDER_PLAN_SHEET_H_

#include "plates/input/drilling_setup.h"
#include "plates/render/division_steps.h"
#include "plates/render/drilling_program.h"
#include "plates/render/plates_to_drill.h"
#include "plates/render/step_sheet.h"
#include "workshop/angle_steps.h"
#include "workshop/plan_search.h"

namespace plates::render {

// The sheet of the plan's chosen option, a TWO_PLATE one, whose largest
// error at the work (hundredths of a second of arc, rounded up, as the
// plan's text states it; 0 where it is exact), drilling (plan_drilling())
// and steps (plan_steps()) are given; its steps those of range. For the steps of an angle (angle
// given, plan.steps its positions) the steps are in laps, in the order the work visits the
// divisions, and the sheet says so.
StepSheet plan_step_sheet(const workshop::WorkshopPlan& plan, uint64_t centiarcsec,
                          const PlatesToDrill& drilling, const StepPlan& steps,
                          const input::DrillingSetup& setup, input::StepRange range,
                          const workshop::AngleStep* angle = nullptr);

// A sheet's steps of range, from a plan's steps: those the command's step
// list and the web page give, worked out again on each pass; a step's
// division on the sheet is where it puts the work (DivisionStep::position).
StepSource plan_step_source(StepPlan steps, input::StepRange range);

// The programs for the same two plates.
ProgramJob plan_program_job(const workshop::WorkshopPlan& plan, const PlatesToDrill& drilling);

// The one plate of a SINGLE_PLATE plan: M holes, every one drilled,
// numbered from 1.
PlateDrilling one_plate_drilling(const workshop::PlanOption& option);

// The words of a plan by simple indexing (option), on an owned circle
// (STANDARD_CIRCLE, plate null) or on the one plate drilled for it
// (SINGLE_PLATE, its one_plate_drilling()), as a plan of the plates tells
// them: the title, the summary, and on page one the circle, the whole turns
// and holes of each step, the sector arms and how to start, counted from
// hole 1 at division 0; whole turns alone, where they serve, on no circle.
// Also whether the sheet shows the turns, and the one plate drawn. For the
// steps of an angle, as plan_step_sheet(). The sheet that says them is
// method_step_sheet() (method_sheet.h).
void simple_indexing_words(const workshop::CrankSteps& steps, const workshop::PlanOption& option,
                           const PlateDrilling* plate, const input::DrillingSetup& setup,
                           const workshop::AngleStep* angle, StepSheet* sheet);

// The program for the one plate of a SINGLE_PLATE plan.
ProgramJob one_plate_program_job(const workshop::WorkshopPlan& plan, const PlateDrilling& plate);

}  // namespace plates::render

#endif  // PLATES_RENDER_PLAN_SHEET_H_
