// The step sheet and the drilling programs of a workshop plan of two plates
// (vernier-plates plan), made from the plan itself as its table is: the
// steps from the plan's rows, the holes from the plan's drilling, so that
// the sheet, the programs and the table cannot disagree.
#ifndef PLATES_PLAN_SHEET_H_
#define PLATES_PLAN_SHEET_H_

#include "plates/drilling_program.h"
#include "plates/drilling_setup.h"
#include "plates/step_sheet.h"
#include "plates/table_analysis.h"
#include "workshop/plan_search.h"

// The sheet of the plan's chosen option, a TWO_PLATE one, whose drilling
// (plan_drilling()) is given; its steps those of range.
StepSheet plan_step_sheet(const WorkshopPlan& plan, const TableAnalysis& drilling,
                          const DrillingSetup& setup, StepRange range);

// The programs for the same two plates.
ProgramJob plan_program_job(const WorkshopPlan& plan, const TableAnalysis& drilling);

#endif  // PLATES_PLAN_SHEET_H_
