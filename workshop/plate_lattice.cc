// The plate lattice: see plate_lattice.h.
#include "workshop/plate_lattice.h"

namespace workshop {

PlateLattice plate_lattice(uint64_t letter_holes, uint64_t number_holes) {
  PlateLattice l{};
  l.letter_holes = letter_holes;
  l.number_holes = number_holes;
  l.common = gcd_u64(letter_holes, number_holes);
  l.a = letter_holes / l.common;
  l.b = number_holes / l.common;
  l.multiples = l.common * l.a * l.b;
  l.b_inverse = inverse_mod(l.b, l.a);
  l.a_inverse = inverse_mod(l.a, l.b);
  return l;
}

HolePair pair_at_multiple(const PlateLattice& l, uint64_t m, Labelling rule) {
  // m = j*b - k*a (mod L). Reduced modulo a this fixes j mod a, modulo b it
  // fixes k mod b; the other hole then follows exactly. The products stay
  // below a*a or b*b, the sums below 2L: all within 64 bits for L < 2^40.
  if (rule == Labelling::FIRST_LETTER_HOLE) {
    const uint64_t j = (m % l.a) * l.b_inverse % l.a;
    // k*a = j*b - m (mod L), and j*b - m is a multiple of a.
    const uint64_t t = (j * l.b + l.multiples - m) / l.a;  // j*b - m + L, over a
    return {j, t % l.number_holes};
  }
  const uint64_t k = (l.b - m % l.b) % l.b * l.a_inverse % l.b;
  // j*b = m + k*a (mod L), and m + k*a is a multiple of b.
  const uint64_t t = (m + k * l.a) / l.b;
  return {t % l.letter_holes, k};
}

uint64_t multiple_of_pair(const PlateLattice& l, HolePair pair) {
  const uint64_t jb = pair.letter % l.letter_holes * l.b % l.multiples;
  const uint64_t ka = pair.number % l.number_holes * l.a % l.multiples;
  return (jb + l.multiples - ka) % l.multiples;
}

uint64_t nearest_multiple(uint64_t p, uint64_t positions, uint64_t multiples) {
  const uint64_t scaled = p * multiples;
  uint64_t m = scaled / positions;
  const uint64_t rest = scaled % positions;
  // rest > M/2 exactly, without halving M.
  if (rest > positions - rest) ++m;
  return m == multiples ? 0 : m;
}

Fraction position_error(uint64_t p, uint64_t positions, uint64_t m, uint64_t multiples) {
  const u128 turn = static_cast<u128>(positions) * multiples;
  const u128 x = static_cast<u128>(p) * multiples % turn;
  const u128 y = static_cast<u128>(m % multiples) * positions;
  const u128 d = x > y ? x - y : y - x;
  const u128 shortest = d < turn - d ? d : turn - d;
  return {static_cast<uint64_t>(shortest), static_cast<uint64_t>(turn)};
}

Fraction largest_error(uint64_t positions, uint64_t multiples) {
  const uint64_t h = gcd_u64(multiples, positions);
  return {h * (positions / (2 * h)), positions * multiples};
}

}  // namespace workshop
