// Plate drilling: see plate_drilling.h.
#include "workshop/plate_drilling.h"

#include <algorithm>

#include "workshop/drill_spacing.h"

namespace workshop {

namespace {

// The multiples in the order of the positions, one after another without a
// division: every multiple in turn when L <= M, else round(p*L/M) for each
// position p, whose steps are floor(L/M) or one more.
class MultipleWalk {
 public:
  MultipleWalk(uint64_t positions, uint64_t multiples)
      : positions_(positions),
        full_(multiples <= positions),
        count_(full_ ? multiples : positions),
        whole_(full_ ? 1 : multiples / positions),
        part_(full_ ? 0 : multiples % positions) {}

  uint64_t count() const { return count_; }
  uint64_t short_step() const { return whole_; }

  // The step from the multiple of the current position to the next one's.
  uint64_t next_step() {
    if (full_) return 1;
    // floor(p*L/M) and the rest, then round half down: one more when the
    // rest exceeds half of M.
    uint64_t step = whole_;
    rest_ += part_;
    if (rest_ >= positions_) {
      rest_ -= positions_;
      ++step;
    }
    const uint64_t up = rest_ > positions_ - rest_ ? 1 : 0;
    step = step + up - rounded_up_;
    rounded_up_ = up;
    return step;
  }

 private:
  uint64_t positions_;
  bool full_;
  uint64_t count_;
  uint64_t whole_;
  uint64_t part_;
  uint64_t rest_ = 0;        // p*L mod M
  uint64_t rounded_up_ = 0;  // whether the current multiple was rounded up
};

// One plate's marks within a visit.
class PlateMarks {
 public:
  PlateMarks(std::vector<uint32_t>& used, std::vector<uint32_t>& blocked, uint64_t holes,
             uint32_t visit, uint64_t gap)
      : used_(used), blocked_(blocked), holes_(holes), visit_(visit), gap_(gap) {
    if (used_.size() < holes) {
      used_.resize(holes, 0);
      blocked_.resize(holes, 0);
    }
  }

  uint64_t count() const { return count_; }

  // Marks hole h; false when it lies closer than the gap to a marked hole.
  bool mark(uint64_t h) {
    if (used_[h] == visit_) return true;
    if (blocked_[h] == visit_) return false;
    used_[h] = visit_;
    ++count_;
    if (gap_ == NO_SECOND_HOLE) {
      std::fill(blocked_.begin(), blocked_.begin() + static_cast<ptrdiff_t>(holes_), visit_);
      return true;
    }
    // The holes within gap - 1 on either side, the short way round.
    const uint64_t reach = gap_ - 1;
    for (uint64_t i = 1; i <= reach; ++i) {
      blocked_[h + i < holes_ ? h + i : h + i - holes_] = visit_;
      blocked_[h >= i ? h - i : h + holes_ - i] = visit_;
    }
    return true;
  }

  // The least gap between neighbouring marked holes, going round; 0 for
  // fewer than two.
  uint64_t least_gap() const {
    uint64_t first = holes_, previous = holes_, least = 0;
    for (uint64_t h = 0; h < holes_; ++h) {
      if (used_[h] != visit_) continue;
      if (previous == holes_) {
        first = h;
      } else if (least == 0 || h - previous < least) {
        least = h - previous;
      }
      previous = h;
    }
    if (first == holes_ || first == previous) return 0;
    return std::min(least, first + holes_ - previous);
  }

  bool used(uint64_t h) const { return used_[h] == visit_; }

 private:
  std::vector<uint32_t>& used_;
  std::vector<uint32_t>& blocked_;
  uint64_t holes_;
  uint32_t visit_;
  uint64_t gap_;
  uint64_t count_ = 0;
};

// The pair of the rule for multiples that grow by steps of s or s + 1,
// kept up to date by additions: the pair of m + step follows from the pair
// of m by adding the step's own increments, with one correction when the
// hole below a or b wraps.
class PairWalk {
 public:
  PairWalk(const PlateLattice& l, Labelling rule, uint64_t s)
      : letter_first_(rule == Labelling::FIRST_LETTER_HOLE) {
    for (uint64_t i = 0; i < 2; ++i) {
      const uint64_t step = s + i;
      if (letter_first_) {
        // j grows by delta = step*b^-1 mod a, k by (delta*b - step)/a.
        const uint64_t delta = step % l.a * l.b_inverse % l.a;
        const int64_t kappa = (static_cast<int64_t>(delta * l.b) - static_cast<int64_t>(step)) /
                              static_cast<int64_t>(l.a);
        fine_[i] = delta;
        coarse_[i] = modulo(kappa, l.number_holes);
      } else {
        // k grows by eps = -step*a^-1 mod b, j by (step + eps*a)/b.
        const uint64_t eps = (l.b - step % l.b) % l.b * l.a_inverse % l.b;
        fine_[i] = eps;
        coarse_[i] = ((step + eps * l.a) / l.b) % l.letter_holes;
      }
    }
    // The wrap of the fine hole takes b (or a) off the coarse one.
    wrap_ = letter_first_ ? (l.number_holes - l.b % l.number_holes) % l.number_holes
                          : (l.letter_holes - l.a % l.letter_holes) % l.letter_holes;
    fine_limit_ = letter_first_ ? l.a : l.b;
    coarse_limit_ = letter_first_ ? l.number_holes : l.letter_holes;
  }

