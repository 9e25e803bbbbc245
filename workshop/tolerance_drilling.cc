// The fewest holes within a tolerance: see tolerance_drilling.h.
#include "workshop/tolerance_drilling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>
#include <vector>

#include "workshop/least_residue.h"
#include "workshop/plate_drilling.h"

namespace workshop {

namespace {

// Floor and ceiling of x / y for y > 0, rounding towards minus and plus
// infinity (the built-in division truncates).
template <typename Int>
Int floor_div(Int x, Int y) {
  const Int q = x / y;
  return (x % y != 0 && x < 0) ? q - 1 : q;
}
template <typename Int>
Int ceil_div(Int x, Int y) {
  const Int q = x / y;
  return (x % y != 0 && x > 0) ? q + 1 : q;
}
// Windows of at most this many multiples are searched for a served multiple
// one multiple at a time, instead of keeping a bit for each.
constexpr uint64_t NARROW_WINDOW = 64;

// x mod n in [0, n).
uint64_t modulo(int64_t x, uint64_t n) {
  const int64_t r = x % static_cast<int64_t>(n);
  return static_cast<uint64_t>(r < 0 ? r + static_cast<int64_t>(n) : r);
}

// The smallest t in [0, n) with (s + t) mod holes in the set, n <= holes;
// n when there is none.
uint64_t first_offset(const HoleBits& set, uint64_t holes, uint64_t s, uint64_t n) {
  const uint64_t end = std::min(holes, s + n);
  if (const uint64_t h = set.first_in(s, end); h < end) return h - s;
  if (s + n > holes) {
    if (const uint64_t h = set.first_in(0, s + n - holes); h < s + n - holes) {
      return holes - s + h;
    }
  }
  return n;
}

// The smallest hole of the set in the cyclic range of n holes from s, or
// holes when there is none.
uint64_t least_in_range(const HoleBits& set, uint64_t holes, uint64_t s, uint64_t n) {
  if (n >= holes) return set.first_in(0, holes);
  if (s + n <= holes) {
    const uint64_t h = set.first_in(s, s + n);
    return h < s + n ? h : holes;
  }
  if (const uint64_t h = set.first_in(0, s + n - holes); h < s + n - holes) return h;
  return set.first_in(s, holes);
}

// The integers k with j*b - hi <= k*a <= j*b - lo: number holes for letter
// hole j in window [lo, hi], before reduction modulo B.
struct Span {
  int64_t first;
  int64_t last;
  uint64_t count(uint64_t cap) const {
    return last < first ? 0 : std::min(cap, static_cast<uint64_t>(last - first + 1));
  }
};
Span number_span(const PlateLattice& l, uint64_t j, int64_t lo, int64_t hi) {
  const auto jb = static_cast<int64_t>(j * l.b);
  const auto a = static_cast<int64_t>(l.a);
  return {ceil_div(jb - hi, a), floor_div(jb - lo, a)};
}
// The integers j with lo + k*a <= j*b <= hi + k*a.
Span letter_span(const PlateLattice& l, uint64_t k, int64_t lo, int64_t hi) {
  const auto ka = static_cast<int64_t>(k * l.a);
  const auto b = static_cast<int64_t>(l.b);
  return {ceil_div(lo + ka, b), floor_div(hi + ka, b)};
}

// One plate's drilled holes within a walk, with the drill's spacing.
class Marks {
 public:
  Marks(HoleBits& set, uint64_t holes, uint64_t gap) : set_(set), holes_(holes), gap_(gap) {}

  // Drills hole h; false when it lies closer than the gap to a drilled one.
  bool mark(uint64_t h) {
    if (set_.contains(h)) return true;
    if (count_ > 0 && blocked(h)) return false;
    set_.insert(h);
    ++count_;
    return true;
  }
  uint64_t count() const { return count_; }

 private:
  bool blocked(uint64_t h) const {
    if (gap_ == NO_SECOND_HOLE) return true;
    if (gap_ <= 1) return false;
    const uint64_t reach = gap_ - 1;
    if (2 * reach + 1 >= holes_) return true;
    const uint64_t from = (h + holes_ - reach) % holes_;
    return first_offset(set_, holes_, from, 2 * reach + 1) <= 2 * reach;
  }

