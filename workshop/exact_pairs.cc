// The exact search on one pair of plates: see exact_pairs.h.
#include "workshop/exact_pairs.h"

#include <algorithm>

namespace workshop {

namespace {

// The holes drilled when L <= M, where each plate's holes are a block of
// neighbours or the whole plate: drillable when neighbours are.
std::optional<DrilledHoles> full_lattice_holes(const PlateLattice& l, Labelling rule,
                                               uint64_t letter_gap, uint64_t number_gap) {
  const bool letter_first = rule == Labelling::FIRST_LETTER_HOLE;
  const uint64_t letters = letter_first ? l.a : l.letter_holes;
  const uint64_t numbers = letter_first ? l.number_holes : l.b;
  if ((letters > 1 && letter_gap > 1) || (numbers > 1 && number_gap > 1)) return std::nullopt;
  return DrilledHoles{letters, numbers, letters > 1 ? 1u : 0u, numbers > 1 ? 1u : 0u};
}

}  // namespace

std::optional<DrilledHoles> ExactPairs::drilling(const PlateLattice& l, Labelling rule,
                                                 uint64_t letter_gap, uint64_t number_gap,
                                                 uint64_t max_holes) const {
  const uint64_t positions = pairs_.positions();
  if (l.multiples <= positions) {
    if (hole_count_full_lattice(l, rule) > max_holes) return std::nullopt;
    return full_lattice_holes(l, rule, letter_gap, number_gap);
  }
  if (l.multiples % positions == 0) {
    if (hole_count_exact(l, rule, positions) > max_holes) return std::nullopt;
  } else {
    const PlateFloor residues = residues_of(l);
    if (l.common == 1 && residues.letters == l.a && residues.numbers == l.b) {
      // Coprime plates: a hole for each residue, every hole of both plates,
      // as when every multiple is used.
      if (l.a + l.b > max_holes) return std::nullopt;
      return full_lattice_holes(l, rule, letter_gap, number_gap);
    }
    const uint64_t least = holes_lower_bound(l, rule, std::min(positions, l.multiples), letter_gap,
                                             number_gap, floor_of(l, rule));
    if (least == UNBOUNDED || least > max_holes) return std::nullopt;
  }
  return drill_holes(l, rule, positions, {letter_gap, number_gap, max_holes});
}

uint64_t ExactPairs::holes_floor(const PlateLattice& l, Labelling rule) const {
  const uint64_t positions = pairs_.positions();
  if (l.multiples <= positions) return hole_count_full_lattice(l, rule);
  if (l.multiples % positions == 0) return hole_count_exact(l, rule, positions);
  return holes_lower_bound(l, rule, std::min(positions, l.multiples), pairs_.gap(l.letter_holes),
                           pairs_.gap(l.number_holes), floor_of(l, rule));
}

std::optional<DrilledHoles> ExactPairs::drillable(const PlateLattice& l, Labelling rule,
                                                  uint64_t max_holes) const {
  return drilling(l, rule, pairs_.gap(l.letter_holes), pairs_.gap(l.number_holes), max_holes);
}

PlateFloor ExactPairs::residues_of(const PlateLattice& l) const {
  // L/a = B and L/b = A: gcd(L/a, M) and gcd(L/b, M) are the plates' own.
  const uint64_t positions = pairs_.positions();
  return {std::min(l.a, positions / pairs_.position_gcd(l.number_holes)),
          std::min(l.b, positions / pairs_.position_gcd(l.letter_holes))};
}

PlateFloor ExactPairs::floor_of(const PlateLattice& l, Labelling rule) const {
  const PlateFloor residues = residues_of(l);
  const uint64_t repeats = pairs_.position_gcd(l.common);
  if (rule == Labelling::FIRST_LETTER_HOLE) {
    return {residues.letters, std::min(l.number_holes, residues.numbers * repeats)};
  }
  return {std::min(l.letter_holes, residues.letters * repeats), residues.numbers};
}

}  // namespace workshop
