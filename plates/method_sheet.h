// The step sheet of a plan that drills nothing (simple, differential or
// compound indexing, method_report.h): every step with the crank's whole
// turns and where its pin stands on the plate after it, and for compound
// indexing the plate's move and where its stop stands, both moves on every
// step; on page one the plan in words and, for differential indexing, the
// train drawn with each gear in its place.
//
// Where the pin stands is counted from the hole it starts in (hole 0) on
// the plate, so a miscount shows at the step where it happens. For the
// steps of an angle, step d stands at division d*k mod N.
#ifndef PLATES_METHOD_SHEET_H_
#define PLATES_METHOD_SHEET_H_

#include "plates/method_report.h"
#include "plates/step_sheet.h"

// Whether the chosen method has a sheet of this kind.
bool has_method_sheet(const MethodPlans& plans);

// The sheet of steps range.from to range.to (0 to N).
StepSheet method_step_sheet(const MethodPlans& plans, const MethodContext& context,
                            StepRange range);

// One step's text in the holes column, and its whole crank turns: for the
// tests and the page.
struct MethodStep {
  uint64_t division;   // where the work stands after the step
  uint64_t turns;      // whole crank turns of the step before its holes are counted
  uint64_t pin_hole;   // the crank pin's hole on its circle after it, from 0
  uint64_t stop_hole;  // compound: the plate's stop on its circle after it, from 0
  std::string text;
};
MethodStep method_step(const MethodOption& option, uint64_t step, uint64_t divisions,
                       uint64_t laps);

#endif  // PLATES_METHOD_SHEET_H_