  HoleBits& set_;
  uint64_t holes_;
  uint64_t gap_;
  uint64_t count_ = 0;
};

// A pair and the multiple it serves, counted in the window's own range.
struct Choice {
  HolePair pair;
  int64_t m;
};

// The rule's pair with the smallest hole first in window [lo, hi].
Choice least_hole_choice(const PlateLattice& l, Labelling rule, int64_t lo, int64_t hi) {
  const uint64_t width = static_cast<uint64_t>(hi - lo + 1);
  if (rule == Labelling::FIRST_LETTER_HOLE) {
    // The letter hole of multiple m is m * b^-1 mod a: over the window a
    // progression modulo a, whose least term is the smallest letter hole.
    const uint64_t start = modulo(lo, l.a) * l.b_inverse % l.a;
    const uint64_t j = least_residue<uint64_t>(std::min(width, l.a), l.a, l.b_inverse, start);
    const Span span = number_span(l, j, lo, hi);
    // The smallest number hole: a multiple of B in the span is hole 0.
    const auto holes = static_cast<int64_t>(l.number_holes);
    const int64_t zero = floor_div(span.last, holes) * holes;
    const int64_t k = zero >= span.first ? zero : span.first;
    return {{j, modulo(k, l.number_holes)},
            static_cast<int64_t>(j * l.b) - k * static_cast<int64_t>(l.a)};
  }
  // The number hole of m is -m * a^-1 mod b, falling by a^-1 as m rises.
  const uint64_t start = (l.b - modulo(lo, l.b)) % l.b * l.a_inverse % l.b;
  const uint64_t step = (l.b - l.a_inverse % l.b) % l.b;
  const uint64_t k = least_residue<uint64_t>(std::min(width, l.b), l.b, step, start);
  const Span span = letter_span(l, k, lo, hi);
  const auto holes = static_cast<int64_t>(l.letter_holes);
  const int64_t zero = floor_div(span.last, holes) * holes;
  const int64_t j = zero >= span.first ? zero : span.first;
  return {{modulo(j, l.letter_holes), k},
          j * static_cast<int64_t>(l.b) - static_cast<int64_t>(k * l.a)};
}

// The rule's pair of the multiple nearest position p (ties to the lower).
Choice nearest_choice(const PlateLattice& l, Labelling rule, uint64_t p, uint64_t positions) {
  uint64_t m, rest;
  if (p < (uint64_t{1} << 32) && l.multiples < (uint64_t{1} << 32)) {
    // The processor's own division where p*L fits, as it mostly does.
    const uint64_t scaled = p * l.multiples;
    m = scaled / positions;
    rest = scaled % positions;
  } else {
    const u128 scaled = static_cast<u128>(p) * l.multiples;
    m = static_cast<uint64_t>(scaled / positions);
    rest = static_cast<uint64_t>(scaled % positions);
  }
  if (rest > positions - rest) ++m;
  return {pair_at_multiple(l, m % l.multiples, rule), static_cast<int64_t>(m)};
}

// Calls visit(h) for each hole of the set, ascending.
template <typename Visit>
void for_each_hole(const HoleBits& set, uint64_t holes, Visit&& visit) {
  set.for_each(holes, visit);
}

// The multiple drilled holes j and k serve: j*b - k*a mod L, both products
// below L.
uint64_t pair_multiple(const PlateLattice& l, uint64_t j, uint64_t k) {
  const uint64_t jb = j * l.b, ka = k * l.a;
  return jb >= ka ? jb - ka : jb + l.multiples - ka;
}

// The last set bit in [from, to] of a bit per multiple, or nothing.
std::optional<uint64_t> last_set_bit(const std::vector<uint64_t>& bits, uint64_t from,
                                     uint64_t to) {
  if (from > to) return std::nullopt;
  uint64_t i = to / 64;
  const uint64_t top = to % 64;
  uint64_t w = bits[i] & (top == 63 ? ~uint64_t{0} : (uint64_t{1} << (top + 1)) - 1);
  for (;;) {
    if (w != 0) {
      const uint64_t m = i * 64 + 63 - static_cast<uint64_t>(std::countl_zero(w));
      return m >= from ? std::optional<uint64_t>(m) : std::nullopt;
    }
    if (i == from / 64) return std::nullopt;
    w = bits[--i];
  }
}

// The multiples the pairs of drilled holes serve, kept up to date as holes
// are drilled, for a walk under the rule, whose holes of the rule's own
// plate all lie below a (or b): the one pair the rule names for a multiple
// is then the only drilled pair that can serve it.
// - Where the windows are narrow, the multiples of a window are tried one
//   by one from its top: the pair the rule names, and whether both its
//   holes are drilled.
// - Otherwise a bit each: a new letter hole serves a multiple with each
//   drilled number hole, and the other way round.
class ServedMultiples {
 public:
  ServedMultiples(const PlateLattice& l, Labelling rule, uint64_t width, const HoleBits& letters,
                  const HoleBits& numbers, WithinScratch& scratch)
      : l_(l),
        rule_(rule),
        letters_(letters),
        numbers_(numbers),
        narrow_(width <= NARROW_WINDOW),
        s_(scratch) {
    if (narrow_) return;
    const size_t words = (l.multiples + 63) / 64;
    if (s_.served.size() < words) s_.served.resize(words, 0);
  }
  ~ServedMultiples() {
    for (uint64_t m : s_.set) s_.served[m / 64] = 0;
    s_.set.clear();
  }

