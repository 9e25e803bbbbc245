// The fewest holes within a tolerance: which holes two plates need when any
// pair of holes in line within the tolerance may serve a crank position,
// and which pair then serves each position.
//
// Position p/M may take any multiple m/L with |m/L - p/M| <= T (the
// tolerance at the crank, in turns) within the same crank turn: its window,
// the integers from ceil(L*(p/M - T)) to floor(L*(p/M + T)), cut to 0 and
// L - 1. A pair is never taken across a whole turn from its division, so
// the crank's whole turns are those of the division's own place and never
// run backwards from one row to the next, however small the steps are next
// to the tolerance; the windows rise with p. A pair (j, k) serves m = j*b - k*a
// (plate_lattice.h); for a letter hole j the number holes whose pairs fall
// in a window [lo, hi] are the integers k with j*b - hi <= k*a <= j*b - lo,
// taken modulo B, and for a number hole k the letter holes j with
// lo + k*a <= j*b <= hi + k*a, modulo A.
//
// Choosing the holes: finding the fewest is a covering problem, hard in
// general, so the planner takes a choice that is never worse than the
// simple rules, and often better. A rule names a pair for every position:
// - LEAST_HOLE: the pair in the window with the smallest hole of the plate
//   the labelling rule names first, then the smallest of the other plate;
// - NEAREST: the pair of the multiple nearest the position, as an exact plan
//   names it (valid where the lattice's largest error is within T).
// The walk goes round the positions in order and keeps each pair while it
// stays in the window. Where a new pair is needed it takes one whose holes
// are both drilled already, the one that stays longest, and only when there
// is none the rule's pair for that position. Every hole drilled is then a
// hole the rule itself drills, so the count is at most the rule's: the
// bound this reaches is min(rule (a), rule (b), the nearest pair) over the
// variants the search tries, and usually fewer, since a pair kept or reused
// makes other holes unnecessary. The chosen multiples rise strictly, so a
// walk takes at most |J|*|K| + 1 steps: it ends within the caller's hole
// limit, whatever M.
//
// The rows: once the holes are drilled, each position takes, among the pairs
// of drilled holes in its window, the one with the smallest letter hole,
// then the smallest number hole (WithinRows). That is a choice of its own,
// made the same way for the table, the step sheet, the page and the largest
// error the plan states, so that they all name the same pair.
#ifndef WORKSHOP_TOLERANCE_DRILLING_H_
#define WORKSHOP_TOLERANCE_DRILLING_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "workshop/exact_math.h"
#include "workshop/hole_bits.h"
#include "workshop/plate_drilling.h"
#include "workshop/plate_lattice.h"

namespace workshop {

using i128 = __int128;

// The windows of the positions of M on a lattice of L multiples for a
// tolerance of T crank turns, exactly, cut to the turn [0, L - 1].
class ToleranceWindows {
 public:
  ToleranceWindows(uint64_t positions, uint64_t multiples, Fraction tolerance);
  i128 lo(uint64_t p) const;
  i128 hi(uint64_t p) const;
  // The first position whose window starts after m, or M when none.
  uint64_t first_after(i128 m) const;
  // The first position whose window reaches m, or M when none.
  uint64_t first_reaching(i128 m) const;
  // Calls visit(lo, hi) for the windows of positions 0, stride, 2*stride,
  // ... below M, worked out by additions from one to the next.
  template <typename Visit>
  void for_each(uint64_t stride, Visit&& visit) const;

