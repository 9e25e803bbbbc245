// The steps of a workshop plan (vernier-plates plan), of whichever method it
// chose: simple indexing on an owned circle, one plate drilled all round, or
// two plates. The step sheet, the command's step list and the web page all
// take a plan's steps from here; a new method of indexing adds its case
// here, with its own kind of step in division_steps.h.
#ifndef PLATES_PLAN_STEPS_H_
#define PLATES_PLAN_STEPS_H_

#include <optional>

#include "plates/division_steps.h"
#include "plates/table_analysis.h"
#include "workshop/plan_search.h"

// The steps of the plan's chosen option; nothing when the plan has none
// (kind NONE). For two plates, drilling is the plan's (plan_drilling()): the
// holes the drawing beside the steps shows.
std::optional<StepPlan> plan_steps(const WorkshopPlan& plan, const TableAnalysis& drilling);

#endif  // PLATES_PLAN_STEPS_H_
