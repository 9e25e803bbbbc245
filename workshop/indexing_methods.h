// Every method a head allows for N, ranked by the work each costs at the
// machine, with the plan of each proved before it is offered:
// 1. simple indexing on an owned circle (nothing to set up),
// 2. differential indexing (gears to set; differential_indexing.h),
// 3. compound indexing (two moves a step; compound_indexing.h),
// 4. the crank's dial, on a head that has one (a reading a step, within
//    its stated error; dial_indexing.h),
// 5. one drilled plate of M holes, 6. two drilled plates, a vernier
//    (holes to drill; plan_search.h).
// The plan is the first, or the one method asked for. For the steps of an
// angle (angle_steps.h) N is the positions the steps visit and every method
// steps k of them at a time.
#ifndef WORKSHOP_INDEXING_METHODS_H_
#define WORKSHOP_INDEXING_METHODS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workshop/compound_indexing.h"
#include "workshop/dial_indexing.h"
#include "workshop/differential_indexing.h"
#include "workshop/dividing_head.h"
#include "workshop/plan_search.h"

namespace workshop {

enum class Method { SIMPLE, DIFFERENTIAL, COMPOUND, DIAL, PLATE, VERNIER };
constexpr Method ALL_METHODS[] = {Method::SIMPLE, Method::DIFFERENTIAL, Method::COMPOUND,
                                  Method::DIAL,   Method::PLATE,        Method::VERNIER};

// "simple", "differential", "compound", "dial", "plate", "vernier": the names the
// report, the JSON and --method give the methods (--method is read by
// plates/input/head_options.h).
const char* method_name(Method method);

struct MethodOption {
  Method method;
  // The crank's move on the plate each step, for the three methods that
  // drill nothing: T whole turns and h holes on circle C (for compound, the
  // first of its two moves).
  SimpleIndexing crank;
  DifferentialPlan differential;  // DIFFERENTIAL
  CompoundPlan compound;          // COMPOUND
  DialPlan dial;                  // DIAL
  PlanOption drilled;             // PLATE and VERNIER: the drilled plan
  Fraction error;                 // the largest, in crank turns; 0/1 exact
  // Whether it serves the whole turn, not only the first K steps asked for
  // (MethodRequest::count).
  bool whole_turn = true;
};

struct MethodRequest {
  PlanRequest request;  // N (the positions, for an angle), the head's ratio and circles
  DividingHead head;
  uint64_t laps = 1;  // k: the work turns k/N a step
  std::optional<Method> forced;
  bool drilled = true;  // whether to plan the drilled plates (a pitch circle is given)
  // Steps of an angle: every method turns the work by laps/N a step, compound
  // indexing too, which for divisions may go round any k times it finds.
  bool angle = false;
  // K: the first K steps only (1 to N), 0 for the whole turn. A method
  // need then reach only those: compound indexing within a tolerance is
  // held to K steps' error, the dial to the error of those steps.
  uint64_t count = 0;
};

struct MethodPlans {
  WorkshopPlan drilled;                // the drilled plans' search, as plan_search gives it
  std::vector<MethodOption> options;   // one per method the head allows, ranked
  std::optional<MethodOption> chosen;  // the first, or the one forced; empty when none
};

MethodPlans make_method_plans(const MethodRequest& request);

bool method_option_exact(const MethodOption& option);

// The plan of the plates alone (make_workshop_plan(), no head) as the method
// it is: simple indexing on an owned circle, one plate drilled or two;
// nothing when none fits. A plain plan is so the plan of a head of its
// ratio with the circles owned and no gears, whose methods are those that
// need no gears: one Method says what either plan is.
std::optional<MethodOption> plan_method(const PlanOption& option);

// The search of the plates alone as the methods it found (plan_method()):
// each option and the one chosen, the search itself kept as drilled.
MethodPlans plates_alone_plans(WorkshopPlan plan);

}  // namespace workshop

#endif  // WORKSHOP_INDEXING_METHODS_H_
