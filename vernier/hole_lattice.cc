// The hole lattice and the division cursor: see hole_lattice.h.
#include "vernier/hole_lattice.h"

#include <algorithm>
#include <cmath>
#include <limits>

using table::ALIGNMENT_TOLERANCE;
using table::Extended;
using table::extended_ceil;
using table::extended_floor;
using table::extended_ratio;
using table::FULL_TURN;
using table::PlatePitches;
using workshop::HolePair;

namespace vernier {

namespace {

using U128 = unsigned __int128;
using I128 = __int128;

constexpr Extended TURN = FULL_TURN;
constexpr Extended TOLERANCE = ALIGNMENT_TOLERANCE;

// The first pair in line at a division has exact positions within the
// tolerance of each other, modulo a turn; rounding adds far less than the
// slack. A pair in line only through the full-turn reset can lie up to twice
// as far, but never comes first: the reset depends on the number hole alone,
// and brings it into line with letter hole 0 as well, at a distance within
// the tolerance.
constexpr Extended WINDOW_DEGREES = TOLERANCE + extended_ratio(1, 1'000'000'000);

// Up to this many multiples of 1/L in a division's window, trying each of
// them is the cheaper way to the first pair; beyond, the progression is
// (measured by bench/planner_bench's rows of plans).
constexpr Extended MAX_WINDOW_MULTIPLES = 4;

uint64_t gcd(uint64_t x, uint64_t y) {
  while (y != 0) {
    uint64_t r = x % y;
    x = y;
    y = r;
  }
  return x;
}

// x^-1 mod m, for x and m coprime and m > 1. The search builds a lattice
// for every candidate pair, so the common case stays in 64-bit registers.
template <typename Signed>
uint64_t modular_inverse_in(uint64_t x, uint64_t m) {
  Signed r0 = static_cast<Signed>(m), r1 = static_cast<Signed>(x % m), s0 = 0, s1 = 1;
  while (r1 != 0) {
    Signed q = r0 / r1;
    Signed r2 = r0 - q * r1;
    r0 = r1;
    r1 = r2;
    Signed s2 = s0 - q * s1;
    s0 = s1;
    s1 = s2;
  }
  Signed inverse = s0 % static_cast<Signed>(m);
  if (inverse < 0) inverse += static_cast<Signed>(m);
  return static_cast<uint64_t>(inverse);
}

uint64_t modular_inverse(uint64_t x, uint64_t m) {
  return m < (uint64_t{1} << 62) ? modular_inverse_in<int64_t>(x, m)
                                 : modular_inverse_in<I128>(x, m);
}

// The g pairs k*(A/g) - j*(B/g) = m (mod L) of one multiple m, as (j0, k0)
// with k0 < B/g: k0*(A/g) = m (mod B/g), j0 = (k0*(A/g) - m) / (B/g) mod A.
template <typename Int>
HolePair solve_multiple(const HoleLattice& lattice, Int m) {
  const uint64_t a = lattice.letter_period;
  const uint64_t b = lattice.number_period;
  const uint64_t letter_holes = lattice.pitches.letter_holes;
  const auto m_mod_b = static_cast<uint64_t>(m % b);
  const uint64_t k0 =
      b <= UINT32_MAX
          ? m_mod_b * lattice.unit_number_hole % b
          : static_cast<uint64_t>(static_cast<U128>(m_mod_b) * lattice.unit_number_hole % b);
  const Int ka = static_cast<Int>(k0) * a;
  uint64_t j0;
  if (ka >= m) {
    j0 = static_cast<uint64_t>(((ka - m) / b) % letter_holes);
  } else {
    j0 = static_cast<uint64_t>(((m - ka) / b) % letter_holes);
    if (j0 != 0) j0 = letter_holes - j0;
  }
  return HolePair{j0, k0};
}

PairClass pair_class(const HoleLattice& lattice, HolePair pair) {
  return PairClass{pair.letter % lattice.letter_period, pair.letter / lattice.letter_period,
                   pair.number};
}

// The step that turns the pairs of m into those of m + d (0 <= d < L): with
// u*(A/g) - v*(B/g) = 1, (j + d*v, k + d*u) solves m + d; taking k back below
// B/g by F = floor(d*u / (B/g)) periods takes j back by F*(A/g).
LatticeStep step_by(const HoleLattice& lattice, U128 d) {
  const uint64_t a = lattice.letter_period;
  const uint64_t b = lattice.number_period;
  const uint64_t letter_holes = lattice.pitches.letter_holes;
  const U128 du = d * lattice.unit_number_hole;
  const auto periods = static_cast<uint64_t>((du / b) % lattice.plates_gcd);
  const auto dv = static_cast<uint64_t>(d * lattice.unit_letter_hole % letter_holes);
  const uint64_t back = a * periods;
  const uint64_t dj = dv >= back ? dv - back : dv + letter_holes - back;
  return LatticeStep{static_cast<uint64_t>(du % b), dj % a, dj / a};
}

// The step by d1 + d2 from the steps by d1 and d2: a step adds to a class
// just as a class of the multiple d1 would, carries and all.
LatticeStep compose(const HoleLattice& lattice, const LatticeStep& first,
                    const LatticeStep& second) {
  PairClass sum{first.d_first, first.d_shift, first.dk};
  apply_step(lattice, second, sum);
  return LatticeStep{sum.k0, sum.first, sum.shift};
}

// m + delta modulo L, for |delta| far below L.
template <typename Int>
Int offset_multiple(Int m, int64_t delta, Int lcm) {
  return delta >= 0 ? (m + static_cast<Int>(delta)) % lcm
                    : (m + lcm - static_cast<Int>(-delta) % lcm) % lcm;
}

// The multiple nearest the exact position -i*L/N of division i, computed
// afresh: for the plans the cursor carries no window for.
template <typename Int>
Int nearest_multiple(const HoleLattice& lattice, uint64_t i) {
  const Int lcm = static_cast<Int>(lattice.lcm);
  const Int product = static_cast<Int>(i) * lcm;
  const Int quotient = product / lattice.pitches.divisions;
  const Int reference = (lcm - quotient % lcm) % lcm;
  const auto remainder = static_cast<uint64_t>(product % lattice.pitches.divisions);
  return 2 * remainder > lattice.pitches.divisions ? offset_multiple(reference, -1, lcm)
                                                   : reference;
}

}  // namespace

HoleLattice make_hole_lattice(const PlatePitches& p) {
  HoleLattice lattice{};
  lattice.pitches = p;
  lattice.plates_gcd = gcd(p.letter_holes, p.number_holes);
  lattice.letter_period = p.letter_holes / lattice.plates_gcd;
  lattice.number_period = p.number_holes / lattice.plates_gcd;
  lattice.lcm =
      static_cast<U128>(lattice.plates_gcd) * lattice.letter_period * lattice.number_period;
  const uint64_t a = lattice.letter_period, b = lattice.number_period;
  lattice.unit_number_hole = b > 1 ? modular_inverse(a, b) : 0;
  lattice.unit_letter_hole =
      lattice.unit_number_hole > 0
          ? static_cast<uint64_t>((static_cast<U128>(lattice.unit_number_hole) * a - 1) / b)
          : p.letter_holes - 1;
  lattice.window = WINDOW_DEGREES / TURN * static_cast<Extended>(lattice.lcm);
  const Extended span = static_cast<Extended>(lattice.lcm) * p.divisions / TURN;
  // The window arithmetic below works in 63 bits: L itself, the exact
  // distances of the window's multiples, and their offsets times N.
  const bool fits = lattice.lcm < (U128{1} << 62) && WINDOW_DEGREES * span < Extended(0x1p62) &&
                    lattice.window < Extended(0x1p30);
  // A window costs a few nanoseconds per multiple; trying letter holes in
  // order costs tens per letter hole, and about (A/g) / window of them come
  // before the first in line. The progression costs a fixed few hundred
  // nanoseconds whatever the window, as long as only a few multiples lie at
  // the edge of the tolerance.
  const Extended multiples = 2 * lattice.window;
  // The edge: from sure_limit to window_limit, on either side.
  const Extended edge_multiples = extended_ratio(2, 1'000'000'000) * span / p.divisions;
  // The order of the tests is the choice: two lead to the same strategy for
  // different reasons.
  // NOLINTBEGIN(bugprone-branch-clone)
  if (!fits) {
    lattice.strategy = FinderStrategy::LETTER_HOLES;
  } else if (multiples <= MAX_WINDOW_MULTIPLES) {
    lattice.strategy = FinderStrategy::WINDOW;
  } else if (edge_multiples <= MAX_EDGE_MULTIPLES) {
    lattice.strategy = FinderStrategy::PROGRESSION;
  } else if (multiples * multiples <= 12 * static_cast<Extended>(a)) {
    lattice.strategy = FinderStrategy::WINDOW;
  } else {
    lattice.strategy = FinderStrategy::LETTER_HOLES;
  }
  // NOLINTEND(bugprone-branch-clone)
  if (lattice.strategy == FinderStrategy::LETTER_HOLES) return lattice;

  const uint64_t lcm = static_cast<uint64_t>(lattice.lcm);
  // The centre lies less than one multiple below the reference multiple.
  const auto reach = static_cast<int64_t>(extended_ceil(lattice.window));
  lattice.first_multiple = -reach - 2;
  lattice.last_multiple = reach + 1;
  auto limit = [&](Extended value) {
    const auto whole = static_cast<uint64_t>(value);
    return DistanceLimit{whole, whole / p.divisions, whole % p.divisions};
  };
  lattice.window_limit = limit(extended_ceil(WINDOW_DEGREES * span));
  lattice.sure_limit = limit(extended_floor((TOLERANCE - extended_ratio(1, 1'000'000'000)) * span));
  lattice.lcm_mod_n = lcm % p.divisions;
  lattice.next_multiple = step_by(lattice, 1);
  lattice.previous_multiple = step_by(lattice, lcm - 1);
  const uint64_t drift = lcm / p.divisions % lcm;
  lattice.next_division = step_by(lattice, (lcm - drift) % lcm);
  const auto width = static_cast<uint64_t>(lattice.last_multiple - lattice.first_multiple + 1);
  const size_t jumps = std::min<uint64_t>(width, WINDOW_JUMPS);
  for (size_t d = 1; d < jumps; ++d) {
    lattice.jumps[d] = compose(lattice, lattice.jumps[d - 1], lattice.next_multiple);
  }
  lattice.to_reference = step_by(lattice, static_cast<uint64_t>(-lattice.first_multiple));
  return lattice;
}

DivisionCursor division_cursor(const HoleLattice& lattice, uint64_t i) {
  DivisionCursor cursor{&lattice, i, division_angle(lattice.pitches, i), 0, {}};
  if (lattice.strategy == FinderStrategy::LETTER_HOLES) return cursor;
  // i*L = quotient*N + remainder; the reference multiple is -quotient mod L.
  const uint64_t lcm = static_cast<uint64_t>(lattice.lcm);
  const uint64_t n = lattice.pitches.divisions;
  const U128 product = static_cast<U128>(i) * lcm;
  const auto quotient = static_cast<uint64_t>(product / n % lcm);
  cursor.remainder = static_cast<uint64_t>(product % n);
  const uint64_t reference = (lcm - quotient % lcm) % lcm;
  const auto back = static_cast<uint64_t>(-lattice.first_multiple) % lcm;
  const uint64_t first = (reference + lcm - back) % lcm;
  cursor.first_class = pair_class(lattice, solve_multiple<uint64_t>(lattice, first));
  return cursor;
}

HolePair nearest_pair_afresh(const HoleLattice& lattice, uint64_t i) {
  // In 128 bits where i*L may not fit 64.
  const bool fits = static_cast<U128>(lattice.pitches.divisions) * lattice.lcm <=
                    std::numeric_limits<uint64_t>::max();
  return fits ? solve_multiple(lattice, nearest_multiple<uint64_t>(lattice, i))
              : solve_multiple(lattice, nearest_multiple<U128>(lattice, i));
}

uint64_t farthest_division(const HoleLattice& lattice) {
  const uint64_t n = lattice.pitches.divisions;
  const auto lcm_mod_n = static_cast<uint64_t>(lattice.lcm % n);
  const uint64_t common = gcd(lcm_mod_n, n);
  const uint64_t reduced_n = n / common;
  if (reduced_n < 2) return 0;
  const uint64_t step = (lcm_mod_n / common) % reduced_n;
  const U128 i = static_cast<U128>(reduced_n / 2) * modular_inverse(step, reduced_n) % reduced_n;
  return static_cast<uint64_t>(i);
}

}  // namespace vernier
