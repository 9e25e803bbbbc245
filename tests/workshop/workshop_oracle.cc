// The workshop planner's oracle: see workshop_oracle.h.
#include "tests/workshop/workshop_oracle.h"

#include <cmath>
#include <numbers>
#include <tuple>

namespace {

using u128 = unsigned __int128;

// A candidate pair with the terms it is ranked by: nearest first, then the
// one below the position, then the rule's order of holes.
struct Candidate {
  uint64_t error;  // over A*B*M
  bool above;
  uint64_t first, second;  // (j, k) or (k, j), by the rule
  uint64_t letter, number;
  bool operator<(const Candidate& o) const {
    return std::tie(error, above, first, second) < std::tie(o.error, o.above, o.first, o.second);
  }
};

Candidate candidate(uint64_t A, uint64_t B, uint64_t M, uint64_t p, uint64_t j, uint64_t k,
                    Labelling rule) {
  const uint64_t turn = A * B * M;
  // The pair's angle j/A - k/B and the position p/M, both over A*B*M.
  const uint64_t angle = ((j * B + A * B - k * A) % (A * B)) * M;
  const uint64_t position = p * A * B;
  const uint64_t ahead = (position + turn - angle) % turn;  // position - angle
  const uint64_t behind = (angle + turn - position) % turn;
  Candidate c{};
  c.error = std::min(ahead, behind);
  c.above = ahead != c.error;
  if (rule == Labelling::FIRST_LETTER_HOLE) {
    c.first = j;
    c.second = k;
  } else {
    c.first = k;
    c.second = j;
  }
  c.letter = j;
  c.number = k;
  return c;
}

OraclePair pair_of(const Candidate& c, uint64_t A, uint64_t B, uint64_t M) {
  return {c.letter, c.number, c.error, A * B * M};
}

}  // namespace

OraclePair oracle_pair_every_hole(uint64_t A, uint64_t B, uint64_t M, uint64_t p, Labelling rule) {
  Candidate best = candidate(A, B, M, p, 0, 0, rule);
  for (uint64_t j = 0; j < A; ++j) {
    for (uint64_t k = 0; k < B; ++k) {
      const Candidate c = candidate(A, B, M, p, j, k, rule);
      if (c < best) best = c;
    }
  }
  return pair_of(best, A, B, M);
}

OraclePair oracle_pair_by_letter(uint64_t A, uint64_t B, uint64_t M, uint64_t p, Labelling rule) {
  Candidate best = candidate(A, B, M, p, 0, 0, rule);
  for (uint64_t j = 0; j < A; ++j) {
    // k/B = j/A - p/M: k = (j*B*M - p*A*B) / (A*M), modulo B.
    const uint64_t turn = A * B * M;
    const uint64_t x = (j * B * M + turn - p * A * B % turn) % turn;
    const uint64_t below = x / (A * M);
    for (uint64_t k : {below % B, (below + 1) % B}) {
      const Candidate c = candidate(A, B, M, p, j, k, rule);
      if (c < best) best = c;
    }
  }
  return pair_of(best, A, B, M);
}

OracleDrilling oracle_drilling(uint64_t A, uint64_t B, uint64_t M, Labelling rule) {
  OracleDrilling d{};
  d.worst_den = A * B * M;
  for (uint64_t p = 0; p < M; ++p) {
    const OraclePair pair = oracle_pair_by_letter(A, B, M, p, rule);
    d.letter.insert(pair.letter);
    d.number.insert(pair.number);
    d.worst_num = std::max(d.worst_num, pair.error_num);
  }
  return d;
}

bool oracle_drillable(const std::set<uint64_t>& holes, uint64_t n, const DrillSpacing& s) {
  for (uint64_t x : holes) {
    for (uint64_t y : holes) {
      if (x >= y) continue;
      const double chord = s.diameter_mm * std::sin(std::numbers::pi * static_cast<double>(y - x) /
                                                    static_cast<double>(n));
      if (chord < s.drill_mm + s.web_mm) return false;
    }
  }
  return true;
}

bool oracle_within(uint64_t num, uint64_t den, uint64_t ratio, ArcSeconds tolerance) {
  return static_cast<u128>(num) * 1296000 * tolerance.den <=
         static_cast<u128>(tolerance.num) * ratio * den;
}

std::optional<uint64_t> oracle_fewest_holes(uint64_t divisions, uint64_t ratio,
                                            const DrillSpacing& spacing, ArcSeconds tolerance,
                                            uint64_t max_plate) {
  uint64_t g0 = divisions, r = ratio;
  while (r != 0) {
    const uint64_t t = g0 % r;
    g0 = r;
    r = t;
  }
  const uint64_t M = divisions / g0;
  std::optional<uint64_t> fewest;
  const double clearance = spacing.drill_mm + spacing.web_mm;
  if (M == 1 ||
      spacing.diameter_mm * std::sin(std::numbers::pi / static_cast<double>(M)) >= clearance) {
    fewest = M;
  }
  for (uint64_t A = 2; A <= max_plate; ++A) {
    for (uint64_t B = 2; B <= max_plate; ++B) {
      for (Labelling rule : {Labelling::FIRST_LETTER_HOLE, Labelling::FIRST_NUMBER_HOLE}) {
        const OracleDrilling d = oracle_drilling(A, B, M, rule);
        if (fewest && d.holes() >= *fewest) continue;
        if (!oracle_within(d.worst_num, d.worst_den, ratio, tolerance)) continue;
        if (!oracle_drillable(d.letter, A, spacing) || !oracle_drillable(d.number, B, spacing)) {
          continue;
        }
        fewest = d.holes();
      }
    }
  }
  return fewest;
}
