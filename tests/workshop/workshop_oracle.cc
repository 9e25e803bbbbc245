// The workshop planner's oracle: see workshop_oracle.h.
#include "tests/workshop/workshop_oracle.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <tuple>

namespace {

using u128 = unsigned __int128;

// A candidate pair with the terms it is ranked by: nearest first, then the
// one below the position, then the rule's order of holes.
struct Candidate {
  uint64_t error;  // over A*B*M
  // On equal errors false sorts before true, which is what makes the pair below the position win.
  bool above;
  uint64_t first, second;  // (j, k) or (k, j), by the rule
  uint64_t letter, number;
  bool operator<(const Candidate& o) const {
    return std::tie(error, above, first, second) < std::tie(o.error, o.above, o.first, o.second);
  }
};

Candidate candidate(uint64_t A, uint64_t B, uint64_t M, uint64_t p, uint64_t j, uint64_t k,
                    Labelling rule) {
  // All of this is done in 64 bits, so A*B*M and the products below must fit. With j < A, k < B
  // and p < M, adding A*B or turn before subtracting keeps the unsigned differences from wrapping.
  const uint64_t turn = A * B * M;
  // The pair's angle j/A - k/B and the position p/M, both over A*B*M.
  const uint64_t angle = ((j * B + A * B - k * A) % (A * B)) * M;
  const uint64_t position = p * A * B;
  const uint64_t ahead = (position + turn - angle) % turn;  // position - angle
  const uint64_t behind = (angle + turn - position) % turn;
  Candidate c{};
  c.error = std::min(ahead, behind);
  // An exact hit or an equal distance both ways counts as below. For A=4, B=3, M=5, p=1 the
  // position is 12/60: pair (2, 1) lies at 10, error 2 and below, while (1, 0) lies at 15, error 3
  // and above.
  c.above = ahead != c.error;
  // The order matters when A and B share a factor, as several pairs then have the same angle. With
  // A=B=4 a quarter turn is both (0, 3) and (1, 0): the letter rule takes the former, the other
  // rule the latter.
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

// The fraction is left unreduced, so errors for the same A, B and M compare by numerator alone.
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
    // x is the wanted k scaled by A*M, brought into 0 to turn - 1 so that the division below
    // rounds down.
    const uint64_t x = (j * B * M + turn - p * A * B % turn) % turn;
    const uint64_t below = x / (A * M);
    // For a fixed j the angles lie 1/B apart, so only the two k around the exact value can be
    // nearest; the modulo takes B back to hole 0. With A=4, B=3, M=5, p=1, j=2, x is 18 and A*M is
    // 20, so k is 0 or 1, and 1 wins with error 2.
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
    // The sets keep a hole used by several positions once, so holes() counts drillings and not
    // uses.
    d.letter.insert(pair.letter);
    d.number.insert(pair.number);
    d.worst_num = std::max(d.worst_num, pair.error_num);
  }
  return d;
}

bool oracle_drillable(const std::set<uint64_t>& holes, uint64_t n, const DrillSpacing& s) {
  for (uint64_t x : holes) {
    for (uint64_t y : holes) {
      // Takes each pair of holes once and keeps y - x from wrapping. A set of one hole or none
      // passes.
      if (x >= y) continue;
      // The sine falls again past half a turn, so holes 0 and n-1 get the same chord as neighbours
      // 0 and 1.
      const double chord = s.diameter_mm * std::sin(std::numbers::pi * static_cast<double>(y - x) /
                                                    static_cast<double>(n));
      if (chord < s.drill_mm + s.web_mm) return false;
    }
  }
  return true;
}

bool oracle_within(uint64_t num, uint64_t den, uint64_t ratio, ArcSeconds tolerance) {
  // Cross-multiplied in 128 bits to avoid rounding; equality passes. An error of 1/3240 turn at
  // ratio 40 is exactly 10 seconds: 1296000 on both sides for a tolerance of 10/1.
  return static_cast<u128>(num) * 1296000 * tolerance.den <=
         static_cast<u128>(tolerance.num) * ratio * den;
}