 private:
  friend class WindowSteps;
  uint64_t positions_;
  uint64_t multiples_;
  i128 scale_;  // L * T.den: a position's step, over M * T.den
  i128 denom_;  // M * T.den
  i128 reach_;  // L * T.num * M: the window's half width, over M * T.den
  // Whether every product fits 64 bits, as it mostly does: then the
  // divisions are the processor's own.
  bool narrow_;
};

template <typename Visit>
void ToleranceWindows::for_each(uint64_t stride, Visit&& visit) const {
  if (!narrow_) {
    for (uint64_t p = 0; p < positions_; p += stride) visit(lo(p), hi(p));
    return;
  }
  // x = q*D + r, 0 <= r < D, for x = p*S - R and p*S + R, stepped by stride*S.
  const auto d = static_cast<int64_t>(denom_);
  const auto step = static_cast<int64_t>(stride) * static_cast<int64_t>(scale_);
  const int64_t step_q = step / d, step_r = step % d;
  const auto split = [d](int64_t x, int64_t& q, int64_t& r) {
    q = x / d;
    r = x % d;
    if (r < 0) {
      r += d;
      --q;
    }
  };
  int64_t lo_q, lo_r, hi_q, hi_r;
  split(-static_cast<int64_t>(reach_), lo_q, lo_r);
  split(static_cast<int64_t>(reach_), hi_q, hi_r);
  const auto last = static_cast<int64_t>(multiples_) - 1;
  for (uint64_t p = 0; p < positions_; p += stride) {
    visit(static_cast<i128>(std::max<int64_t>(lo_q + (lo_r != 0), 0)),
          static_cast<i128>(std::min<int64_t>(hi_q, last)));
    lo_q += step_q;
    lo_r += step_r;
    if (lo_r >= d) {
      lo_r -= d;
      ++lo_q;
    }
    hi_q += step_q;
    hi_r += step_r;
    if (hi_r >= d) {
      hi_r -= d;
      ++hi_q;
    }
  }
}

// The windows of one position after another: next() moves on to the next
// position by additions, seek() to any with divisions; where the products
// do not fit 64 bits, each window is worked out on its own.
class WindowSteps {
 public:
  explicit WindowSteps(const ToleranceWindows& windows) : w_(windows) {
    if (!w_.narrow_) return;
    const auto d = static_cast<int64_t>(w_.denom_);
    const auto s = static_cast<int64_t>(w_.scale_);
    step_q_ = s / d;
    step_r_ = s % d;
  }
  uint64_t position() const { return p_; }
  int64_t lo() const {
    if (!w_.narrow_) return static_cast<int64_t>(w_.lo(p_));
    return std::max<int64_t>(lo_q_ + (lo_r_ != 0), 0);
  }
  int64_t hi() const {
    if (!w_.narrow_) return static_cast<int64_t>(w_.hi(p_));
    return std::min<int64_t>(hi_q_, static_cast<int64_t>(w_.multiples_) - 1);
  }
  void seek(uint64_t p) {
    p_ = p;
    if (!w_.narrow_) return;
    // x = q*D + r, 0 <= r < D, for x = p*S - R and p*S + R.
    const auto d = static_cast<int64_t>(w_.denom_);
    const int64_t x = static_cast<int64_t>(p) * static_cast<int64_t>(w_.scale_);
    const auto reach = static_cast<int64_t>(w_.reach_);
    split(x - reach, d, lo_q_, lo_r_);
    split(x + reach, d, hi_q_, hi_r_);
  }
  void next() {
    ++p_;
    if (!w_.narrow_) return;
    const auto d = static_cast<int64_t>(w_.denom_);
    lo_q_ += step_q_;
    lo_r_ += step_r_;
    if (lo_r_ >= d) {
      lo_r_ -= d;
      ++lo_q_;
    }
    hi_q_ += step_q_;
    hi_r_ += step_r_;
    if (hi_r_ >= d) {
      hi_r_ -= d;
      ++hi_q_;
    }
  }