  void letter_drilled(uint64_t j) {
    if (!narrow_) for_each_hole(numbers_, l_.number_holes, [&](uint64_t k) { serve(j, k); });
  }
  void number_drilled(uint64_t k) {
    if (!narrow_) for_each_hole(letters_, l_.letter_holes, [&](uint64_t j) { serve(j, k); });
  }

  // The last multiple served in [lo, hi], counted as the window counts,
  // for a window narrower than the lattice.
  std::optional<int64_t> last_in(int64_t lo, int64_t hi) const {
    const auto L = static_cast<int64_t>(l_.multiples);
    if (narrow_ && lo >= 0 && hi < L) return last_drilled(lo, hi);
    if (lo >= 0 && hi < L) return last_bit(lo, hi);  // a window within the turn
    const int64_t turns = floor_div<int64_t>(hi, L);
    const int64_t top = hi - turns * L;  // hi mod L
    const int64_t start = lo - turns * L;
    if (auto m = last_bit(std::max<int64_t>(start, 0), top)) return *m + turns * L;
    if (start < 0) {
      if (auto m = last_bit(start + L, L - 1)) return *m + (turns - 1) * L;
    }
    return std::nullopt;
  }

 private:
  // The last multiple in [lo, hi], 0 <= lo, hi < L, whose pair as the rule
  // names it is drilled. The hole below a (or b) of the multiples from hi
  // down falls by b^-1 modulo a (rises by a^-1 modulo b): one division for
  // the window, not one for each multiple.
  std::optional<int64_t> last_drilled(int64_t lo, int64_t hi) const {
    const uint64_t L = l_.multiples;
    if (rule_ == Labelling::FIRST_LETTER_HOLE) {
      const uint64_t a = l_.a, down = l_.b_inverse;
      uint64_t j = static_cast<uint64_t>(hi) % a * down % a;
      for (int64_t m = hi; m >= lo; --m) {
        if (letters_.contains(j)) {
          const uint64_t jb = j * l_.b, u = static_cast<uint64_t>(m);
          if (numbers_.contains((jb >= u ? jb - u : jb + L - u) / a)) return m;
        }
        j = j >= down ? j - down : j + a - down;
      }
      return std::nullopt;
    }
    const uint64_t b = l_.b, up = l_.a_inverse;
    uint64_t k = (b - static_cast<uint64_t>(hi) % b) % b * up % b;
    for (int64_t m = hi; m >= lo; --m) {
      if (numbers_.contains(k)) {
        const uint64_t ka = static_cast<uint64_t>(m) + k * l_.a;
        if (letters_.contains((ka >= L ? ka - L : ka) / b)) return m;
      }
      k += up;
      if (k >= b) k -= b;
    }
    return std::nullopt;
  }

  void serve(uint64_t j, uint64_t k) {
    const uint64_t m = pair_multiple(l_, j, k);
    uint64_t& word = s_.served[m / 64];
    if (word == 0) s_.set.push_back(m);
    word |= uint64_t{1} << (m % 64);
  }

