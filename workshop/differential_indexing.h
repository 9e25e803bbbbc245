// Differential indexing: N divisions exactly, with change gears and no plate
// to drill, on a head that takes a gear train from the spindle to the plate.
//
// The crank is indexed as for an approximate count A that simple indexing
// reaches: T whole turns and h holes on circle C, T + h/C = k*R/A, in k
// laps: for divisions k from 1 to DIFFERENTIAL_LAPS_MAX coprime to N, as
// compound indexing goes round (the work then turns k/N a step and stops
// at every division once in N steps); for the steps of an angle its own k
// (index_circles.h). The gears
// turn the plate by g = R*(A - N)/A for each turn of the spindle: a simple
// train g = a/b (a on the spindle, b on the plate's shaft) or a compound
// train g = (a*c)/(b*d), from the owned gears, each physical gear used once.
// With the crank at c turns and the plate at g*c/R, the pin moves
// c*(1 - g/R) on the plate, so c = k*R/N exactly: the work turns k/N a step.
// g > 0 turns the plate with the crank, g < 0 against it, set by the idlers.
//
// Preferred: one lap before more, and fewer laps before more; then a
// simple train, the fewest gears and idlers, A nearest N (the smaller A on
// a tie), and the train whose teeth come first.
// The crank's circle is the largest owned one that serves, as the makers'
// tables give it. Not while the spindle is geared to the table for spiral
// milling: the spindle's gearing is then taken.
#ifndef WORKSHOP_DIFFERENTIAL_INDEXING_H_
#define WORKSHOP_DIFFERENTIAL_INDEXING_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "workshop/dividing_head.h"
#include "workshop/exact_ratio.h"
#include "workshop/index_circles.h"

namespace workshop {

// The laps tried for divisions: k from 1 up to this, coprime to N.
constexpr uint64_t DIFFERENTIAL_LAPS_MAX = 10;

struct GearMesh {
  uint64_t driver;
  uint64_t driven;
};

struct DifferentialPlan {
  uint64_t approximate;     // A
  SimpleIndexing indexing;  // the crank's move on the plate each step
  std::vector<GearMesh>
      gears;  // the first driver on the spindle, the last driven on the plate's shaft
  bool plate_with_crank;
  uint64_t idlers;
  Ratio gear_ratio;   // g, plate turns per spindle turn, signed
  uint64_t laps = 1;  // k: the work turns k/N a step
};

// The preferred plan for N divisions stepped k at a time (gcd(k, N) = 1),
// with k from 1 to DIFFERENTIAL_LAPS_MAX (laps = 0) or k = laps alone (the
// steps of an angle); empty when the head takes no train, has no gears or
// no train serves.
std::optional<DifferentialPlan> differential_indexing(uint64_t divisions, uint64_t laps,
                                                      const DividingHead& head);

// Every plan that serves, in the order of preference above: for the tests.
std::vector<DifferentialPlan> differential_plans(uint64_t divisions, uint64_t laps,
                                                 const DividingHead& head);

// The idlers a train of so many meshes (1 simple, 2 compound) needs on this
// head to turn the plate the given way.
uint64_t train_idlers(const DividingHead& head, size_t meshes, bool with_crank);

// The exact proof, for k = laps, the plan's: the crank's move is on an owned
// circle and is k*R/A, the
// gears are owned (each used once) and give g with its sign, the idlers give
// that way, and a step then turns the work exactly k/N.
bool differential_plan_holds(const DifferentialPlan& plan, uint64_t divisions, uint64_t laps,
                             const DividingHead& head);

}  // namespace workshop

#endif  // WORKSHOP_DIFFERENTIAL_INDEXING_H_
