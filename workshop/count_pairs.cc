// The pairs of plates for the first K steps only: see count_pairs.h.
#include "workshop/count_pairs.h"

#include <numeric>
#include <vector>

#include "workshop/count_drilling.h"
#include "workshop/plate_lattice.h"
#include "workshop/tolerance_drilling.h"
#include "workshop/work_tolerance.h"

namespace workshop {

namespace {

constexpr Labelling RULES[] = {Labelling::FIRST_LETTER_HOLE, Labelling::FIRST_NUMBER_HOLE};

// The crank positions (in 1/M of a turn) of steps 0 to count, as far as
// they come round before they repeat: steps i*laps mod N.
std::vector<uint64_t> step_positions(const CrankSteps& steps, uint64_t laps, uint64_t count) {
  const uint64_t n = steps.divisions;
  const auto move = static_cast<uint64_t>(static_cast<u128>(laps) * steps.ratio % n);
  const uint64_t last = std::min(count, n / std::gcd(n, move) - 1);
  std::vector<uint64_t> positions;
  positions.reserve(last + 1);
  for (uint64_t i = 0; i <= last; ++i) {
    positions.push_back(
        division_position(steps, static_cast<uint64_t>(static_cast<u128>(i) * laps % n)));
  }
  return positions;
}

// Marks the holes of one plate the steps use, counting them.
class UsedHoles {
 public:
  void reset(uint64_t holes) {
    used_.assign(holes, false);
    count_ = 0;
  }
  void mark(uint64_t hole) {
    if (used_[hole]) return;
    used_[hole] = true;
    ++count_;
  }
  uint64_t count() const { return count_; }

 private:
  std::vector<bool> used_;
  uint64_t count_ = 0;
};

// Whether the holes of a plate (gap 0: fewer than two) are drillable with
// the least gap that the pitch circle allows it.
bool gap_drillable(uint64_t gap, uint64_t least) {
  return gap == 0 || gap >= least;
}

// The pair of holes, and how far it stands from the step, of each of the
// walk's positions on one pair of plates under one rule, marking the holes
// used; empty once the holes are more than most or a step's error is
// beyond t. Within no tolerance (t = 0) only plates whose lattice holds
// every position are walked, each position on its own multiple.
struct PairWalk {
  const PlateLattice& lattice;
  uint64_t positions;
  Fraction t;
};

std::optional<Fraction> walk_pairs(const PairWalk& w, const std::vector<uint64_t>& walk,
                                   Labelling rule, uint64_t most, UsedHoles& letters,
                                   UsedHoles& numbers) {
  const PlateLattice& l = w.lattice;
  letters.reset(l.letter_holes);
  numbers.reset(l.number_holes);
  const uint64_t step = l.multiples / w.positions;  // each position's multiple, when exact
  Fraction worst = {0, 1};
  for (uint64_t p : walk) {
    uint64_t m = p * step;
    if (w.t.num != 0) {
      m = nearest_multiple(p, w.positions, l.multiples);
      const Fraction e = position_error(p, w.positions, m, l.multiples);
      if (compare_fractions(e, w.t) > 0) return std::nullopt;
      if (compare_fractions(e, worst) > 0) worst = e;
    }
    const HolePair pair = pair_at_multiple(l, m, rule);
    letters.mark(pair.letter);
    numbers.mark(pair.number);
    if (letters.count() + numbers.count() > most) return std::nullopt;
  }
  return worst;
}

// Whether the walk may look at a pair of plates: within no tolerance when
// its lattice holds every position; within one, when the positions and
// multiples keep the errors' products within 64 bits (nearest_multiple(),
// position_error()).
bool walkable(uint64_t a, uint64_t b, uint64_t positions, Fraction t) {
  const uint64_t multiples = a / std::gcd(a, b) * b;
  if (t.num == 0) return multiples % positions == 0;
  return static_cast<u128>(positions) * multiples >> 64 == 0;
}

}  // namespace

std::optional<PlanOption> count_pair_plan(const PlanRequest& request, const CrankSteps& steps,
                                          uint64_t laps, uint64_t count) {
  const uint64_t positions = steps.positions;
  if (positions < 2 || count == 0) return std::nullopt;
  const Fraction t = crank_tolerance(request.tolerance, request.ratio);
  const std::vector<uint64_t> walk = step_positions(steps, laps, count);
  const uint64_t limit = plate_holes_limit(request.spacing);
  std::vector<uint64_t> gaps(limit + 1);
  for (uint64_t p = 2; p <= limit; ++p) gaps[p] = least_drillable_gap(request.spacing, p);
  // The steps stand at distinct positions, each with a pair of its own:
  // no plates drill fewer holes than make that many pairs. Once the best
  // drills that few, exactly, plates of more holes in all can no longer be
  // preferred (better_option()).
  const uint64_t floor = holes_for_pairs(1, 1, walk.size());
  std::optional<PlanOption> best;
  UsedHoles letters, numbers;
  for (uint64_t a = 2; a <= limit; ++a) {
    for (uint64_t b = 2; b <= limit; ++b) {
      if (best && best->holes_to_drill <= floor && best->error.num == 0 &&
          a + b > best->plates.letter_holes + best->plates.number_holes) {
        break;  // b only grows
      }
      if (!walkable(a, b, positions, t)) continue;
      const PlateLattice l = plate_lattice(a, b);
      for (Labelling rule : RULES) {
        // The steps' holes, given up once they are more than the best's.
        const uint64_t most = best ? best->holes_to_drill : UINT64_MAX;
        const std::optional<Fraction> error =
            walk_pairs({l, positions, t}, walk, rule, most, letters, numbers);
        if (!error) continue;
        PlanOption o{};
        o.kind = PlanKind::TWO_PLATE;
        o.plates = {a, b, rule, 0, 0, 0, 0};
        o.error = *error;
        o.spacing = {1, 1};
        o.needs = *error;
        o = limit_to_count(o, steps, laps, count);
        if (!gap_drillable(o.plates.letter_gap, gaps[a]) ||
            !gap_drillable(o.plates.number_gap, gaps[b])) {
          continue;
        }
        if (!best || better_option(o, *best)) best = std::move(o);
      }
    }
  }
  return best;
}

}  // namespace workshop
