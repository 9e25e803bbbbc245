// What a plan is told with besides the plan itself: what the command was
// asked (the request, the lengths in the user's unit, the head and its
// choices) and what it wrote. One shape for every plan: a plan of the
// plates alone (no --head) is a head of its ratio with the circles owned
// and no gears, planned with the drilled methods (plates_alone_context()).
#ifndef PLATES_RENDER_PLAN_CONTEXT_H_
#define PLATES_RENDER_PLAN_CONTEXT_H_

#include <cstdint>
#include <optional>
#include <string>

#include "plates/input/drilling_setup.h"
#include "workshop/angle_steps.h"
#include "workshop/dividing_head.h"
#include "workshop/indexing_methods.h"
#include "workshop/plan_search.h"

namespace plates::render {

struct PlanContext {
  workshop::PlanRequest request = {};
  input::DrillingSetup setup = {};        // the lengths in the user's unit, for the text
  std::optional<std::string> table = {};  // the table written, if any
  // Why no table was written where one would have been: too large to want.
  std::optional<std::string> table_skipped = {};
  workshop::DividingHead head = {};  // with --ratio, --have and --gears applied
  std::string head_name = {};        // "" when no head was named
  std::optional<workshop::AngleStep> angle = {};
  std::optional<workshop::Method> forced = {};
  bool drilled = true;  // whether the drilled methods were planned (--diameter given)
  uint64_t count = 0;   // --count K: the first K steps only; 0 for the whole turn
  uint64_t laps = 1;    // k: the work turns k/N a step (the angle's laps)
  // The chosen plan's largest error at the work, in hundredths of a second
  // of arc rounded up (method_error_centiarcsec(), work_tolerance.h), worked out once with
  // the plan for its text and its sheet; 0 where it is exact.
  uint64_t error_centiarcsec = 0;
  // Whether every method of the head was planned (--head, --method,
  // --angle, ...), or the plates alone: the two are told in their own words.
  bool methods = false;
};

// The context of a plan of the plates alone: the head of the request's
// ratio, its one plate the circles owned, no gears to set.
inline PlanContext plates_alone_context(const workshop::PlanRequest& request,
                                        const input::DrillingSetup& setup) {
  PlanContext c{.request = request, .setup = setup};
  c.head = {"", request.ratio, {request.circles}, {}, false, 0};
  return c;
}

}  // namespace plates::render

#endif  // PLATES_RENDER_PLAN_CONTEXT_H_