std::optional<uint64_t> oracle_fewest_holes(uint64_t divisions, uint64_t ratio,
                                            const DrillSpacing& spacing, ArcSeconds tolerance,
                                            uint64_t max_plate) {
  // Euclid's algorithm leaves the greatest common divisor in g0. For 360 divisions at ratio 40 it
  // is 40, so the crank has M = 9 distinct positions.
  uint64_t g0 = divisions, r = ratio;
  while (r != 0) {
    const uint64_t t = g0 % r;
    g0 = r;
    r = t;
  }
  const uint64_t M = divisions / g0;
  std::optional<uint64_t> fewest;
  const double clearance = spacing.drill_mm + spacing.web_mm;
  // One hole has no neighbour to clear, and its sine would be about zero, so M == 1 passes by
  // itself. A plate of M holes has no error, hence no tolerance check.
  if (M == 1 ||
      spacing.diameter_mm * std::sin(std::numbers::pi / static_cast<double>(M)) >= clearance) {
    fewest = M;
  }
  for (uint64_t A = 2; A <= max_plate; ++A) {
    for (uint64_t B = 2; B <= max_plate; ++B) {
      for (Labelling rule : {Labelling::FIRST_LETTER_HOLE, Labelling::FIRST_NUMBER_HOLE}) {
        const OracleDrilling d = oracle_drilling(A, B, M, rule);
        // Only a strictly smaller count can improve the result, so the remaining checks are
        // skipped for the rest.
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

namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// The number after prefix in line, or 0.
uint64_t number_after(const std::string& line, const std::string& prefix) {
  // Searching backwards from 0 can match only at the start of the line.
  if (line.rfind(prefix, 0) != 0) return 0;
  return std::stoull(line.substr(prefix.size()));
}

}  // namespace

std::string oracle_check_table(const std::string& text, uint64_t N, uint64_t R,
                               uint64_t max_error_centiarcsec) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Zero stands for a line not found, which the checks after the loop rely on.
  uint64_t A = 0, B = 0, total = 0, letters_stated = 0, numbers_stated = 0, stated_n = 0;
  size_t first_row = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.rfind("DATA FOR ", 0) == 0) stated_n = number_after(l, "DATA FOR ");
    if (l.rfind("Total number of holes = ", 0) == 0)
      total = number_after(l, "Total number of holes = ");
    if (l.rfind("Assume holes in plate with ", 0) == 0) {
      const uint64_t n = number_after(l, "Assume holes in plate with ");
      (l.find("LETTERS") != std::string::npos ? A : B) = n;
    }
    if (l.rfind("Division  Angle(deg)", 0) == 0) first_row = i + 2;
    // number_after gives 0 for other lines, so the maximum keeps the stated total.
    letters_stated =
        std::max(letters_stated, number_after(l, "Total holes to drill on letter plate = "));
    numbers_stated =
        std::max(numbers_stated, number_after(l, "Total holes to drill on number plate = "));
  }
  if (stated_n != N) return "the table is not for " + std::to_string(N) + " divisions";
  if (A == 0 || B == 0 || total != A + B) return "the plates are not stated right";
  const bool turns_column = R != 1 || text.find("Turns") != std::string::npos;
  std::set<uint64_t> letters, numbers;
  for (uint64_t d = 0; d <= N; ++d) {
    if (first_row + d >= lines.size()) return "the table ends before division " + std::to_string(d);
    const std::string& row = lines[first_row + d];
    const std::vector<std::string> w = words(row);
    if (w.size() != (turns_column ? 4u : 3u)) return "row " + row + " has the wrong fields";
    if (std::stoull(w[0]) != d) return "row " + row + " is not division " + std::to_string(d);
    // The angle to four decimals: within half a unit of the fourth.
    const double angle = std::stod(w[1]);
    const double exact = 360.0 * static_cast<double>(d) / static_cast<double>(N);
    if (std::fabs(angle - exact) > 0.00005 + 1e-9) return "row " + row + ": wrong angle";
    if (turns_column) {
      // Difference of two rounded-down totals. For N=27, R=40, division 3 has 120/27 = 4 less
      // 80/27 = 2, so 2 turns.
      const uint64_t turns = d == 0 ? 0 : d * R / N - (d - 1) * R / N;
      if (std::stoull(w[2]) != turns) return "row " + row + ": wrong turns";
    }
    // The label: a letter, apostrophes, a number.
    const std::string& label = w.back();
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const size_t letter = alphabet.find(label[0]);
    size_t at = 1;
    while (at < label.size() && label[at] == '\'') ++at;
    if (letter == std::string::npos || at == label.size()) return "row " + row + ": bad label";
    // Each apostrophe adds 52 holes: B'7 is j = 53, k = 6. A number of 0 wraps to a huge k and
    // fails the range check below.
    const uint64_t j = letter + 52 * (at - 1);
    const uint64_t k = std::stoull(label.substr(at)) - 1;
    if (j >= A || k >= B) return "row " + row + ": a hole beyond its plate";
    letters.insert(j);
    numbers.insert(k);
    // The pair's angle j/A - k/B against the crank's (d*R mod N)/N, over A*B*N.
    const u128 turn = static_cast<u128>(A) * B * N;
    const u128 pair = (static_cast<u128>(j) * B * N + turn - static_cast<u128>(k) * A * N) % turn;
    const u128 crank = static_cast<u128>(d * R % N) * A * B;
    const u128 diff = pair > crank ? pair - crank : crank - pair;
    // The shorter way round the circle, so a pair just short of a full turn is close to position
    // 0.
    const u128 off = std::min(diff, turn - diff);
    // off/turn turns at the crank is off/turn*1296000/R seconds at the work.
    if (off * 1296000 * 100 > static_cast<u128>(max_error_centiarcsec) * R * turn) {
      return "row " + row + ": the pair is not in line";
    }
  }
  if (first_row + N + 1 >= lines.size() || !lines[first_row + N + 1].empty()) {
    return "no blank line after the last division";
  }
  if (letters.size() != letters_stated || numbers.size() != numbers_stated) {
    return "the totals are not the holes the rows use";
  }
  return "";
}