  // The last multiple served in [from, to], both within [0, L).
  std::optional<int64_t> last_bit(int64_t from, int64_t to) const {
    if (from > to) return std::nullopt;
    const auto m = last_set_bit(s_.served, static_cast<uint64_t>(from), static_cast<uint64_t>(to));
    return m ? std::optional<int64_t>(static_cast<int64_t>(*m)) : std::nullopt;
  }

  const PlateLattice& l_;
  Labelling rule_;
  const HoleBits& letters_;
  const HoleBits& numbers_;
  bool narrow_;
  WithinScratch& s_;
};

}  // namespace

namespace {

// holes_for_pairs() with the integer square root of pairs given.
uint64_t holes_for_pairs_rooted(uint64_t x, uint64_t y, uint64_t pairs, uint64_t root) {
  if (static_cast<u128>(x) * y >= pairs) return x + y;
  uint64_t best = UINT64_MAX;
  const auto at = [&](uint64_t xx) {
    if (xx < x || xx == 0) return;
    best = std::min(best, xx + std::max(y, (pairs + xx - 1) / xx));
  };
  at(x);
  at(std::max(x, root));
  at(std::max(x, root + 1));
  if (y > 0) at((pairs + y - 1) / y);
  return best;
}

}  // namespace

uint64_t holes_for_pairs(uint64_t x, uint64_t y, uint64_t pairs) {
  if (static_cast<u128>(x) * y >= pairs) return x + y;
  return holes_for_pairs_rooted(x, y, pairs, integer_root(pairs));
}

ToleranceWindows::ToleranceWindows(uint64_t positions, uint64_t multiples, Fraction tolerance)
    : positions_(positions),
      multiples_(multiples),
      scale_(static_cast<i128>(multiples) * tolerance.den),
      denom_(static_cast<i128>(positions) * tolerance.den),
      reach_(static_cast<i128>(multiples) * tolerance.num * positions) {
  // The largest products: a position times the step, and a multiple (below
  // 3L in size) times M * T.den, each with the reach.
  const i128 most =
      std::max(static_cast<i128>(positions) * scale_, 3 * static_cast<i128>(multiples) * denom_) +
      reach_;
  narrow_ = most < (static_cast<i128>(1) << 62);
}

i128 ToleranceWindows::lo(uint64_t p) const {
  i128 lo;
  if (narrow_) {
    lo = ceil_div<int64_t>(
        static_cast<int64_t>(p) * static_cast<int64_t>(scale_) - static_cast<int64_t>(reach_),
        static_cast<int64_t>(denom_));
  } else {
    lo = ceil_div<i128>(static_cast<i128>(p) * scale_ - reach_, denom_);
  }
  return std::max<i128>(lo, 0);
}

i128 ToleranceWindows::hi(uint64_t p) const {
  i128 hi;
  if (narrow_) {
    hi = floor_div<int64_t>(
        static_cast<int64_t>(p) * static_cast<int64_t>(scale_) + static_cast<int64_t>(reach_),
        static_cast<int64_t>(denom_));
  } else {
    hi = floor_div<i128>(static_cast<i128>(p) * scale_ + reach_, denom_);
  }
  return std::min<i128>(hi, static_cast<i128>(multiples_) - 1);
}

uint64_t ToleranceWindows::first_after(i128 m) const {
  i128 p;
  if (narrow_) {
    p = floor_div<int64_t>(
            static_cast<int64_t>(m) * static_cast<int64_t>(denom_) + static_cast<int64_t>(reach_),
            static_cast<int64_t>(scale_)) +
        1;
  } else {
    p = floor_div<i128>(m * denom_ + reach_, scale_) + 1;
  }
  return static_cast<uint64_t>(std::clamp<i128>(p, 0, positions_));
}

uint64_t ToleranceWindows::first_reaching(i128 m) const {
  // The windows stop at the end of the turn.
  if (m >= static_cast<i128>(multiples_)) return positions_;
  i128 p;
  if (narrow_) {
    p = ceil_div<int64_t>(
        static_cast<int64_t>(m) * static_cast<int64_t>(denom_) - static_cast<int64_t>(reach_),
        static_cast<int64_t>(scale_));
  } else {
    p = ceil_div<i128>(m * denom_ - reach_, scale_);
  }
  return static_cast<uint64_t>(std::clamp<i128>(p, 0, positions_));
}

std::optional<WithinDrilling> drill_within(const PlateLattice& l, Labelling rule, PairSource source,
                                           uint64_t positions, Fraction tolerance,
                                           const DrillingLimits& limits, WithinScratch& scratch) {
  const ToleranceWindows windows(positions, l.multiples, tolerance);
  const auto served = static_cast<uint64_t>(std::min<u128>(
      static_cast<u128>(2) * tolerance.num * positions / tolerance.den + 1, positions));
  WithinDrilling d{};
  Marks letters(d.letter, l.letter_holes, limits.letter_gap);
  Marks numbers(d.number, l.number_holes, limits.number_gap);
  // A window is at most 2TL + 1 multiples wide.
  const auto width = static_cast<uint64_t>(std::min<u128>(
      static_cast<u128>(2) * tolerance.num * l.multiples / tolerance.den + 1, UINT64_MAX));
  ServedMultiples multiples(l, rule, width, d.letter, d.number, scratch);
  uint64_t p = 0, chosen = 0, rooted = 0, root = 0;
  uint64_t bound_x = 0, bound_y = 0, bound_pairs = 0, bound = 0;  // none yet: pairs > 0
  WindowSteps window(windows);
  window.seek(0);
  while (p < positions) {
    ++scratch.steps;
    const int64_t lo = window.lo();
    const int64_t hi = window.hi();
    if (lo > hi) return std::nullopt;
    std::optional<int64_t> m = multiples.last_in(lo, hi);
    if (!m) {
      const Choice c = source == PairSource::NEAREST ? nearest_choice(l, rule, p, positions)
                                                     : least_hole_choice(l, rule, lo, hi);
      if (c.m < lo || c.m > hi) return std::nullopt;  // the nearest is not within
      const bool new_letter = !d.letter.contains(c.pair.letter);
      const bool new_number = !d.number.contains(c.pair.number);
      if (!letters.mark(c.pair.letter) || !numbers.mark(c.pair.number)) return std::nullopt;
      if (new_letter) multiples.letter_drilled(c.pair.letter);
      if (new_number) multiples.number_drilled(c.pair.number);
      m = c.m;
    }
    ++chosen;
    // The next position whose window starts past m: mostly the next one.
    window.next();
    if (window.position() < positions && window.lo() > *m) {
      p = window.position();
    } else {
      p = windows.first_after(*m);
      if (p < positions) window.seek(p);
    }
    const uint64_t pairs = chosen + (positions - p + served - 1) / served;
    const uint64_t x = std::max(letters.count(), limits.least_letters);
    const uint64_t y = std::max(numbers.count(), limits.least_numbers);
    if (static_cast<u128>(x) * y < pairs) {
      // The pairs still to name change by a few a step, and the holes
      // mostly not at all: their root is kept, and the bound while neither
      // changes.
      if (pairs != rooted) {
        rooted = pairs;
        root = integer_root(pairs);
      }
      if (x != bound_x || y != bound_y || pairs != bound_pairs) {
        bound_x = x;
        bound_y = y;
        bound_pairs = pairs;
        bound = holes_for_pairs_rooted(x, y, pairs, root);
      }
      if (bound > limits.max_holes) return std::nullopt;
    } else if (x + y > limits.max_holes) {
      return std::nullopt;
    }
  }
  if (letters.count() + numbers.count() > limits.max_holes) return std::nullopt;
  d.counts = {letters.count(), numbers.count(), least_gap(d.letter, l.letter_holes),
              least_gap(d.number, l.number_holes)};
  return d;
}

namespace {

// One modulus of disjoint_windows(): for each end, the latest start of a
// window ending there (of those, it is the one the sweep takes), and the
// start of the last window modulo n, stepped on by the rise of the windows.
class WindowResidues {
 public:
  WindowResidues(uint64_t n, int64_t* latest_start, bool skip)
      : n_(n), latest_(latest_start), skip_(skip) {
    // One slot more, where the windows that count for nothing are written.
    if (!skip_) std::fill(latest_, latest_ + n_ + 1, -1);
  }
  void take(int64_t lo, int64_t hi) {
    if (skip_) return;
    // The windows rise with the positions: the start moves on by lo - last_lo_.
    const auto rise = static_cast<uint64_t>(lo - last_lo_);
    last_lo_ = lo;
    start_ = rise < n_ ? start_ + rise : start_ + rise % n_;
    if (start_ >= n_) start_ -= n_;
    // Windows as wide as the modulus, running over its end or empty count
    // for nothing; without a branch, as whether one runs over is as good
    // as random.
    const auto width = static_cast<uint64_t>(hi - lo);
    const uint64_t end = start_ + width;
    const bool counts = hi >= lo && width + 1 < n_ && end < n_;
    int64_t& latest = latest_[counts ? end : n_];
    latest = std::max(latest, static_cast<int64_t>(start_));
  }
  // The windows disjoint modulo n that a sweep by their ends finds, at
  // least 1.
  uint64_t disjoint() const {
    uint64_t count = 0;
    int64_t last_end = -1;
    for (uint64_t end = 0; end < n_; ++end) {
      if (latest_[end] > last_end) {
        ++count;
        last_end = static_cast<int64_t>(end);
      }
    }
    return std::max<uint64_t>(count, 1);
  }

