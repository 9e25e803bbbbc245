// A drilled plan held to the first K steps: see count_drilling.h.
#include "workshop/count_drilling.h"

#include <algorithm>
#include <numeric>

#include "workshop/plan_rows.h"

namespace workshop {

namespace {

// The plan's nearest two drilled holes as a fraction of a turn, whichever
// plate they are on; a whole turn when no plate has two.
Fraction nearest_of(uint64_t gap, uint64_t holes, Fraction nearest) {
  if (gap == 0) return nearest;
  const Fraction f{gap, holes};
  return compare_fractions(f, nearest) < 0 ? f : nearest;
}

std::vector<uint64_t> ascending_once(std::vector<uint64_t> holes) {
  std::sort(holes.begin(), holes.end());
  holes.erase(std::unique(holes.begin(), holes.end()), holes.end());
  return holes;
}

}  // namespace

std::vector<uint64_t> one_plate_count_holes(const SimpleIndexing& x, uint64_t count) {
  // The holes come round again after circle / gcd(holes, circle) steps: no
  // more are walked than that.
  const uint64_t circle = x.circle;
  const uint64_t period = circle / std::gcd(x.holes % circle, circle);
  const uint64_t last = std::min(count, period - 1);
  std::vector<uint64_t> holes;
  holes.reserve(last + 1);
  uint64_t h = 0;
  for (uint64_t d = 0; d <= last; ++d) {
    holes.push_back(h);
    h = (h + x.holes % circle) % circle;
  }
  return ascending_once(std::move(holes));
}

uint64_t holes_least_gap(const std::vector<uint64_t>& holes, uint64_t plate_holes) {
  if (holes.size() < 2) return 0;
  uint64_t least = holes.front() + plate_holes - holes.back();
  for (size_t i = 1; i < holes.size(); ++i) least = std::min(least, holes[i] - holes[i - 1]);
  return least;
}

PlanOption limit_to_count(const PlanOption& option, const CrankSteps& steps, uint64_t laps,
                          uint64_t count) {
  PlanOption o = option;
  o.count = count;
  if (o.kind == PlanKind::SINGLE_PLATE) {
    o.count_number = one_plate_count_holes(o.indexing, count);
    o.holes_to_drill = o.count_number.size();
    o.spacing =
        nearest_of(holes_least_gap(o.count_number, o.indexing.circle), o.indexing.circle, {1, 1});
  } else if (o.kind == PlanKind::TWO_PLATE) {
    // A row's pair depends on the crank's position only, so the steps'
    // pairs come round again once the crank is back where it started.
    const PlanRows rows(steps, o.plates);
    const uint64_t n = steps.divisions;
    const auto move = static_cast<uint64_t>(static_cast<u128>(laps) * steps.ratio % n);
    const uint64_t last = std::min(count, n / std::gcd(n, move) - 1);
    std::vector<uint64_t> letter, number;
    for (uint64_t i = 0; i <= last; ++i) {
      const HolePair pair = rows.row(static_cast<uint64_t>(static_cast<u128>(i) * laps % n)).pair;
      letter.push_back(pair.letter);
      number.push_back(pair.number);
    }
    o.count_letter = ascending_once(std::move(letter));
    o.count_number = ascending_once(std::move(number));
    TwoPlates& p = o.plates;
    p.letter_drilled = o.count_letter.size();
    p.number_drilled = o.count_number.size();
    p.letter_gap = holes_least_gap(o.count_letter, p.letter_holes);
    p.number_gap = holes_least_gap(o.count_number, p.number_holes);
    o.holes_to_drill = p.letter_drilled + p.number_drilled;
    o.spacing =
        nearest_of(p.number_gap, p.number_holes, nearest_of(p.letter_gap, p.letter_holes, {1, 1}));
  } else {
    o.count = 0;
  }
  return o;
}

}  // namespace workshop
