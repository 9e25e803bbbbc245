// The pairs of plates for the first K steps only: see count_pairs.h.
#include "workshop/count_pairs.h"

#include <numeric>
#include <vector>

#include "workshop/count_drilling.h"
#include "workshop/plate_lattice.h"
#include "workshop/tolerance_drilling.h"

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

}  // namespace

std::optional<PlanOption> count_pair_plan(const PlanRequest& request, const CrankSteps& steps,
                                          uint64_t laps, uint64_t count) {
  const uint64_t positions = steps.positions;
  if (positions < 2 || count == 0) return std::nullopt;
  const std::vector<uint64_t> walk = step_positions(steps, laps, count);
  const uint64_t limit = plate_holes_limit(request.spacing);
  std::vector<uint64_t> gaps(limit + 1);
  for (uint64_t p = 2; p <= limit; ++p) gaps[p] = least_drillable_gap(request.spacing, p);
  // The steps stand at distinct positions, each with a pair of its own:
  // no plates drill fewer holes than make that many pairs. Once the best
  // drills that few, plates of more holes in all can no longer be
  // preferred (better_option()).
  const uint64_t floor = holes_for_pairs(1, 1, walk.size());
  std::optional<PlanOption> best;
  UsedHoles letters, numbers;
  for (uint64_t a = 2; a <= limit; ++a) {
    for (uint64_t b = 2; b <= limit; ++b) {
      if (best && best->holes_to_drill <= floor &&
          a + b > best->plates.letter_holes + best->plates.number_holes) {
        break;  // b only grows
      }
      if (a / std::gcd(a, b) * b % positions != 0) continue;
      const PlateLattice l = plate_lattice(a, b);
      const uint64_t step = l.multiples / positions;  // each position's multiple, exactly
      for (Labelling rule : RULES) {
        // The steps' holes, given up once they are more than the best's.
        const uint64_t most = best ? best->holes_to_drill : UINT64_MAX;
        letters.reset(a);
        numbers.reset(b);
        bool within = true;
        for (uint64_t p : walk) {
          const HolePair pair = pair_at_multiple(l, p * step, rule);
          letters.mark(pair.letter);
          numbers.mark(pair.number);
          if (letters.count() + numbers.count() > most) {
            within = false;
            break;
          }
        }
        if (!within) continue;
        PlanOption o{};
        o.kind = PlanKind::TWO_PLATE;
        o.plates = {a, b, rule, 0, 0, 0, 0};
        o.error = {0, 1};
        o.spacing = {1, 1};
        o.needs = {0, 1};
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