 private:
  uint64_t n_;
  int64_t* latest_;
  bool skip_;
  int64_t last_lo_ = 0;
  uint64_t start_ = 0;  // lo mod n
};

}  // namespace

WithinFloor within_floor(const PlateLattice& l, uint64_t positions, Fraction tolerance,
                         WithinScratch& scratch) {
  const ToleranceWindows windows(positions, l.multiples, tolerance);
  // A window is at least 2TL - 1 multiples wide, but where the turn cuts
  // it: a modulus no larger than that leaves only those few, not worth the
  // sweep.
  const auto narrowest = static_cast<uint64_t>(std::min<u128>(
      static_cast<u128>(2) * tolerance.num * l.multiples / tolerance.den, UINT64_MAX));
  const bool skip_a = narrowest >= l.a, skip_b = narrowest >= l.b;
  if (skip_a && skip_b) return {1, 1};
  // The windows of every stride-th position, both moduli in one pass.
  const uint64_t stride = (positions + WITHIN_FLOOR_WINDOWS - 1) / WITHIN_FLOOR_WINDOWS;
  if (scratch.latest_start.size() < l.a + l.b + 2) scratch.latest_start.resize(l.a + l.b + 2);
  WindowResidues a(l.a, scratch.latest_start.data(), skip_a);
  WindowResidues b(l.b, scratch.latest_start.data() + l.a + 1, skip_b);
  windows.for_each(stride, [&](i128 lo, i128 hi) {
    a.take(static_cast<int64_t>(lo), static_cast<int64_t>(hi));
    b.take(static_cast<int64_t>(lo), static_cast<int64_t>(hi));
  });
  return {skip_a ? 1 : a.disjoint(), skip_b ? 1 : b.disjoint()};
}

namespace {

constexpr uint64_t DROP_PAIRS_MAX = 1 << 14;
// A walk's slack over the limit: a sixteenth.
constexpr uint64_t WALK_SLACK = 16;

// The pairs of the drilled holes counted at each multiple they serve, so
// that dropping a hole, or taking it back, is a pass over the other plate's
// holes, and whether every position still has a pair is a walk over the
// positions as drill_within's: from a position to the first one past the
// last multiple served in its window.
class PairCounts {
 public:
  PairCounts(const PlateLattice& l, const WithinDrilling& d, WithinScratch& s)
      : l_(l), d_(d), s_(s) {
    if (s_.pair_counts.size() < l.multiples) s_.pair_counts.resize(l.multiples, 0);
    const size_t words = (l.multiples + 63) / 64;
    if (s_.served.size() < words) s_.served.resize(words, 0);
    for_each_hole(d.letter, l.letter_holes, [&](uint64_t j) {
      for_each_hole(d.number, l.number_holes, [&](uint64_t k) { change(j, k, 1); });
    });
  }
  ~PairCounts() {
    // Back to clean arrays for the next, without a pass over all L.
    for_each_hole(d_.letter, l_.letter_holes, [&](uint64_t j) {
      for_each_hole(d_.number, l_.number_holes, [&](uint64_t k) {
        const uint64_t m = pair_multiple(l_, j, k);
        s_.pair_counts[m] = 0;
        s_.served[m / 64] = 0;
      });
    });
  }
  // Letter hole j dropped (delta -1) or back (+1), with every number hole.
  void letter(uint64_t j, int delta) {
    for_each_hole(d_.number, l_.number_holes, [&](uint64_t k) { change(j, k, delta); });
  }
  void number(uint64_t k, int delta) {
    for_each_hole(d_.letter, l_.letter_holes, [&](uint64_t j) { change(j, k, delta); });
  }
  bool covers(const ToleranceWindows& windows, uint64_t positions) const {
    for (uint64_t p = 0; p < positions;) {
      const auto lo = static_cast<uint64_t>(windows.lo(p));
      const auto hi = static_cast<uint64_t>(windows.hi(p));
      if (lo > hi) return false;
      const std::optional<uint64_t> m = last_set_bit(s_.served, lo, hi);
      if (!m) return false;
      p = windows.first_after(*m);
    }
    return true;
  }

