// The strategies of the hole finder: see hole_finder.h.
#include "vernier/hole_finder.h"

#include <algorithm>
#include <vector>

#include "vernier/number_hole_search.h"
#include "workshop/least_residue.h"

using table::PlatePitches;
using workshop::HolePair;
using workshop::least_residue;

namespace vernier {

namespace {

using U128 = unsigned __int128;

// The progression strategy tries the multiples at the edge of the tolerance
// one by one, widened by rounding, and the least of the progression.
constexpr size_t MAX_PROGRESSION_TRIES = 2 * (MAX_EDGE_MULTIPLES + 2) + 1;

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
  const uint64_t g = lattice.plates_gcd;
  const uint64_t a = lattice.letter_period;
  const uint64_t b = lattice.number_period;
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

}  // namespace

std::optional<HolePair> first_pair_by_letter_holes(const PlatePitches& p, double theta) {
  for (uint64_t j = 0; j < p.letter_holes; ++j) {
    if (auto k = first_number_hole(p, theta, j)) return HolePair{j, *k};
  }
  return std::nullopt;
}

namespace {

// The window strategy for windows of many multiples. Every multiple of the
// sure range has all its pairs in line, so the first letter hole in line is
// at most the least of their smallest letter holes, which form a progression
// modulo A/g. Below that only the smallest letter hole of a multiple at the
// edge of the tolerance can come first (a pair farther off is in line only
// through the full-turn reset, and never first: see WINDOW_DEGREES in
// hole_lattice.cc). Those few are tried in order, then the least; the
// bisection gives each its first number hole, so ties between multiples need
// no care. Rounding at the far end of the letter plate can leave the least
// out of line after all; the letter holes in order decide then.
std::optional<HolePair> first_pair_by_progression(const DivisionCursor& cursor) {
  const HoleLattice& lattice = *cursor.lattice;
  const PlatePitches& p = lattice.pitches;
  const OffsetRange sure = offsets_within(cursor, lattice.sure_limit);
  if (sure.lo > sure.hi) return first_pair_by_letter_holes(p, cursor.angle);
  const OffsetRange edge = offsets_within(cursor, lattice.window_limit);
  const uint64_t a = lattice.letter_period;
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
  uint64_t tries[MAX_PROGRESSION_TRIES];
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

}  // namespace

std::optional<HolePair> cursor_first_pair(const DivisionCursor& cursor) {
  switch (cursor.lattice->strategy) {
    case FinderStrategy::WINDOW:
      return first_pair_in_window(cursor);
    case FinderStrategy::PROGRESSION:
      return first_pair_by_progression(cursor);
    case FinderStrategy::LETTER_HOLES:
      break;
  }
  return first_pair_by_letter_holes(cursor.lattice->pitches, cursor.angle);
}

}  // namespace vernier
