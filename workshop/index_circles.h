// Simple indexing on a circle the machinist already owns.
//
// When M, the number of crank positions, divides the holes C of a circle,
// every division is q = floor(R/N) whole crank turns and r = (R mod N)*C/N
// holes on that circle: no plate needs drilling at all. The sector arms are
// set to take in r spaces, r + 1 holes counting the one the pin is in.
//
// When M = 1 (R/N whole) a division is q whole crank turns and no circle is
// needed at all, on any head: simple indexing by whole turns, given as the
// circle WHOLE_TURNS_CIRCLE of one hole, the pin back where it was.
#ifndef WORKSHOP_INDEX_CIRCLES_H_
#define WORKSHOP_INDEX_CIRCLES_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "workshop/crank_steps.h"

namespace workshop {

// The circles of the Brown & Sharpe plates 1 to 3 and of the Cincinnati
// plate (both sides), ascending.
extern const std::vector<uint64_t> BROWN_SHARPE_CIRCLES;
extern const std::vector<uint64_t> CINCINNATI_CIRCLES;

// The circles owned when nothing is said: both sets, ascending, each once.
std::vector<uint64_t> default_index_circles();

// The circles are taken as numbers: the --have list a user types is read
// by plates/input/circles_text.h.

struct SimpleIndexing {
  uint64_t circle;  // C, the holes of the circle used
  uint64_t turns;   // q, whole crank turns per division
  uint64_t holes;   // r, holes on the circle per division
};

// The "circle" of whole crank turns alone: no circle is used.
constexpr uint64_t WHOLE_TURNS_CIRCLE = 1;

// Whether the steps are whole crank turns alone, on no circle.
inline bool whole_turns_only(const SimpleIndexing& x) {
  return x.circle == WHOLE_TURNS_CIRCLE;
}

// The smallest owned circle that the M positions divide, and the crank's
// steps on it; empty when none does. For M = 1 whole turns, on no circle
// (whatever circles are owned).
std::optional<SimpleIndexing> simple_indexing(const CrankSteps& steps,
                                              const std::vector<uint64_t>& circles);

}  // namespace workshop

#endif  // WORKSHOP_INDEX_CIRCLES_H_
