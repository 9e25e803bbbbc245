// The pairs of plates the search visits: see plate_pairs.h.
#include "workshop/plate_pairs.h"

#include <algorithm>

namespace workshop {

namespace {

constexpr Fraction WHOLE_TURN{1, 1};

Fraction smaller(Fraction x, Fraction y) {
  return compare_fractions(x, y) <= 0 ? x : y;
}

Fraction two_plate_spacing(const TwoPlates& p) {
  Fraction s = WHOLE_TURN;
  if (p.letter_gap != 0) s = smaller(s, {p.letter_gap, p.letter_holes});
  if (p.number_gap != 0) s = smaller(s, {p.number_gap, p.number_holes});
  return s;
}

// How many holes of a plate of n holes can be drilled with gaps of at least
// gap: on the whole circle, or within its first span holes.
uint64_t circle_room(uint64_t n, uint64_t gap) {
  return gap == NO_SECOND_HOLE ? 1 : n / gap;
}
uint64_t arc_room(uint64_t span, uint64_t n, uint64_t gap) {
  if (gap == NO_SECOND_HOLE) return 1;
  return std::min((span - 1) / gap + 1, n / gap);
}

uint64_t ceil_div(uint64_t x, uint64_t y) {
  return x / y + (x % y != 0);
}

}  // namespace

PlanOption two_plate_option(const PlateLattice& l, Labelling rule, const DrilledHoles& d,
                            Fraction error) {
  PlanOption o{};
  o.kind = PlanKind::TWO_PLATE;
  o.holes_to_drill = d.letter + d.number;
  o.plates = {l.letter_holes, l.number_holes, rule, d.letter, d.number, d.letter_gap, d.number_gap};
  o.error = error;
  o.spacing = two_plate_spacing(o.plates);
  o.needs = error;
  return o;
}

// A lower bound on the holes the rule drills on these plates, from the
// distinct pairs it must name (|J|*|K| of them at most), the room on each
// plate and the holes each plate is known to need (least); UNBOUNDED when
// the room cannot hold that many pairs or holes.
uint64_t holes_lower_bound(const PlateLattice& l, Labelling rule, uint64_t needed,
                           uint64_t letter_gap, uint64_t number_gap, PlateFloor least) {
  uint64_t letters, numbers;  // the most holes each plate can take
  if (rule == Labelling::FIRST_LETTER_HOLE) {
    letters = std::min(l.a, arc_room(l.a, l.letter_holes, letter_gap));
    numbers = circle_room(l.number_holes, number_gap);
  } else {
    letters = circle_room(l.letter_holes, letter_gap);
    numbers = std::min(l.b, arc_room(l.b, l.number_holes, number_gap));
  }
  if (least.letters > letters || least.numbers > numbers) return UNBOUNDED;
  // Under its rule a plate's holes are exactly as many as its residues.
  if (rule == Labelling::FIRST_LETTER_HOLE && least.letters != 0) {
    letters = std::min(letters, least.letters);
  } else if (rule == Labelling::FIRST_NUMBER_HOLE && least.numbers != 0) {
    numbers = std::min(numbers, least.numbers);
  }
  if (static_cast<u128>(letters) * numbers < needed) return UNBOUNDED;
  // x + max(least.numbers, ceil(needed/x)) over x in [lo, letters]: x +
  // needed/x is convex, so the least is at the integer square root or next
  // to it, or where ceil(needed/x) falls to least.numbers.
  const uint64_t lo = std::max(ceil_div(needed, numbers), least.letters), hi = letters;
  if (lo > hi) return UNBOUNDED;
  uint64_t best = UNBOUNDED;
  const uint64_t root = integer_root(needed);
  for (uint64_t x :
       {root, root + 1, lo, least.numbers == 0 ? hi : ceil_div(needed, least.numbers)}) {
    const uint64_t at = std::clamp(x, lo, hi);
    best = std::min(best, at + std::max(least.numbers, ceil_div(needed, at)));
  }
  return best;
}

// The least L whose largest error is sure to be within the tolerance: every
// error is at most 1/(2L) turn. UNBOUNDED for an exact-only tolerance.
uint64_t sure_multiples(uint64_t ratio, ArcSeconds tolerance) {
  if (tolerance.num == 0) return UNBOUNDED;
  const u128 need = static_cast<u128>(ARCSEC_PER_TURN) * tolerance.den;
  const u128 have = static_cast<u128>(2) * ratio * tolerance.num;
  return static_cast<uint64_t>(std::min<u128>((need + have - 1) / have, UNBOUNDED));
}

PlatePairs::PlatePairs(const PlanRequest& request, const SearchProgress& progress, unsigned workers)
    : request_(request),
      progress_(progress),
      pool_(workers),
      steps_(crank_steps(request.divisions, request.ratio)),
      positions_(steps_.positions),
      limit_(plate_holes_limit(request.spacing)),
      gaps_(limit_ + 1),
      gcds_((limit_ + 1) * (limit_ + 1)),
      position_gcds_(limit_ + 1) {
  for (uint64_t p = 0; p <= limit_; ++p) gaps_[p] = least_drillable_gap(request.spacing, p);
  // gcd(a, b) = gcd(b mod a, a): row b mod a < a is complete before row a.
  for (uint64_t a = 0; a <= limit_; ++a) {
    for (uint64_t b = 0; b <= limit_; ++b) {
      gcds_[a * (limit_ + 1) + b] =
          static_cast<uint16_t>(a == 0 ? b : gcds_[(b % a) * (limit_ + 1) + a]);
    }
  }
  for (uint64_t n = 1; n <= limit_; ++n) {
    position_gcds_[n] = static_cast<uint16_t>(gcd_u64(n, positions_));
  }
  const ArcSeconds passes[] = {
      request.tolerance, {SUGGESTION_MAX_ARCSEC, 1}, {TOLERANCE_MAX_ARCSEC, 1}};
  for (size_t i = 0; i < sure_.size(); ++i) {
    sure_[i] = {passes[i], sure_multiples(request.ratio, passes[i])};
  }
}

}  // namespace workshop
