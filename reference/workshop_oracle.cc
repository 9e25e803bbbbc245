// The workshop planner's oracle: see workshop_oracle.h.
#include "reference/workshop_oracle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <tuple>

using workshop::ArcSeconds;
using workshop::DrillSpacing;
using workshop::HALF_TURN;
using workshop::Labelling;
using workshop::TURN_BITS;

namespace reference {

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

OraclePair oracle_pair_scanned(uint64_t A, uint64_t B, uint64_t M, uint64_t p, Labelling rule) {
  const uint64_t turn = A * B * M;
  const bool letter_first = rule == Labelling::FIRST_LETTER_HOLE;
  // Hole i of the plate scanned wants the other plate's hole at target t,
  // in units of 1/turn: with the letter plate scanned, number hole k with
  // k/B = j/A - p/M; else letter hole j with j/A = k/B + p/M. One hole of
  // the other plate is `unit` of those units, so t = q*unit + r puts the
  // hole q just below the target and q + 1 just above. Next to hole i, the
  // target of hole i + 1 lies `step` further on.
  const uint64_t other_holes = letter_first ? B : A;
  const uint64_t unit = letter_first ? A * M : B * M;
  const uint64_t step = (letter_first ? B * M : A * M) % turn;
  const uint64_t first_target = letter_first ? (turn - p * A * B % turn) % turn : p * A * B % turn;
  uint64_t q = first_target / unit, r = first_target % unit;
  const uint64_t step_q = step / unit, step_r = step % unit;
  const uint64_t scanned_holes = letter_first ? A : B;
  OraclePair best{0, 0, UINT64_MAX, turn};
  bool best_above = true;
  for (uint64_t i = 0; i < scanned_holes; ++i) {
    // Taking hole q of the other plate leaves the pair's angle r above the
    // position with the letter plate scanned (k/B is short of j/A - p/M by
    // r) and r below it with the number plate scanned; hole q + 1 the other
    // way round, by unit - r. The nearer wins; equally near, the one below.
    const bool floor_above = letter_first && r != 0;
    const bool ceiling_above = !letter_first;
    bool take_floor = 2 * r < unit || (2 * r == unit && !floor_above);
    if (r == 0) take_floor = true;
    const uint64_t error = take_floor ? r : unit - r;
    const bool above = take_floor ? floor_above : ceiling_above;
    if (error < best.error_num || (error == best.error_num && !above && best_above)) {
      const uint64_t other = take_floor ? q : (q + 1) % other_holes;
      best.letter = letter_first ? i : other;
      best.number = letter_first ? other : i;
      best.error_num = error;
      best_above = above;
      // Exactly in line: no later hole of the scan comes first.
      if (error == 0) break;
    }
    r += step_r;
    q += step_q;
    if (r >= unit) {
      r -= unit;
      ++q;
    }
    if (q >= other_holes) q -= other_holes;
  }
  return best;
}

OracleDrilling oracle_drilling(uint64_t A, uint64_t B, uint64_t M, Labelling rule) {
  OracleDrilling d{};
  d.worst_den = A * B * M;
  for (uint64_t p = 0; p < M; ++p) {
    const OraclePair pair = oracle_pair_scanned(A, B, M, p, rule);
    d.letter.insert(pair.letter);
    d.number.insert(pair.number);
    d.worst_num = std::max(d.worst_num, pair.error_num);
  }
  return d;
}

bool oracle_clear(uint64_t apart, uint64_t n, const DrillSpacing& s) {
  if (2 * apart > n) apart = n - apart;
  if (s.least_turn > HALF_TURN) return false;
  return static_cast<u128>(apart) << TURN_BITS >= static_cast<u128>(n) * s.least_turn;
}

bool oracle_drillable(const std::set<uint64_t>& holes, uint64_t n, const DrillSpacing& s) {
  for (uint64_t x : holes) {
    for (uint64_t y : holes) {
      if (x < y && !oracle_clear(y - x, n, s)) return false;
    }
  }
  return true;
}

bool oracle_within(uint64_t num, uint64_t den, uint64_t ratio, ArcSeconds tolerance) {
  return static_cast<u128>(num) * 1296000 * tolerance.den <=
         static_cast<u128>(tolerance.num) * ratio * den;
}

namespace {

// The least gap, in holes the short way round, at which two holes of a
// plate of n holes can both be drilled; n when no two can.
std::vector<uint64_t> least_gaps(uint64_t max_plate, const DrillSpacing& s) {
  std::vector<uint64_t> gaps(max_plate + 1);
  for (uint64_t n = 0; n <= max_plate; ++n) {
    gaps[n] = n;
    for (uint64_t d = 1; 2 * d <= n; ++d) {
      if (oracle_clear(d, n, s)) {
        gaps[n] = d;
        break;
      }
    }
  }
  return gaps;
}

// The drilled holes of one plate of n holes, and the least gap between two
// of them the short way round (n while there is only one).
struct Drilled {
  uint64_t n;
  uint64_t gap;  // the least allowed
  std::vector<uint64_t> holes;
  uint64_t nearest;