 private:
  static void split(int64_t x, int64_t d, int64_t& q, int64_t& r) {
    q = x / d;
    r = x % d;
    if (r < 0) {
      r += d;
      --q;
    }
  }
  const ToleranceWindows& w_;
  uint64_t p_ = 0;
  int64_t step_q_ = 0, step_r_ = 0;
  int64_t lo_q_ = 0, lo_r_ = 0, hi_q_ = 0, hi_r_ = 0;
};

// The nearest pair first: its walk is the more often the fewer holes, and
// then holds the other to them.
enum class PairSource { LEAST_HOLE, NEAREST };
constexpr PairSource ALL_SOURCES[] = {PairSource::NEAREST, PairSource::LEAST_HOLE};

// Reused between walks, so that the search neither allocates nor clears
// per pair: the multiples that the drilled pairs serve, a bit each, and
// which bits a walk set.
struct WithinScratch {
  std::vector<uint64_t> served;
  std::vector<uint64_t> set;
  std::vector<int64_t> latest_start;  // within_floor()'s, a slot per residue
  std::vector<uint16_t> pair_counts;  // the drilled pairs at each multiple
  uint64_t steps = 0;                 // the walks' steps so far, all walks together
};

// The holes the walk drills on these plates (the lattice's inverses filled
// in) for the rule and source, within the limits; empty when a position has
// no pair within the tolerance, two holes come too close, or the holes pass
// the limit. Plates of at most HOLE_BITS_MAX holes.
//
// A walk gives up early too: a pair serves at most floor(2TM) + 1
// positions, so the pairs chosen so far and those the positions left need
// are all distinct pairs of J x K, which bounds the holes still to come.
std::optional<WithinDrilling> drill_within(const PlateLattice& lattice, Labelling rule,
                                           PairSource source, uint64_t positions,
                                           Fraction tolerance, const DrillingLimits& limits,
                                           WithinScratch& scratch);

// The holes each plate needs at least, whatever pairs serve: every pair
// (j, k) serves a multiple m with m = j*b (mod a) and m = -k*a (mod b), so
// the letter holes have at least as many residues modulo a as it takes
// points to meet every window taken modulo a, and the number holes as many
// modulo b. That many is at least the count of windows, disjoint modulo a,
// that a sweep by their ends finds (a lower bound on the points that meet
// them all); of at most WITHIN_FLOOR_WINDOWS windows spread over the turn,
// which bounds the cost and leaves it a lower bound. Windows as wide as the
// modulus, or running over its end, are left out.
// The fewest holes x' + y' with x' >= x, y' >= y and x'*y' >= pairs: the
// least that can name so many distinct pairs.
uint64_t holes_for_pairs(uint64_t x, uint64_t y, uint64_t pairs);

using WithinFloor = PlateFloor;
constexpr uint64_t WITHIN_FLOOR_WINDOWS = 1024;
WithinFloor within_floor(const PlateLattice& lattice, uint64_t positions, Fraction tolerance,
                         WithinScratch& scratch);

// The fewest holes of the walks on these plates: both labelling rules, each
// with both sources, the limit tightening as they go, and of each walk's
// holes those dropped that the others make unnecessary (one at a time, the
// plate with more holes first, while every position keeps a pair); the
// rule of the walk that found them. A rule is skipped once its floor (a lower bound on its
// holes that the caller knows, FIRST_LETTER_HOLE's first) is beyond the
// limit. Empty when no walk is within the limits.
struct FewestWithin {
  Labelling rule;
  WithinDrilling drilling;
};
std::optional<FewestWithin> fewest_within(const PlateLattice& lattice, uint64_t positions,
                                          Fraction tolerance, const DrillingLimits& limits,
                                          WithinScratch& scratch,
                                          std::array<uint64_t, 2> floors = {0, 0},
                                          std::span<const PairSource> sources = ALL_SOURCES);

// The pair each position takes from the drilled holes: in line within the
// tolerance, the smallest letter hole, then the smallest number hole.
class WithinRows {
 public:
  WithinRows(const PlateLattice& lattice, uint64_t positions, Fraction tolerance,
             const HoleBits& letter, const HoleBits& number);

  // The pair for position p; empty when no drilled pair serves it.
  std::optional<HolePair> pair_at(uint64_t p) const;

  // The largest error of those pairs over all positions, in crank turns
  // (|p/M - m/L|, the pair in the position's own turn); empty when some
  // position has none. Worked out run by run: between the
  // positions where a drilled pair enters or leaves the window the choice
  // stays, and its error is largest at a run's ends.
  std::optional<Fraction> largest_error() const;

 private:
  PlateLattice lattice_;
  uint64_t positions_;
  ToleranceWindows windows_;
  HoleBits letter_;
  HoleBits number_;
  uint64_t first_letter_;  // the smallest drilled letter hole
};

}  // namespace workshop

#endif  // WORKSHOP_TOLERANCE_DRILLING_H_