 private:
  void change(uint64_t j, uint64_t k, int delta) {
    const uint64_t m = pair_multiple(l_, j, k);
    uint16_t& count = s_.pair_counts[m];
    count = static_cast<uint16_t>(count + delta);
    const uint64_t bit = uint64_t{1} << (m % 64);
    s_.served[m / 64] = count != 0 ? s_.served[m / 64] | bit : s_.served[m / 64] & ~bit;
  }
  const PlateLattice& l_;
  const WithinDrilling& d_;
  WithinScratch& s_;
};

// Drops each drilled hole that the others make unnecessary: one at a time,
// while every position still has a pair of the holes left.
void drop_unneeded(const PlateLattice& l, uint64_t positions, Fraction tolerance, WithinDrilling& d,
                   WithinScratch& scratch) {
  // Each try passes over the pairs of a hole; beyond a few thousand holes'
  // worth of pairs the tries would cost more than the search.
  if (d.counts.letter * d.counts.number > DROP_PAIRS_MAX) return;
  const ToleranceWindows windows(positions, l.multiples, tolerance);
  PairCounts pairs(l, d, scratch);
  const auto try_plate = [&](HoleBits& set, uint64_t holes, uint64_t& count, bool letters) {
    for (uint64_t h = holes; h-- > 0;) {
      if (!set.contains(h) || count == 1) continue;
      letters ? pairs.letter(h, -1) : pairs.number(h, -1);
      if (pairs.covers(windows, positions)) {
        // Dropped: its pairs, all counted out now, leave the sets with it.
        set.erase(h);
        --count;
      } else {
        letters ? pairs.letter(h, 1) : pairs.number(h, 1);
      }
    }
  };
  // The plate with more holes drilled first: its holes are the cheaper to
  // do without.
  if (d.counts.letter >= d.counts.number) {
    try_plate(d.letter, l.letter_holes, d.counts.letter, true);
    try_plate(d.number, l.number_holes, d.counts.number, false);
  } else {
    try_plate(d.number, l.number_holes, d.counts.number, false);
    try_plate(d.letter, l.letter_holes, d.counts.letter, true);
  }
  d.counts.letter_gap = least_gap(d.letter, l.letter_holes);
  d.counts.number_gap = least_gap(d.number, l.number_holes);
}

}  // namespace

std::optional<FewestWithin> fewest_within(const PlateLattice& lattice, uint64_t positions,
                                          Fraction tolerance, const DrillingLimits& limits,
                                          WithinScratch& scratch, std::array<uint64_t, 2> floors,
                                          std::span<const PairSource> sources) {
  std::optional<FewestWithin> best;
  DrillingLimits within = limits;
  for (size_t r = 0; r < 2; ++r) {
    const Labelling rule = r == 0 ? Labelling::FIRST_LETTER_HOLE : Labelling::FIRST_NUMBER_HOLE;
    for (PairSource source : sources) {
      if (floors[r] > within.max_holes) break;
      // A walk may drill a few holes more than the limit: dropping those
      // that others make unnecessary can bring it under.
      DrillingLimits walk = within;
      walk.max_holes += within.max_holes / WALK_SLACK;
      auto d = drill_within(lattice, rule, source, positions, tolerance, walk, scratch);
      if (!d) continue;
      drop_unneeded(lattice, positions, tolerance, *d, scratch);
      if (d->counts.letter + d->counts.number > within.max_holes) continue;
      best = FewestWithin{rule, *d};
      within.max_holes = d->counts.letter + d->counts.number - 1;
    }
  }
  return best;
}

WithinRows::WithinRows(const PlateLattice& lattice, uint64_t positions, Fraction tolerance,
                       const HoleBits& letter, const HoleBits& number)
    : lattice_(lattice),
      positions_(positions),
      windows_(positions, lattice.multiples, tolerance),
      letter_(letter),
      number_(number),
      first_letter_(letter.first_in(0, lattice.letter_holes)) {}

std::optional<HolePair> WithinRows::pair_at(uint64_t p) const {
  const PlateLattice& l = lattice_;
  const auto lo = static_cast<int64_t>(windows_.lo(p));
  const auto hi = static_cast<int64_t>(windows_.hi(p));
  for (uint64_t j = first_letter_; j < l.letter_holes;
       j = letter_.first_in(j + 1, l.letter_holes)) {
    const Span span = number_span(l, j, lo, hi);
    const uint64_t n = span.count(l.number_holes);
    if (n == 0) continue;
    const uint64_t k =
        least_in_range(number_, l.number_holes, modulo(span.first, l.number_holes), n);
    if (k < l.number_holes) return HolePair{j, k};
  }
  return std::nullopt;
}

std::optional<Fraction> WithinRows::largest_error() const {
  const PlateLattice& l = lattice_;
  // The multiples of the drilled pairs, each with the pair the rows take
  // there: of several pairs at one multiple, the smallest letter hole.
  struct Point {
    uint64_t m;
    HolePair pair;
  };
  std::vector<Point> points;
  for_each_hole(letter_, l.letter_holes, [&](uint64_t j) {
    for_each_hole(number_, l.number_holes, [&](uint64_t k) {
      points.push_back({pair_multiple(l, j, k), {j, k}});
    });
  });
  if (points.empty()) return std::nullopt;
  const auto key = [](const Point& x) { return std::tie(x.pair.letter, x.pair.number); };
  std::sort(points.begin(), points.end(), [&](const Point& x, const Point& y) {
    return x.m != y.m ? x.m < y.m : key(x) < key(y);
  });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const Point& x, const Point& y) { return x.m == y.m; }),
               points.end());
  const auto count = static_cast<int64_t>(points.size());
  const auto L = static_cast<int64_t>(l.multiples);
  // Point i of the points counted round and round: below 0 and past count.
  const auto at = [&](int64_t i) -> const Point& { return points[modulo(i, points.size())]; };
  const auto place = [&](int64_t i) {
    return static_cast<int64_t>(at(i).m) + L * floor_div<int64_t>(i, count);
  };
  Fraction worst{0, 1};
  const auto widen = [&](uint64_t p, int64_t i) {
    // The pair lies within the position's own turn: its error is the
    // difference of the two as numbers, |p/M - m/L|.
    const u128 x = static_cast<u128>(p) * l.multiples;
    const u128 y = static_cast<u128>(at(i).m) * positions_;
    const Fraction e{static_cast<uint64_t>(x > y ? x - y : y - x), positions_ * l.multiples};
    if (compare_fractions(e, worst) > 0) worst = e;
  };
  // A sliding window over the points: the queue holds those in the window
  // whose pair no later one in it beats, so its front is the choice.
  std::vector<int64_t> queue;
  size_t head = 0;
  int64_t next = -count;
  while (place(next) < windows_.lo(0)) ++next;
  for (uint64_t p = 0; p < positions_;) {
    const i128 lo = windows_.lo(p), hi = windows_.hi(p);
    while (place(next) <= hi) {
      while (queue.size() > head && key(at(queue.back())) >= key(at(next))) queue.pop_back();
      queue.push_back(next++);
    }
    while (queue.size() > head && place(queue[head]) < lo) ++head;
    if (queue.size() == head) return std::nullopt;
    const int64_t chosen = queue[head];
    const uint64_t end =
        std::min(windows_.first_reaching(place(next)), windows_.first_after(place(chosen)));
    widen(p, chosen);
    widen(end - 1, chosen);
    p = end;  // past p: the next point lies beyond hi(p), the chosen one not before lo(p)
  }
  return worst;
}

}  // namespace workshop