  HolePair pair() const {
    return letter_first_ ? HolePair{fine_hole_, coarse_hole_} : HolePair{coarse_hole_, fine_hole_};
  }

  void advance(uint64_t which) {
    fine_hole_ += fine_[which];
    coarse_hole_ += coarse_[which];
    if (fine_hole_ >= fine_limit_) {
      fine_hole_ -= fine_limit_;
      coarse_hole_ += wrap_;
    }
    while (coarse_hole_ >= coarse_limit_) coarse_hole_ -= coarse_limit_;
  }

 private:
  static uint64_t modulo(int64_t v, uint64_t n) {
    const int64_t r = v % static_cast<int64_t>(n);
    return static_cast<uint64_t>(r < 0 ? r + static_cast<int64_t>(n) : r);
  }

  bool letter_first_;
  uint64_t fine_[2] = {0, 0};    // the hole below a (or b)
  uint64_t coarse_[2] = {0, 0};  // the other hole
  uint64_t wrap_ = 0;
  uint64_t fine_limit_ = 1;
  uint64_t coarse_limit_ = 1;
  uint64_t fine_hole_ = 0;  // multiple 0 is the pair (0, 0) under both rules
  uint64_t coarse_hole_ = 0;
};

// The marks of both plates for a new visit, the scratch's stamps moved on.
struct VisitMarks {
  PlateMarks letter;
  PlateMarks number;
};
VisitMarks start_visit(const PlateLattice& lattice, const DrillingLimits& limits,
                       DrillingScratch& scratch) {
  if (++scratch.visit == 0) {
    // After 2^32 visits the stamps start again from clean arrays.
    std::fill(scratch.letter_used.begin(), scratch.letter_used.end(), 0);
    std::fill(scratch.letter_blocked.begin(), scratch.letter_blocked.end(), 0);
    std::fill(scratch.number_used.begin(), scratch.number_used.end(), 0);
    std::fill(scratch.number_blocked.begin(), scratch.number_blocked.end(), 0);
    scratch.visit = 1;
  }
  return {PlateMarks(scratch.letter_used, scratch.letter_blocked, lattice.letter_holes,
                     scratch.visit, limits.letter_gap),
          PlateMarks(scratch.number_used, scratch.number_blocked, lattice.number_holes,
                     scratch.visit, limits.number_gap)};
}

}  // namespace

std::optional<PlateFloor> sample_holes(const PlateLattice& lattice, Labelling rule,
                                       uint64_t positions, uint64_t samples,
                                       const DrillingLimits& limits, DrillingScratch& scratch) {
  auto [letter, number] = start_visit(lattice, limits, scratch);
  const uint64_t stride = std::max<uint64_t>(1, positions / std::max<uint64_t>(samples, 1));
  for (uint64_t p = 0; p < positions; p += stride) {
    const HolePair pair =
        pair_at_multiple(lattice, nearest_multiple(p, positions, lattice.multiples), rule);
    if (!letter.mark(pair.letter) || !number.mark(pair.number)) return std::nullopt;
  }
  return PlateFloor{letter.count(), number.count()};
}

std::optional<DrilledHoles> drill_holes(const PlateLattice& lattice, Labelling rule,
                                        uint64_t positions, const DrillingLimits& limits,
                                        DrillingScratch& scratch) {
  auto [letter, number] = start_visit(lattice, limits, scratch);
  MultipleWalk walk(positions, lattice.multiples);
  PairWalk pairs(lattice, rule, walk.short_step());
  const uint64_t visits = walk.count();
  for (uint64_t i = 0;; ++i) {
    const HolePair pair = pairs.pair();
    // The holes each plate is known to need count from the start, so that
    // a walk beyond the limit ends as soon as the other plate shows it.
    if (!letter.mark(pair.letter) || !number.mark(pair.number) ||
        std::max(letter.count(), limits.least_letters) +
                std::max(number.count(), limits.least_numbers) >
            limits.max_holes) {
      return std::nullopt;
    }
    if (i + 1 == visits) break;
    if (letter.count() == limits.most_letters && number.count() == limits.most_numbers) break;
    pairs.advance(walk.next_step() - walk.short_step());
  }
  return DrilledHoles{letter.count(), number.count(), letter.least_gap(), number.least_gap()};
}

DrilledHoleLists drilled_hole_lists(const PlateLattice& lattice, Labelling rule,
                                    uint64_t positions) {
  DrillingScratch scratch;
  const DrillingLimits unlimited{1, 1, UINT64_MAX};
  drill_holes(lattice, rule, positions, unlimited, scratch);
  DrilledHoleLists lists;
  for (uint64_t h = 0; h < lattice.letter_holes; ++h) {
    if (scratch.letter_used[h] == scratch.visit) lists.letter.push_back(h);
  }
  for (uint64_t h = 0; h < lattice.number_holes; ++h) {
    if (scratch.number_used[h] == scratch.visit) lists.number.push_back(h);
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

}  // namespace workshop