  void clear(uint64_t plate, uint64_t least_gap) {
    n = plate;
    gap = least_gap;
    holes.clear();
    nearest = plate;
  }
  // Marks hole h as drilled unless it is already; false when it is new and
  // closer than the gap to one drilled before.
  bool drill(uint64_t h) {
    uint64_t least = n;
    for (uint64_t x : holes) {
      const uint64_t apart = x > h ? x - h : h - x;
      const uint64_t short_way = std::min(apart, n - apart);
      if (short_way == 0) return true;
      // A hole already drilled is clear of all the others, so only a new
      // one can come too close.
      if (short_way < gap) return false;
      least = std::min(least, short_way);
    }
    holes.push_back(h);
    nearest = std::min(nearest, least);
    return true;
  }
};

bool fraction_less(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
  return static_cast<u128>(a) * d < static_cast<u128>(c) * b;
}

struct Visit {
  Drilled letter, number;
};

// The plan of the rule on plates of A and B holes, position by position;
// empty as soon as a pair is off by more than the tolerance, a hole comes
// too close to another, or the holes pass max_holes.
std::optional<OraclePlan> visit_pair(uint64_t A, uint64_t B, uint64_t M, Labelling rule,
                                     uint64_t ratio, ArcSeconds tolerance,
                                     const std::vector<uint64_t>& gaps, uint64_t max_holes,
                                     Visit& v) {
  v.letter.clear(A, gaps[A]);
  v.number.clear(B, gaps[B]);
  uint64_t worst = 0;
  for (uint64_t p = 0; p < M; ++p) {
    const OraclePair pair = oracle_pair_scanned(A, B, M, p, rule);
    if (!oracle_within(pair.error_num, pair.error_den, ratio, tolerance)) return std::nullopt;
    if (!v.letter.drill(pair.letter) || !v.number.drill(pair.number)) return std::nullopt;
    if (v.letter.holes.size() + v.number.holes.size() > max_holes) return std::nullopt;
    worst = std::max(worst, pair.error_num);
  }
  OraclePlan plan{A,     B,         rule, v.letter.holes.size() + v.number.holes.size(),
                  worst, A * B * M, 1,    1};
  for (const Drilled* d : {&v.letter, &v.number}) {
    if (d->holes.size() > 1 &&
        fraction_less(d->nearest, d->n, plan.spacing_num, plan.spacing_den)) {
      plan.spacing_num = d->nearest;
      plan.spacing_den = d->n;
    }
  }
  return plan;
}

uint64_t positions_of(uint64_t divisions, uint64_t ratio) {
  uint64_t g = divisions, r = ratio;
  while (r != 0) {
    const uint64_t t = g % r;
    g = r;
    r = t;
  }
  return divisions / g;
}

std::optional<OraclePlan> single_plate(uint64_t M, const DrillSpacing& s) {
  if (M > 1 && !oracle_clear(1, M, s)) return std::nullopt;
  // Its nearest holes are 1/M apart; 1/1 when it has only one.
  return OraclePlan{0, 0, Labelling::FIRST_LETTER_HOLE, M, 0, 1, 1, M};
}

}  // namespace

std::vector<OraclePlan> oracle_plans(uint64_t divisions, uint64_t ratio,
                                     const DrillSpacing& spacing, ArcSeconds tolerance,
                                     uint64_t max_plate, uint64_t max_holes) {
  const uint64_t M = positions_of(divisions, ratio);
  std::vector<OraclePlan> plans;
  if (auto one = single_plate(M, spacing); one && one->holes <= max_holes) plans.push_back(*one);
  const std::vector<uint64_t> gaps = least_gaps(max_plate, spacing);
  Visit v;
  for (uint64_t A = 2; A <= max_plate; ++A) {
    for (uint64_t B = 2; B <= max_plate; ++B) {
      for (Labelling rule : {Labelling::FIRST_LETTER_HOLE, Labelling::FIRST_NUMBER_HOLE}) {
        if (auto plan = visit_pair(A, B, M, rule, ratio, tolerance, gaps, max_holes, v)) {
          plans.push_back(*plan);
        }
      }
    }
  }
  return plans;
}

std::optional<OraclePlan> oracle_fewest_holes(uint64_t divisions, uint64_t ratio,
                                              const DrillSpacing& spacing, ArcSeconds tolerance,
                                              uint64_t max_plate) {
  const uint64_t M = positions_of(divisions, ratio);
  std::optional<OraclePlan> fewest = single_plate(M, spacing);
  const std::vector<uint64_t> gaps = least_gaps(max_plate, spacing);
  Visit v;
  for (uint64_t A = 2; A <= max_plate; ++A) {
    for (uint64_t B = 2; B <= max_plate; ++B) {
      for (Labelling rule : {Labelling::FIRST_LETTER_HOLE, Labelling::FIRST_NUMBER_HOLE}) {
        const uint64_t most = fewest ? fewest->holes - 1 : UINT64_MAX;
        if (auto plan = visit_pair(A, B, M, rule, ratio, tolerance, gaps, most, v)) fewest = plan;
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
  if (line.rfind(prefix, 0) != 0) return 0;
  return std::stoull(line.substr(prefix.size()));
}

}  // namespace

std::string oracle_check_table(const std::string& text, uint64_t N, uint64_t R,
                               uint64_t max_error_centiarcsec) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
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
    letters_stated =
        std::max(letters_stated, number_after(l, "Total holes to drill on letter plate = "));
    numbers_stated =
        std::max(numbers_stated, number_after(l, "Total holes to drill on number plate = "));
  }
  if (stated_n != N) return "the table is not for " + std::to_string(N) + " divisions";
  if (A == 0 || B == 0 || total != A + B) return "the plates are not stated right";
  const bool turns_column = R != 1 || text.find("Turns") != std::string::npos;
  std::set<uint64_t> letters, numbers;
  // Where the crank stands, over A*B*N of a turn from division 0.
  u128 crank = 0;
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
    const uint64_t row_turns = turns_column ? std::stoull(w[2]) : 0;
    // The label: a letter, apostrophes, a number.
    const std::string& label = w.back();
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const size_t letter = alphabet.find(label[0]);
    size_t at = 1;
    while (at < label.size() && label[at] == '\'') ++at;
    if (letter == std::string::npos || at == label.size()) return "row " + row + ": bad label";
    const uint64_t j = letter + 52 * (at - 1);
    const uint64_t k = std::stoull(label.substr(at)) - 1;
    if (j >= A || k >= B) return "row " + row + ": a hole beyond its plate";
    letters.insert(j);
    numbers.insert(k);
    // Done as the header says: the row's whole turns from where the crank
    // stands, then on, less than a turn, to the first place where the
    // pair's angle j/A - k/B comes round; that against where division d
    // lies, d*R/N turns: over A*B*N, as numbers, so that a row a whole turn
    // out is found. (On the spindle with no Turns column the crank makes no
    // whole turns, and the last division, a full turn, is taken as
    // division 0.)
    const u128 turn = static_cast<u128>(A) * B * N;
    const u128 pair = (static_cast<u128>(j) * B * N + turn - static_cast<u128>(k) * A * N) % turn;
    if (turns_column) {
      crank += row_turns * turn;
      crank += (pair + turn - crank % turn) % turn;
    } else {
      crank = pair;
    }
    const u128 work =
        turns_column ? static_cast<u128>(d) * R * A * B : static_cast<u128>(d % N) * A * B;
    const u128 diff = crank > work ? crank - work : work - crank;
    const u128 off = turns_column ? diff : std::min(diff, turn - diff);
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

}  // namespace reference
