// Indexing by the crank's dial: N divisions, or the steps of an angle, on a
// head whose crank carries a graduated dial (a rotary table's handwheel),
// with no plate, no gears and nothing to drill.
//
// The dial has M marks a turn and perhaps a vernier of L lines to a mark;
// U = M*L readings a turn (L = 1 without a vernier), the finest 1/U of a
// crank turn. Each step's place is worked out from division 0, never from
// the step before, so that the readings' errors do not add up: step d of N,
// stepped k at a time, puts the crank d*k*R/N turns from the start, and is
// read at the nearest reading, Q(d) = round(d*k*R*U/N) readings from the
// start (a place half-way between two is read at the later). The step is
// then the whole turns from the previous reading, (Q(d) - Q(d-1)) div U,
// and on, less than a turn, to the reading Q(d) mod U: mark (Q mod U) div
// L, vernier line (Q mod U) mod L. Every step turns the crank forward.
//
// A reading is at most half a reading from its place. Exactly: the places
// d*k*R*U/N modulo one reading are the multiples of 1/N' with N' =
// N/gcd(k*R*U, N), each of them for some d, so the largest error at the
// crank is floor(N'/2)/N' of a reading, and the plan is exact where N' = 1.
// At the work that is at most 1296000/(2*R*U) seconds of arc.
//
// For the first K steps only (count K below N), the largest error is that
// of those steps, found by walking them where they are few enough, else
// the whole turn's, which bounds it.
//
// A plan needs each step to move the crank on by a reading at least
// (k*R*U >= N), so that no two divisions share a reading; within a
// tolerance it must be within it, and with none it states its error.
#ifndef WORKSHOP_DIAL_INDEXING_H_
#define WORKSHOP_DIAL_INDEXING_H_

#include <cstdint>
#include <optional>

#include "workshop/dividing_head.h"
#include "workshop/exact_math.h"
#include "workshop/work_tolerance.h"

namespace workshop {

struct DialPlan {
  uint64_t marks;      // M, the dial's marks a turn
  uint64_t lines;      // L, the vernier's lines a mark; 1 without a vernier
  uint64_t laps;       // k: the work turns k/N a step
  Fraction error;      // the largest, in crank turns; 0/1 exact
  uint64_t count = 0;  // K: the first K steps only; 0 for the whole turn
};

// One step's reading: the whole turns from the previous reading, then on to
// the reading place = Q mod U, that is mark and vernier line.
struct DialReading {
  uint64_t turns;
  uint64_t place;  // in readings from the dial's zero, below U
  uint64_t mark;
  uint64_t line;
};

// The head's dial's marks a turn, 0 when it has none; its vernier's lines,
// 1 when it has none.
uint64_t dial_marks_of(const DividingHead& head);
uint64_t dial_lines_of(const DividingHead& head);

// The readings a turn of the head's dial (U = M*L); 0 when it has none.
uint64_t dial_readings(const DividingHead& head);

// The plan for N divisions of a head of this ratio stepped k at a time
// (gcd(k, N) = 1), on the head's dial; empty when the head has no dial, a
// step is less than a reading, or the error is beyond a tolerance given.
std::optional<DialPlan> dial_indexing(uint64_t divisions, uint64_t ratio, uint64_t laps,
                                      const DividingHead& head, ArcSeconds tolerance,
                                      uint64_t count = 0);

// The reading of step d (0 to N) of the plan: step 0 is the dial at zero.
DialReading dial_reading(const DialPlan& plan, uint64_t divisions, uint64_t ratio, uint64_t step);

// The exact proof: the dial is the head's, gcd(k, N) = 1, every step moves
// the crank on, and the stated error is the largest distance of a step's
// reading from its place (found step by step where N is small enough to
// walk, else at the step that attains it), within the tolerance if one is
// given.
bool dial_plan_holds(const DialPlan& plan, uint64_t divisions, uint64_t ratio,
                     const DividingHead& head, ArcSeconds tolerance);

}  // namespace workshop

#endif  // WORKSHOP_DIAL_INDEXING_H_
