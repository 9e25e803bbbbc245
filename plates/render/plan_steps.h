// The steps of a workshop plan (vernier-plates plan), of whichever method it
// chose: simple indexing on an owned circle, one plate drilled all round, or
// two plates; and of the methods of a head (--head): differential and
// compound indexing and the dial too. One maker for both forms of plan. The step sheet, the
// command's step list and the web page all take a plan's steps from here; a new method of indexing
// adds its case here, with its own kind of step in division_steps.h.
#ifndef PLATES_RENDER_PLAN_STEPS_H_
#define PLATES_RENDER_PLAN_STEPS_H_

#include <optional>

#include "plates/render/division_steps.h"
#include "plates/render/plates_to_drill.h"
#include "workshop/indexing_methods.h"
#include "workshop/plan_search.h"

namespace plates::render {

// The steps of the plan's chosen method, of a head's methods or of the
// plates alone as the method it is (workshop::plan_method()); nothing when
// none fits. steps is the plan's N and ratio (the drilled search's). For two
// plates, drilling is the plan's (plan_drilling()): the holes the drawing
// beside the steps shows.
//
// For the steps of an angle (laps k > 1) the steps go in the order the work
// visits the divisions: step d stands at division d*k mod N, the last (d =
// N) back at division 0 after k turns of the work; so too compound and
// differential indexing that step k divisions at a time for N divisions.
// Two plates then take the pair of that division's row, and the whole crank
// turns between the real places of two steps' pairs: the crank has turned
// d*k*R/N at step d, that is row d*k mod N's whole turns and R for each lap
// before it. A circle (one plate drilled all round) is stepped as simple
// indexing is, its option's indexing being already the move of a step
// (make_method_plans()).
std::optional<StepPlan> plan_steps(const std::optional<workshop::MethodOption>& chosen,
                                   const workshop::CrankSteps& steps, const PlatesToDrill& drilling,
                                   uint64_t laps = 1);

}  // namespace plates::render

#endif  // PLATES_RENDER_PLAN_STEPS_H_
