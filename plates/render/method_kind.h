// The name of each kind of plan, as the JSON's "kind" and the steps'
// "method" give it ("standard-circle", "single-plate", "two-plate", ...).
// The plan of the plates alone (workshop::PlanKind) and the methods of a
// head (workshop::Method) name the same plans alike, so each name is said
// once, here, and a method that is one of the plates' plans takes its name.
#ifndef PLATES_RENDER_METHOD_KIND_H_
#define PLATES_RENDER_METHOD_KIND_H_

#include "workshop/indexing_methods.h"
#include "workshop/plan_search.h"

namespace plates::render {

// A plan of whole crank turns alone, which names no circle.
constexpr const char* WHOLE_TURNS_KIND = "whole-turns";

// "standard-circle", "single-plate", "two-plate"; "none" for NONE.
const char* plan_kind_name(workshop::PlanKind kind);

// Simple indexing, one plate and two as plan_kind_name() names them;
// the others ("differential", "compound", "dial") as workshop::method_name().
const char* method_kind_name(workshop::Method method);

}  // namespace plates::render

#endif  // PLATES_RENDER_METHOD_KIND_H_
