// The number-hole bisection: see number_hole_search.h.
//
// Why the bisection is exact: for a fixed letter hole j and angle theta the
// shifted angle t(k) = fl(fl_ext(k * sB) + theta) never decreases as k grows,
// since every rounding is monotone. holes_aligned() accepts t through one of
// four branches (t below or past a full turn, with or without the full-turn
// reset), and each branch accepts an interval of t, hence an interval of k.
// Each interval starts where a monotone "lower" predicate turns true, and is
// non-empty exactly when the matching "upper" predicate holds there. The
// predicates are the very comparisons of holes_aligned(), evaluated on the
// same doubles, so the first k found is the first k a scan of every k finds.
#include "vernier/number_hole_search.h"

#include <algorithm>
#include <cmath>

using table::ALIGNMENT_TOLERANCE;
using table::Extended;
using table::extended_abs;
using table::FULL_TURN;
using table::PlatePitches;

namespace vernier {

namespace {

constexpr Extended TURN = FULL_TURN;
constexpr Extended TOLERANCE = ALIGNMENT_TOLERANCE;

double fold(double t) {
  return static_cast<double>(static_cast<Extended>(t) - TURN);
}
Extended from_turn(double t) {
  return static_cast<Extended>(t) - TURN;
}
Extended difference(double t, double a) {
  return static_cast<Extended>(t) - static_cast<Extended>(a);
}

// The four ways holes_aligned() can accept a shifted angle t.
enum class Branch { BELOW_TURN, RESET_BELOW_TURN, PAST_TURN, RESET_PAST_TURN };

bool lower_holds(Branch branch, double t, double a) {
  switch (branch) {
    case Branch::BELOW_TURN:
      return difference(t, a) > -TOLERANCE;
    case Branch::RESET_BELOW_TURN:
      return from_turn(t) > -TOLERANCE;
    case Branch::PAST_TURN:
      return t >= FULL_TURN && difference(fold(t), a) > -TOLERANCE;
    case Branch::RESET_PAST_TURN:
      return t >= FULL_TURN && from_turn(fold(t)) > -TOLERANCE;
  }
  return false;
}

bool upper_holds(Branch branch, double t, double a) {
  switch (branch) {
    case Branch::BELOW_TURN:
      return t < FULL_TURN && !(extended_abs(from_turn(t)) < TOLERANCE) &&
             difference(t, a) < TOLERANCE;
    case Branch::RESET_BELOW_TURN:
      return t < FULL_TURN;
    case Branch::PAST_TURN:
      return !(extended_abs(from_turn(fold(t))) < TOLERANCE) && difference(fold(t), a) < TOLERANCE;
    case Branch::RESET_PAST_TURN:
      return true;
  }
  return false;
}

// The shifted angle at which the branch's lower predicate turns true.
Extended lower_edge(Branch branch, double a) {
  switch (branch) {
    case Branch::BELOW_TURN:
      return a - TOLERANCE;
    case Branch::RESET_BELOW_TURN:
      return TURN - TOLERANCE;
    case Branch::PAST_TURN:
      return TURN + a - TOLERANCE;
    case Branch::RESET_PAST_TURN:
      return 2 * TURN - TOLERANCE;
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
      extended_abs(static_cast<Extended>(0.0) - static_cast<Extended>(a)) < TOLERANCE;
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
  consider(Branch::BELOW_TURN, a - tolerance, a + tolerance);
  consider(Branch::PAST_TURN, FULL_TURN + a - tolerance, FULL_TURN + a + tolerance);
  if (near_zero) {
    consider(Branch::RESET_BELOW_TURN, FULL_TURN - tolerance, FULL_TURN);
    consider(Branch::RESET_PAST_TURN, 2 * FULL_TURN - tolerance, 2 * FULL_TURN);
  }
  return best;
}

}  // namespace vernier
