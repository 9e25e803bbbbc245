// Plate drilling: see plate_drilling.h.
#include "workshop/plate_drilling.h"

#include <algorithm>

namespace workshop {

namespace {

// Whether the set has a hole in [from, to] taken modulo n, for from <= n and
// to < 2n.
bool any_in(const HoleBits& set, uint64_t n, uint64_t from, uint64_t to) {
  if (from > to) return false;
  if (to < n) return set.first_in(from, to + 1) <= to;
  return set.first_in(from, n) < n || set.first_in(0, to - n + 1) <= to - n;
}

// The drilled holes of the rule's own plate (own: a under the first letter
// hole's rule) and of the other (g*other holes), for M < L, where the
// multiple x*other*M - y*own*M serves a position when, offset by shift and
// taken modulo L, it is below M (plate_drilling.h).
struct PlateSides {
  uint64_t own, other, common, multiples, positions, shift;
};
struct SideHoles {
  HoleBits own, other;
  uint64_t own_count = 0, other_count = 0;
};

// The own plate's holes: x is drilled when (other*x*M + shift) mod own*d is
// below M, d = gcd(M, g*other); a progression modulo own*d, stepped by
// additions.
void own_holes(const PlateSides& s, SideHoles& h) {
  const uint64_t period = s.own * gcd_u64(s.positions, s.common * s.other);
  const uint64_t step = s.other * (s.positions % period) % period;
  uint64_t value = s.shift % period;
  for (uint64_t x = 0; x < s.own; ++x) {
    if (value < s.positions) {
      h.own.insert(x);
      ++h.own_count;
    }
    value += step;
    if (value >= period) value -= period;
  }
}

// A count of multiples c = q*other + r, 0 <= r < other, stepped by additions:
// the places X with other*X in [c, c + width] are q + (r != 0) to q +
// (r + width) / other.
class Quotient {
 public:
  Quotient(uint64_t c, uint64_t divisor) : divisor_(divisor), q_(c / divisor), r_(c % divisor) {}
  uint64_t q() const { return q_; }
  uint64_t r() const { return r_; }
  void add(const Quotient& step) {
    q_ += step.q_;
    r_ += step.r_;
    if (r_ >= divisor_) {
      r_ -= divisor_;
      ++q_;
    }
  }
  void less_whole(uint64_t q) { q_ -= q; }

