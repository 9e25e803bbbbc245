// The indexing methods' oracle: differential and compound indexing worked
// out by brute force from their definitions, for the tests to hold the
// planner to.
//
// Nothing here uses the planner's shortcuts (the finite set of approximate
// counts, the lookup of a train's second pair, the congruence that fixes a
// compound move's first count): every A, every hole of every circle, every
// two or four gears of the set, every two counts of holes on every two
// circles are tried, and each is checked by cross-multiplying integers.
// The best is then picked by the order the planner states.
#ifndef REFERENCE_METHODS_ORACLE_H_
#define REFERENCE_METHODS_ORACLE_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "workshop/compound_indexing.h"
#include "workshop/dial_indexing.h"
#include "workshop/differential_indexing.h"
#include "workshop/work_tolerance.h"

namespace reference {

std::optional<workshop::DifferentialPlan> oracle_differential(uint64_t divisions, uint64_t laps,
                                                              const workshop::DividingHead& head);

// For divisions: the fewest laps k from 1 to DIFFERENTIAL_LAPS_MAX, coprime
// to N, that have a plan, and the oracle's plan of those laps.
std::optional<workshop::DifferentialPlan> oracle_differential_in_laps(
    uint64_t divisions, const workshop::DividingHead& head);

std::optional<workshop::CompoundPlan> oracle_compound(
    uint64_t divisions, uint64_t ratio, const std::vector<std::vector<uint64_t>>& plates,
    workshop::ArcSeconds tolerance);

// Whether the N steps of a compound plan, walked one by one with the crank's
// place held as an exact fraction, land at every division of the work once,
// each within the tolerance of its division.
bool oracle_compound_visits_all(const workshop::CompoundPlan& plan, uint64_t divisions,
                                uint64_t ratio, workshop::ArcSeconds tolerance);

// Whether a step of simple indexing, T + h/C turns of the crank, turns the
// work by exactly laps/N, and N steps reach every division once.
bool oracle_simple_visits_all(uint64_t turns, uint64_t holes, uint64_t circle, uint64_t divisions,
                              uint64_t ratio, uint64_t laps);

// The dial's steps done as their readings say: from the dial at zero, each
// step's whole turns and then forward, less than a turn, to its mark and
// vernier line, the crank's place counted in readings from the start. Each
// step's reading must be the nearest of the dial's to its place d*k*R/N
// (found by stepping along the readings one by one, not by rounding), the
// work within the plan's error of its division, the largest error the one
// stated, and the last step back at division 0 after k turns of the work.
bool oracle_dial_steps_hold(const workshop::DialPlan& plan, uint64_t divisions, uint64_t ratio);

// Whether a head's dial serves N divisions stepped k at a time: it has one,
// no two steps share a reading, and (with a tolerance) the largest error,
// found step by step, is within it.
bool oracle_dial_serves(uint64_t divisions, uint64_t ratio, uint64_t laps,
                        const workshop::DividingHead& head, workshop::ArcSeconds tolerance);

}  // namespace reference

#endif  // REFERENCE_METHODS_ORACLE_H_
