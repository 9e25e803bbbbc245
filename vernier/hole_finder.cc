// Hole finding: see hole_finder.h.
//
// Why the bisection is exact: for a fixed letter hole j and angle theta the
// shifted angle t(k) = fl(fl_ext(k * sB) + theta) never decreases as k grows,
// since every rounding is monotone. holes_aligned() accepts t through one of
// four branches (t below or past a full turn, with or without the full-turn
// reset), and each branch accepts an interval of t, hence an interval of k.
// Each interval starts where a monotone "lower" predicate turns true, and is
// non-empty exactly when the matching "upper" predicate holds there. The
// predicates are the very comparisons of holes_aligned(), evaluated on the
// same doubles, so the first k found is the first k the plain scan finds.
#include "vernier/hole_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "vernier/least_residue.h"
#include "vernier/progress.h"

namespace {

using Extended = long double;
using U128 = unsigned __int128;
using I128 = __int128;

constexpr Extended kTurn = FULL_TURN;
constexpr Extended kTolerance = ALIGNMENT_TOLERANCE;

// The first pair in line at a division has exact positions within the
// tolerance of each other, modulo a turn; rounding adds far less than the
// slack. A pair in line only through the full-turn reset can lie up to twice
// as far, but never comes first: the reset depends on the number hole alone,
// and brings it into line with letter hole 0 as well, at a distance within
// the tolerance.
constexpr Extended kWindowDegrees = kTolerance + 1e-9L;

// Up to this many multiples of 1/L in a division's window, trying each of
// them is the cheaper way to the first pair; beyond, the progression is
// (measured by bench/planner_bench's rows of plans).
constexpr Extended kMaxWindowMultiples = 4;

// The progression strategy tries the multiples at the edge of the tolerance
// one by one: at most this many on each side, widened by rounding.
constexpr size_t kMaxEdgeMultiples = 16;
constexpr size_t kMaxProgressionTries = 2 * (kMaxEdgeMultiples + 2) + 1;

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

double fold(double t) {
  return static_cast<double>(static_cast<Extended>(t) - kTurn);
}
Extended from_turn(double t) {
  return static_cast<Extended>(t) - kTurn;
}
Extended difference(double t, double a) {
  return static_cast<Extended>(t) - static_cast<Extended>(a);
}

// The four ways holes_aligned() can accept a shifted angle t.
enum class Branch { kBelowTurn, kResetBelowTurn, kPastTurn, kResetPastTurn };

bool lower_holds(Branch branch, double t, double a) {
  switch (branch) {
    case Branch::kBelowTurn:
      return difference(t, a) > -kTolerance;
    case Branch::kResetBelowTurn:
      return from_turn(t) > -kTolerance;
    case Branch::kPastTurn:
      return t >= FULL_TURN && difference(fold(t), a) > -kTolerance;
    case Branch::kResetPastTurn:
      return t >= FULL_TURN && from_turn(fold(t)) > -kTolerance;
  }
  return false;
}

bool upper_holds(Branch branch, double t, double a) {
  switch (branch) {
    case Branch::kBelowTurn:
      return t < FULL_TURN && !(std::fabs(from_turn(t)) < kTolerance) &&
             difference(t, a) < kTolerance;
    case Branch::kResetBelowTurn:
      return t < FULL_TURN;
    case Branch::kPastTurn:
      return !(std::fabs(from_turn(fold(t))) < kTolerance) && difference(fold(t), a) < kTolerance;
    case Branch::kResetPastTurn:
      return true;
  }
  return false;
}

// The shifted angle at which the branch's lower predicate turns true.
Extended lower_edge(Branch branch, double a) {
  switch (branch) {
    case Branch::kBelowTurn:
      return a - kTolerance;
    case Branch::kResetBelowTurn:
      return kTurn - kTolerance;
    case Branch::kPastTurn:
      return kTurn + a - kTolerance;
    case Branch::kResetPastTurn:
      return 2 * kTurn - kTolerance;
  }
  return 0;
}

// Smallest k in [lo, hi) whose shifted angle satisfies the lower predicate,
// or hi when none does.
uint64_t bisect(const PlatePitches& p, double theta, double a, Branch branch, uint64_t lo,
                uint64_t hi) {
  while (lo < hi) {
    uint64_t mid = lo + (hi - lo) / 2;
    if (lower_holds(branch, shifted_number_hole_angle(p, mid, theta), a)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

// The first k of one branch, found by bisecting a bracket around the
// estimated edge; a bracket that misses the edge is widened to the whole
// plate, so a poor estimate costs time, never a wrong answer.
std::optional<uint64_t> first_in_branch(const PlatePitches& p, double theta, double a,
                                        Branch branch) {
  const uint64_t holes = p.number_holes;
  // The bracket is an estimate, so doubles do: extended floor and integer
  // conversions would switch the x87 rounding mode, which costs more than
  // the whole bisection.
  const double edge = (static_cast<double>(lower_edge(branch, a)) - theta) / p.number_pitch;
  // The shifted angles carry rounding errors below 1e-12 degree.
  const double slack = 3 + 1e-12 / p.number_pitch;
  const auto max_k = static_cast<double>(holes);
  const double lo_estimate = std::clamp(edge - slack, 0.0, max_k);
  const double hi_estimate = std::clamp(edge + slack, 0.0, max_k);
  uint64_t lo = std::min(static_cast<uint64_t>(lo_estimate), holes);
  uint64_t hi = std::min(static_cast<uint64_t>(hi_estimate), holes);
  auto lower_at = [&](uint64_t k) {
    return lower_holds(branch, shifted_number_hole_angle(p, k, theta), a);
  };
  if (lo > 0 && lower_at(lo - 1)) {
    hi = lo;
    lo = 0;
  } else if (hi < holes && !lower_at(hi)) {
    lo = hi + 1;
    hi = holes;
  } else if (hi < holes) {
    ++hi;
  }
  uint64_t k = bisect(p, theta, a, branch, lo, hi);
  if (k >= holes) return std::nullopt;
  if (!upper_holds(branch, shifted_number_hole_angle(p, k, theta), a)) return std::nullopt;
  return k;
}

}  // namespace

std::optional<uint64_t> first_number_hole(const PlatePitches& p, double theta, uint64_t j) {
  const double a = letter_hole_angle(p, j);
  const bool near_zero =
      std::fabs(static_cast<Extended>(0.0) - static_cast<Extended>(a)) < kTolerance;
  // The shifted angles run from theta up to below theta + 360; a branch whose
  // window lies clearly outside that range has nothing to find. These tests
  // only rule out, with a margin far beyond the rounding of doubles, so they
  // are made in doubles, which are cheaper to round to whole numbers.
  const double start = theta;
  const double end = theta + FULL_TURN;
  const double margin = 1e-9;
  std::optional<uint64_t> best;
  const double pitch = p.number_pitch;
  const auto holes = static_cast<double>(p.number_holes);
  auto consider = [&](Branch branch, double window_lo, double window_hi) {
    if (window_hi + margin < start || window_lo - margin > end) return;
    // Most letter holes have no number hole at all within the tolerance:
    // when no whole k lies in the window's range of k, widened far beyond
    // any rounding, there is nothing to bisect.
    const double k_lo = (window_lo - margin - start) / pitch;
    const double k_hi = (window_hi + margin - start) / pitch;
    if (k_hi < 0 || k_lo >= holes || (k_hi - k_lo < 1 && std::floor(k_hi) < k_lo)) return;
    std::optional<uint64_t> k = first_in_branch(p, theta, a, branch);
    // The rule itself has the last word on every pair reported.
    if (k && (!best || *k < *best) && holes_aligned(p, theta, j, *k)) best = k;
  };
  constexpr double tolerance = ALIGNMENT_TOLERANCE;
  consider(Branch::kBelowTurn, a - tolerance, a + tolerance);
  consider(Branch::kPastTurn, FULL_TURN + a - tolerance, FULL_TURN + a + tolerance);
  if (near_zero) {
    consider(Branch::kResetBelowTurn, FULL_TURN - tolerance, FULL_TURN);
    consider(Branch::kResetPastTurn, 2 * FULL_TURN - tolerance, 2 * FULL_TURN);
  }
  return best;
}

namespace {

// The g pairs k*(A/g) - j*(B/g) = m (mod L) of one multiple m, as (j0, k0)
// with k0 < B/g: k0*(A/g) = m (mod B/g), j0 = (k0*(A/g) - m) / (B/g) mod A.
template <typename Int>
HolePair solve_multiple(const HoleLattice& lattice, Int m) {
  const uint64_t a = lattice.letter_co;
  const uint64_t b = lattice.number_co;
  const uint64_t letter_holes = lattice.pitches.letter_holes;
  const auto m_mod_b = static_cast<uint64_t>(m % b);
  const uint64_t k0 =
      b <= UINT32_MAX
          ? m_mod_b * lattice.letter_co_inverse % b
          : static_cast<uint64_t>(static_cast<U128>(m_mod_b) * lattice.letter_co_inverse % b);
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
  return PairClass{pair.letter % lattice.letter_co, pair.letter / lattice.letter_co, pair.number};
}

// The step that turns the pairs of m into those of m + d (0 <= d < L): with
// u*(A/g) - v*(B/g) = 1, (j + d*v, k + d*u) solves m + d; taking k back below
// B/g by F = floor(d*u / (B/g)) periods takes j back by F*(A/g).
LatticeStep step_by(const HoleLattice& lattice, U128 d) {
  const uint64_t a = lattice.letter_co;
  const uint64_t b = lattice.number_co;
  const uint64_t letter_holes = lattice.pitches.letter_holes;
  const U128 du = d * lattice.letter_co_inverse;
  const auto periods = static_cast<uint64_t>((du / b) % lattice.common);
  const auto dv = static_cast<uint64_t>(d * lattice.letter_co_step % letter_holes);
  const uint64_t back = a * periods;
  const uint64_t dj = dv >= back ? dv - back : dv + letter_holes - back;
  return LatticeStep{static_cast<uint64_t>(du % b), dj % a, dj / a};
}

inline void apply_step(const HoleLattice& lattice, const LatticeStep& step, PairClass& c) {
  const uint64_t g = lattice.common;
  c.first += step.d_first;
  uint64_t shift = c.shift + step.d_shift;
  if (c.first >= lattice.letter_co) {
    c.first -= lattice.letter_co;
    ++shift;
  }
  c.k0 += step.dk;
  if (c.k0 >= lattice.number_co) {
    c.k0 -= lattice.number_co;
    shift += g - 1;  // one letter-plate period back
  }
  // shift is now below 3g - 1.
  if (shift >= g) shift -= g;
  if (shift >= g) shift -= g;
  c.shift = shift;
}

// The step by d1 + d2 from the steps by d1 and d2: a step adds to a class
// just as a class of the multiple d1 would, carries and all.
LatticeStep compose(const HoleLattice& lattice, const LatticeStep& first,
                    const LatticeStep& second) {
  PairClass sum{first.d_first, first.d_shift, first.dk};
  apply_step(lattice, second, sum);
  return LatticeStep{sum.k0, sum.first, sum.shift};
}

}  // namespace

HoleLattice make_hole_lattice(const PlatePitches& p) {
  HoleLattice lattice{};
  lattice.pitches = p;
  lattice.common = gcd(p.letter_holes, p.number_holes);
  lattice.letter_co = p.letter_holes / lattice.common;
  lattice.number_co = p.number_holes / lattice.common;
  lattice.lcm = static_cast<U128>(lattice.common) * lattice.letter_co * lattice.number_co;
  const uint64_t a = lattice.letter_co, b = lattice.number_co;
  lattice.letter_co_inverse = b > 1 ? modular_inverse(a, b) : 0;
  lattice.letter_co_step =
      lattice.letter_co_inverse > 0
          ? static_cast<uint64_t>((static_cast<U128>(lattice.letter_co_inverse) * a - 1) / b)
          : p.letter_holes - 1;
  lattice.window = kWindowDegrees / kTurn * static_cast<Extended>(lattice.lcm);
  const Extended span = static_cast<Extended>(lattice.lcm) * p.divisions / kTurn;
  // The window arithmetic below works in 63 bits: L itself, the exact
  // distances of the window's multiples, and their offsets times N.
  const bool fits =
      lattice.lcm < (U128{1} << 62) && kWindowDegrees * span < 0x1p62L && lattice.window < 0x1p30L;
  // A window costs a few nanoseconds per multiple; trying letter holes in
  // order costs tens per letter hole, and about (A/g) / window of them come
  // before the first in line. The progression costs a fixed few hundred
  // nanoseconds whatever the window, as long as only a few multiples lie at
  // the edge of the tolerance.
  const Extended multiples = 2 * lattice.window;
  // The edge: from sure_limit to window_limit, on either side.
  const Extended edge_multiples = 2e-9L * span / p.divisions;
  if (!fits) {
    lattice.strategy = FinderStrategy::kLetterHoles;
  } else if (multiples <= kMaxWindowMultiples) {
    lattice.strategy = FinderStrategy::kWindow;
  } else if (edge_multiples <= kMaxEdgeMultiples) {
    lattice.strategy = FinderStrategy::kProgression;
  } else if (multiples * multiples <= 12 * static_cast<Extended>(a)) {
    lattice.strategy = FinderStrategy::kWindow;
  } else {
    lattice.strategy = FinderStrategy::kLetterHoles;
  }
  if (lattice.strategy == FinderStrategy::kLetterHoles) return lattice;

  const uint64_t lcm = static_cast<uint64_t>(lattice.lcm);
  // The centre lies less than one multiple below the reference multiple.
  const auto reach = static_cast<int64_t>(std::ceil(lattice.window));
  lattice.first_multiple = -reach - 2;
  lattice.last_multiple = reach + 1;
  auto limit = [&](Extended value) {
    const auto whole = static_cast<uint64_t>(value);
    return DistanceLimit{whole, whole / p.divisions, whole % p.divisions};
  };
  lattice.window_limit = limit(std::ceil(kWindowDegrees * span));
  lattice.sure_limit = limit(std::floor((kTolerance - 1e-9L) * span));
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

namespace {

// Whether the cursor's division has any pair in line. The multiple nearest
// the division settles it at once nearly always; the full search decides
// otherwise.
bool cursor_covered(const DivisionCursor& cursor);

}  // namespace

DivisionCursor division_cursor(const HoleLattice& lattice, uint64_t i) {
  DivisionCursor cursor{&lattice, i, division_angle(lattice.pitches, i), 0, {}};
  if (lattice.strategy == FinderStrategy::kLetterHoles) return cursor;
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

void advance_cursor(DivisionCursor& cursor) {
  const HoleLattice& lattice = *cursor.lattice;
  ++cursor.division;
  cursor.angle = division_angle(lattice.pitches, cursor.division);
  if (lattice.strategy == FinderStrategy::kLetterHoles) return;
  // (i+1)*L = i*L + L: the quotient grows by floor(L/N), or one more when
  // the remainder passes N, and the reference multiple falls by as much.
  apply_step(lattice, lattice.next_division, cursor.first_class);
  cursor.remainder += lattice.lcm_mod_n;
  if (cursor.remainder >= lattice.pitches.divisions) {
    cursor.remainder -= lattice.pitches.divisions;
    apply_step(lattice, lattice.previous_multiple, cursor.first_class);
  }
}

namespace {

// The offsets delta from the reference multiple of the multiples that lie
// within limit of the cursor's division: |delta*N + remainder| <= limit.
struct OffsetRange {
  int64_t lo;
  int64_t hi;  // below lo when there are none
};

// No division is needed: with the limit q*N + r and the remainder below N,
// (limit + remainder) / N is q or q + 1, and floor((limit - remainder) / N)
// is q or q - 1.
OffsetRange offsets_within(const DivisionCursor& cursor, const DistanceLimit& limit) {
  const uint64_t n = cursor.lattice->pitches.divisions;
  const auto q = static_cast<int64_t>(limit.quotient);
  const int64_t carry = limit.rest >= n - cursor.remainder ? 1 : 0;
  const int64_t borrow = limit.rest < cursor.remainder ? 1 : 0;
  return OffsetRange{-(q + carry), q - borrow};
}

// The multiples of the cursor's window that lie close enough to the
// division, in the order of the multiples.
void window_candidates(const DivisionCursor& cursor, std::vector<PairClass>& candidates) {
  const HoleLattice& lattice = *cursor.lattice;
  candidates.clear();
  const OffsetRange range = offsets_within(cursor, lattice.window_limit);
  PairClass pairs = cursor.first_class;
  const auto offset = static_cast<uint64_t>(range.lo - lattice.first_multiple);
  if (offset < WINDOW_JUMPS) {
    apply_step(lattice, lattice.jumps[offset], pairs);
  } else {
    for (int64_t delta = lattice.first_multiple; delta < range.lo; ++delta) {
      apply_step(lattice, lattice.next_multiple, pairs);
    }
  }
  for (int64_t delta = range.lo; delta <= range.hi; ++delta) {
    candidates.push_back(pairs);
    if (delta < range.hi) apply_step(lattice, lattice.next_multiple, pairs);
  }
}

std::optional<HolePair> first_pair_in_window(const DivisionCursor& cursor) {
  const HoleLattice& lattice = *cursor.lattice;
  const PlatePitches& p = lattice.pitches;
  const double theta = cursor.angle;
  thread_local std::vector<PairClass> candidates;
  window_candidates(cursor, candidates);
  const uint64_t g = lattice.common;
  const uint64_t a = lattice.letter_co;
  const uint64_t b = lattice.number_co;
  // The number hole that goes with letter hole first + t*(A/g); t and the
  // shift are below g, so one subtraction takes the place of a division.
  auto number_hole = [&](const PairClass& c, uint64_t t) {
    uint64_t periods = t + g - c.shift;
    if (periods >= g) periods -= g;
    return c.k0 + periods * b;
  };
  // Every candidate's smallest letter hole lies below A/g, every other one
  // at or above it: the first pair is nearly always the best of the
  // smallest ones, found without ordering anything.
  std::optional<HolePair> best;
  for (const PairClass& c : candidates) {
    const uint64_t j = c.first;
    if (best && j > best->letter) continue;
    const uint64_t k = number_hole(c, 0);
    if (best && j == best->letter && k >= best->number) continue;
    if (holes_aligned(p, theta, j, k)) best = HolePair{j, k};
  }
  if (best || g == 1) return best;
  // Otherwise the letter holes in ascending order: each turn of t visits
  // first + t*(A/g) for every candidate; candidates sharing a letter hole are
  // tried together so that the smallest number hole in line wins.
  std::sort(candidates.begin(), candidates.end(),
            [](const PairClass& x, const PairClass& y) { return x.first < y.first; });
  for (uint64_t t = 1; t < g; ++t) {
    for (size_t c = 0; c < candidates.size();) {
      const uint64_t j = candidates[c].first + t * a;
      std::optional<uint64_t> k_best;
      for (; c < candidates.size() && candidates[c].first + t * a == j; ++c) {
        const uint64_t k = number_hole(candidates[c], t);
        if ((!k_best || k < *k_best) && holes_aligned(p, theta, j, k)) k_best = k;
      }
      if (k_best) return HolePair{j, *k_best};
    }
  }
  return std::nullopt;
}

// The letter holes in order, each with its first number hole: exact for any
// plan, and cheap where few letter holes come before the first in line.
std::optional<HolePair> first_pair_by_letter_holes(const PlatePitches& p, double theta) {
  for (uint64_t j = 0; j < p.letter_holes; ++j) {
    if (auto k = first_number_hole(p, theta, j)) return HolePair{j, *k};
  }
  return std::nullopt;
}

// The window strategy for windows of many multiples. Every multiple of the
// sure range has all its pairs in line, so the first letter hole in line is
// at most the least of their smallest letter holes, which form a progression
// modulo A/g. Below that only the smallest letter hole of a multiple at the
// edge of the tolerance can come first (a pair farther off is in line only
// through the full-turn reset, and never first: see kWindowDegrees). Those
// few are tried in order, then the least; the bisection gives each its first number
// hole, so ties between multiples need no care. Rounding at the far end of
// the letter plate can leave the least out of line after all; the letter
// holes in order decide then.
std::optional<HolePair> first_pair_by_progression(const DivisionCursor& cursor) {
  const HoleLattice& lattice = *cursor.lattice;
  const PlatePitches& p = lattice.pitches;
  const OffsetRange sure = offsets_within(cursor, lattice.sure_limit);
  if (sure.lo > sure.hi) return first_pair_by_letter_holes(p, cursor.angle);
  const OffsetRange edge = offsets_within(cursor, lattice.window_limit);
  const uint64_t a = lattice.letter_co;
  const uint64_t step = lattice.next_multiple.d_first;
  auto first_of = [&](int64_t delta) {
    const auto offset = static_cast<uint64_t>(delta - lattice.first_multiple);
    const uint64_t advance = a <= UINT32_MAX
                                 ? step * offset % a
                                 : static_cast<uint64_t>(static_cast<U128>(step) * offset % a);
    const uint64_t first = cursor.first_class.first + advance;
    return first >= a ? first - a : first;
  };
  const auto count = static_cast<uint64_t>(sure.hi - sure.lo + 1);
  uint64_t least = 0;
  if (count < a) {
    least = a <= UINT32_MAX ? least_residue<uint64_t>(count, a, step, first_of(sure.lo))
                            : least_residue<unsigned __int128>(count, a, step, first_of(sure.lo));
  }
  uint64_t tries[kMaxProgressionTries];
  size_t tried = 0;
  for (int64_t delta = edge.lo; delta < sure.lo; ++delta) {
    if (const uint64_t j = first_of(delta); j < least) tries[tried++] = j;
  }
  for (int64_t delta = sure.hi + 1; delta <= edge.hi; ++delta) {
    if (const uint64_t j = first_of(delta); j < least) tries[tried++] = j;
  }
  std::sort(tries, tries + tried);
  tries[tried++] = least;
  for (size_t t = 0; t < tried; ++t) {
    if (t > 0 && tries[t] == tries[t - 1]) continue;
    if (auto k = first_number_hole(p, cursor.angle, tries[t])) return HolePair{tries[t], *k};
  }
  return first_pair_by_letter_holes(p, cursor.angle);
}

// The first pair at the cursor's division by the lattice's strategy.
std::optional<HolePair> first_pair_at(const DivisionCursor& cursor) {
  switch (cursor.lattice->strategy) {
    case FinderStrategy::kWindow:
      return first_pair_in_window(cursor);
    case FinderStrategy::kProgression:
      return first_pair_by_progression(cursor);
    case FinderStrategy::kLetterHoles:
      break;
  }
  return first_pair_by_letter_holes(cursor.lattice->pitches, cursor.angle);
}

bool cursor_covered(const DivisionCursor& cursor) {
  const HoleLattice& lattice = *cursor.lattice;
  const auto n = static_cast<int64_t>(lattice.pitches.divisions);
  const auto remainder = static_cast<int64_t>(cursor.remainder);
  // The reference multiple lies remainder/N above the centre, the one below
  // it (N - remainder)/N below; take the nearer.
  PairClass pairs = cursor.first_class;
  apply_step(lattice, lattice.to_reference, pairs);
  if (2 * remainder > n) apply_step(lattice, lattice.previous_multiple, pairs);
  const uint64_t s = pairs.shift == 0 ? 0 : lattice.common - pairs.shift;
  const PlatePitches& p = lattice.pitches;
  if (holes_aligned(p, cursor.angle, pairs.first, pairs.k0 + s * lattice.number_co)) {
    return true;
  }
  return first_pair_at(cursor).has_value();
}

}  // namespace

std::optional<HolePair> cursor_first_pair(const DivisionCursor& cursor) {
#ifdef VERNIER_REFERENCE_PLANNER
  return first_aligned_pair_plain(cursor.lattice->pitches, cursor.division);
#endif
  return first_pair_at(cursor);
}

std::optional<HolePair> first_aligned_pair(const HoleLattice& lattice, uint64_t i) {
  return cursor_first_pair(division_cursor(lattice, i));
}

std::optional<HolePair> first_aligned_pair(const PlatePitches& p, uint64_t i) {
  return first_aligned_pair(make_hole_lattice(p), i);
}

namespace {

// The division whose exact position lies farthest from every multiple of
// 1/L: if any division is uncovered, it is most likely this one. 0 when every
// division falls exactly on a multiple.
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

}  // namespace

namespace {

// m + delta modulo L, for |delta| far below L.
template <typename Int>
Int offset_multiple(Int m, int64_t delta, Int lcm) {
  return delta >= 0 ? (m + static_cast<Int>(delta)) % lcm
                    : (m + lcm - static_cast<Int>(-delta) % lcm) % lcm;
}

// The multiple nearest the exact position -i*L/N of division i.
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

template <typename Int>
bool nearest_pair_aligned(const HoleLattice& lattice, uint64_t i) {
  const HolePair pair = solve_multiple(lattice, nearest_multiple<Int>(lattice, i));
  return holes_aligned(lattice.pitches, division_angle(lattice.pitches, i), pair.letter,
                       pair.number);
}

// Whether division i has any pair in line. Usually the pair nearest the
// division's exact position settles it at once; only when that one is out
// of line does the full search decide.
bool division_covered(const HoleLattice& lattice, uint64_t i) {
  const bool fits = static_cast<U128>(lattice.pitches.divisions) * lattice.lcm <=
                    std::numeric_limits<uint64_t>::max();
  const bool nearest =
      fits ? nearest_pair_aligned<uint64_t>(lattice, i) : nearest_pair_aligned<U128>(lattice, i);
  return nearest || first_aligned_pair(lattice, i).has_value();
}

}  // namespace

uint8_t check_coverage(uint32_t N, uint64_t A, uint64_t B) {
#ifdef VERNIER_REFERENCE_PLANNER
  return check_coverage_plain(N, A, B);
#endif
  const HoleLattice lattice = make_hole_lattice(plate_pitches(N, A, B));
  // Most candidates fail; testing the likeliest failure first saves testing
  // every division before it. The result is the same either way.
  if (uint64_t worst = farthest_division(lattice); worst != 0) {
    if (!division_covered(lattice, worst)) return 1;
  }
  if (lattice.strategy == FinderStrategy::kLetterHoles) {
    for (uint64_t i = 1; i < N; ++i) {
      if (!division_covered(lattice, i)) return 1;
      if ((i & (PROGRESS_STRIDE - 1)) == 0) progress_search_division(i);
    }
    return 0;
  }
  for (DivisionCursor cursor = division_cursor(lattice, 1); cursor.division < N;
       advance_cursor(cursor)) {
    if (!cursor_covered(cursor)) return 1;
    if ((cursor.division & (PROGRESS_STRIDE - 1)) == 0) progress_search_division(cursor.division);
  }
  return 0;
}