 private:
  uint64_t divisor_, q_, r_;
};

// The other plate's holes, at most most of them (then the count passes it):
// y is drilled when some X = x*M mod g*own of the own holes x < own, times
// other, lies in [c, c + M - 1] modulo L with c = own*(y*M mod g*other) -
// shift, that is some marked X from ceil(c/other) to floor((c + M -
// 1)/other) modulo g*own. As y steps on, c steps by own*(M mod g*other)
// modulo L, which is other*g*own.
void other_holes(const PlateSides& s, uint64_t most, SideHoles& h) {
  const uint64_t own_plate = s.common * s.own, other_plate = s.common * s.other;
  HoleBits marked;
  const uint64_t own_step = s.positions % own_plate;
  for (uint64_t x = 0, X = 0; x < s.own; ++x) {
    marked.insert(X);
    X += own_step;
    if (X >= own_plate) X -= own_plate;
  }
  // Where the marked places, times other, lie at most M apart going round
  // the L multiples, any M multiples in a row hold one: every hole of the
  // other plate is drilled.
  uint64_t last = own_plate, first = own_plate, widest = 0;
  marked.for_each(own_plate, [&](uint64_t X) {
    if (last == own_plate) {
      first = X;
    } else {
      widest = std::max(widest, X - last);
    }
    last = X;
  });
  widest = std::max(widest, first + own_plate - last);
  if (widest * s.other <= s.positions) {
    for (uint64_t y = 0; y < other_plate && h.other_count <= most; ++y) {
      h.other.insert(y);
      ++h.other_count;
    }
    return;
  }
  const uint64_t L = s.multiples;
  const Quotient width(s.positions - 1, s.other);
  const Quotient step(s.own * (s.positions % other_plate), s.other);
  Quotient c((L - s.shift % L) % L, s.other);
  for (uint64_t y = 0; y < other_plate; ++y) {
    const uint64_t from = c.q() + (c.r() != 0);
    const uint64_t to = c.q() + width.q() + (c.r() + width.r() >= s.other);
    if (any_in(marked, own_plate, from, to)) {
      h.other.insert(y);
      if (++h.other_count > most) return;
    }
    c.add(step);
    if (c.q() >= own_plate) c.less_whole(own_plate);
  }
}

// The drilled holes of both plates under the rule, letter and number plate
// in their own places; given up, with more than max_holes counted, as soon
// as they pass it.
struct PlanHoles {
  HoleBits letter, number;
  uint64_t letters, numbers;
};
PlanHoles plan_holes(const PlateLattice& l, Labelling rule, uint64_t positions,
                     uint64_t max_holes = UINT64_MAX) {
  PlanHoles p{};
  const bool letter_first = rule == Labelling::FIRST_LETTER_HOLE;
  if (positions >= l.multiples) {
    // Every multiple serves: the rule's own plate's first a (or b) holes,
    // every hole of the other.
    p.letters = letter_first ? l.a : l.letter_holes;
    p.numbers = letter_first ? l.number_holes : l.b;
    for (uint64_t j = 0; j < p.letters; ++j) p.letter.insert(j);
    for (uint64_t k = 0; k < p.numbers; ++k) p.number.insert(k);
    return p;
  }
  // W = [-H, M - 1 - H] with H = floor(M/2); the mirror takes -W.
  const uint64_t half = positions / 2;
  const PlateSides s =
      letter_first ? PlateSides{l.a, l.b, l.common, l.multiples, positions, half}
                   : PlateSides{l.b, l.a, l.common, l.multiples, positions, positions - 1 - half};
  SideHoles h;
  own_holes(s, h);
  if (h.own_count <= max_holes) other_holes(s, max_holes - h.own_count, h);
  if (letter_first) return {h.own, h.other, h.own_count, h.other_count};
  return {h.other, h.own, h.other_count, h.own_count};
}

// Whether a plate's drilled holes keep the least gap: one hole always does.
// The least gap of a plate's drilled holes (0 for fewer than two); every
// hole drilled has gaps of 1.
uint64_t drilled_gap(const HoleBits& set, uint64_t count, uint64_t holes) {
  if (count < 2) return 0;
  return count == holes ? 1 : least_gap(set, holes);
}

// Whether a plate's least gap keeps the drill's: one hole always does.
bool spaced(uint64_t least, uint64_t count, uint64_t gap) {
  return count < 2 || (gap != NO_SECOND_HOLE && least >= gap);
}

}  // namespace

std::optional<DrilledHoles> drill_holes(const PlateLattice& lattice, Labelling rule,
                                        uint64_t positions, const DrillingLimits& limits) {
  const PlanHoles p = plan_holes(lattice, rule, positions, limits.max_holes);
  if (p.letters + p.numbers > limits.max_holes) return std::nullopt;
  const uint64_t letter_gap = drilled_gap(p.letter, p.letters, lattice.letter_holes);
  const uint64_t number_gap = drilled_gap(p.number, p.numbers, lattice.number_holes);
  if (!spaced(letter_gap, p.letters, limits.letter_gap) ||
      !spaced(number_gap, p.numbers, limits.number_gap)) {
    return std::nullopt;
  }
  return DrilledHoles{p.letters, p.numbers, letter_gap, number_gap};
}

DrilledHoleLists drilled_hole_lists(const PlateLattice& lattice, Labelling rule,
                                    uint64_t positions) {
  const PlanHoles p = plan_holes(lattice, rule, positions);
  DrilledHoleLists lists;
  for (uint64_t h = 0; h < lattice.letter_holes; ++h) {
    if (p.letter.contains(h)) lists.letter.push_back(h);
  }
  for (uint64_t h = 0; h < lattice.number_holes; ++h) {
    if (p.number.contains(h)) lists.number.push_back(h);
  }
  return lists;
}

uint64_t hole_count_full_lattice(const PlateLattice& l, Labelling rule) {
  return rule == Labelling::FIRST_LETTER_HOLE ? l.a + l.number_holes : l.letter_holes + l.b;
}

uint64_t hole_count_exact(const PlateLattice& l, Labelling rule, uint64_t positions) {
  const uint64_t c = l.multiples / positions;
  // The first number hole is the first letter hole of the plates swapped,
  // serving the negated multiples, which are the multiples of c again.
  const bool letter_first = rule == Labelling::FIRST_LETTER_HOLE;
  const uint64_t own = letter_first ? l.a : l.b;
  const uint64_t other = letter_first ? l.b : l.a;
  const uint64_t other_plate = letter_first ? l.number_holes : l.letter_holes;
  const uint64_t e = gcd_u64(own, c);
  const uint64_t f = c / e;
  const uint64_t cosets = std::min(own / e, f / gcd_u64(other, f));
  return own / e + other_plate / f * cosets;
}

PlateFloor nearest_residues(const PlateLattice& l, uint64_t positions) {
  const auto residues = [&](uint64_t n) {
    const uint64_t others = positions / gcd_u64(l.multiples / n, positions);
    return std::min(n, others);
  };
  return {residues(l.a), residues(l.b)};
}

PlateFloor nearest_floor(const PlateLattice& l, uint64_t positions, Labelling rule) {
  const PlateFloor residues = nearest_residues(l, positions);
  const uint64_t repeats = gcd_u64(l.common, positions);
  if (rule == Labelling::FIRST_LETTER_HOLE) {
    return {residues.letters, std::min(l.number_holes, residues.numbers * repeats)};
  }
  return {std::min(l.letter_holes, residues.letters * repeats), residues.numbers};
}

uint64_t least_drillable_gap(const DrillSpacing& s, uint64_t plate_holes) {
  if (plate_holes < 2 || s.least_turn > HALF_TURN) return NO_SECOND_HOLE;
  // P * least_turn < 2^64 * 2^51 fits 128 bits.
  const unsigned __int128 product = static_cast<unsigned __int128>(plate_holes) * s.least_turn;
  auto d = static_cast<uint64_t>((product + TURN_UNITS - 1) >> TURN_BITS);
  if (d < 1) d = 1;
  return d <= plate_holes / 2 ? d : NO_SECOND_HOLE;
}

uint64_t circle_capacity(const DrillSpacing& s) {
  if (s.least_turn > HALF_TURN) return 1;
  if (s.least_turn == 0) return UINT64_MAX;
  return TURN_UNITS / s.least_turn;
}

}  // namespace workshop
