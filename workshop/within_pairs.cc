// The search within a tolerance on one pair of plates: see within_pairs.h.
#include "workshop/within_pairs.h"

#include <algorithm>
#include <array>

namespace workshop {

// The steps of every worker's scratch are added up, so the budget is one for the whole search, not
// one for each worker.
bool WithinPairs::walks_allowed() const {
  uint64_t steps = 0;
  for (const WithinScratch& w : within_scratch_) steps += w.steps;
  return steps < WITHIN_STEP_BUDGET;
}

// Offers the exact plans first, then the walks. Each plan found lowers max_holes to one below its
// own count, so whatever comes later has fewer holes and replaces best without a comparison.
std::optional<PlanOption> WithinPairs::within(PlateLattice& l, Fraction t, Fraction error,
                                              uint64_t letter_gap, uint64_t number_gap,
                                              uint64_t max_holes, WithinWork work) {
  const uint64_t positions = pairs_.positions();
  std::optional<PlanOption> best;
  for (Labelling rule : RULES) {
    if (!work.nearest) break;  // the caller has offered them already
    if (auto d = exact_.drilling(l, rule, letter_gap, number_gap, max_holes)) {
      best = two_plate_option(l, rule, *d, error);
      max_holes = d->letter + d->number - 1;
    }
  }
  // Here a window is narrower than the step between multiples and holds at most one, so a walk has
  // no other multiple to choose. The cast comes first so that the product is formed in 128 bits.
  if (static_cast<u128>(2) * t.num * l.multiples < t.den) return best;
  // With T = 1/1000 and 2500 positions, a pair serves at most 5000/1000 + 1 = 6 positions, so at
  // least 417 distinct pairs are needed.
  const u128 served = static_cast<u128>(2) * t.num * positions / t.den + 1;
  const auto needed = static_cast<uint64_t>((positions + served - 1) / served);
  const std::array<uint64_t, 2> floors = {
      holes_lower_bound(l, Labelling::FIRST_LETTER_HOLE, needed, letter_gap, number_gap),
      holes_lower_bound(l, Labelling::FIRST_NUMBER_HOLE, needed, letter_gap, number_gap)};
  if (std::min(floors[0], floors[1]) > max_holes) return best;
  if (!work.walks) return best;
  WithinScratch& scratch = within_scratch_[work.worker];
  // The residues the windows need of each plate.
  const WithinFloor least = within_floor(l, positions, t, scratch);
  // With floors of 5 and 7 and 48 pairs needed, 5*7 is too few and 7*7 = 49 is enough, giving 14
  // holes.
  const uint64_t residues = holes_for_pairs(least.letters, least.numbers, needed);
  if (residues > max_holes) return best;
  const std::array<uint64_t, 2> tighter = {std::max(floors[0], residues),
                                           std::max(floors[1], residues)};
  // Left until the bounds have let the plates through; the inverses stay in the caller's lattice
  // for later calls.
  if (l.a_inverse == 0 && l.b_inverse == 0) {
    l.b_inverse = inverse_mod(l.b, l.a);
    l.a_inverse = inverse_mod(l.a, l.b);
  }
  if (auto w = fewest_within(l, positions, t,
                             {letter_gap, number_gap, max_holes, least.letters, least.numbers},
                             scratch, tighter)) {
    // If no error can be stated, the exact plan found above stands.
    if (auto o = within_option(l, t, error, *w)) best = o;
  }
  return best;
}

std::optional<PlanOption> WithinPairs::within_option(const PlateLattice& l, Fraction t,
                                                     Fraction lattice_error,
                                                     const FewestWithin& w) const {
  const uint64_t positions = pairs_.positions();
  // The lattice's error only fills the place until the rows' own error replaces it below.
  PlanOption o = two_plate_option(l, w.rule, w.drilling.counts, lattice_error);
  o.plates.within = t;
  o.plates.letter_set = w.drilling.letter;
  o.plates.number_set = w.drilling.number;
  // Every position has a pair, as the walk made sure; the rows' choice
  // among them sets the error the plan states.
  const std::optional<Fraction> error =
      WithinRows(l, positions, t, w.drilling.letter, w.drilling.number).largest_error();
  if (!error) return std::nullopt;
  o.error = *error;
  return o;
}

std::optional<PlanOption> WithinPairs::within_drillable(PlateLattice& l, Fraction t, Fraction error,
                                                        uint64_t max_holes, WithinWork work) {
  return within(l, t, error, pairs_.gap(l.letter_holes), pairs_.gap(l.number_holes), max_holes,
                work);
}

}  // namespace workshop
