// The oracle for plans within a tolerance: see within_oracle.h.
#include "reference/within_oracle.h"

#include <algorithm>
#include <tuple>

#include "reference/workshop_oracle.h"

namespace {

using u128 = unsigned __int128;

// |j/A - k/B - p/M| within the turn, both in [0, 1), over A*B*M: a pair is
// taken in its division's own crank turn.
uint64_t pair_error(const WithinCase& c, uint64_t j, uint64_t k, uint64_t p) {
  const uint64_t A = c.letter_holes, B = c.number_holes, M = c.positions;
  const uint64_t angle = (j * B + A * B - k * A) % (A * B) * M;
  const uint64_t position = p * A * B;
  return angle > position ? angle - position : position - angle;
}

// The error is at the crank and the tolerance at the work, so a ratio of 40 allows 40 times the
// tolerance at the crank. Both sides are multiplied out, so nothing is rounded and an error equal
// to the tolerance passes.
bool within(const WithinCase& c, uint64_t error) {
  const u128 turn = static_cast<u128>(c.letter_holes) * c.number_holes * c.positions;
  return static_cast<u128>(error) * 1296000 * c.tolerance.den <=
         static_cast<u128>(c.tolerance.num) * c.ratio * turn;
}

// Whether holes x and y of a plate of n holes are far enough apart.
bool clear(const WithinCase& c, uint64_t n, uint64_t x, uint64_t y) {
  return oracle_clear(x > y ? x - y : y - x, n, c.spacing);
}

// Checks only hole h against the drilled ones. The search calls it before each new hole, so those
// already drilled are known to be clear of each other.
bool clear_of_all(const WithinCase& c, uint64_t n, const std::vector<bool>& drilled, uint64_t h) {
  for (uint64_t x = 0; x < n; ++x) {
    if (drilled[x] && x != h && !clear(c, n, x, h)) return false;
  }
  return true;
}

// A depth-first search with backtracking: each call of visit picks one unserved position, tries
// its pairs in turn and undoes each before the next. It keeps a reference to the case, which must
// outlive it.
class Exhaustive {
 public:
  // best_ starts one above the limit because the search accepts only counts below best_; a set of
  // exactly limit holes can then still be found.
  Exhaustive(const WithinCase& c, uint64_t limit)
      : c_(c), letters_(c.letter_holes, false), numbers_(c.number_holes, false), best_(limit + 1) {
    for (uint64_t p = 0; p < c.positions; ++p) pairs_.push_back(oracle_pairs_within(c, p));
  }

  // An unchanged best_ means that no set was found. Run once per object: seen_ keeps the empty set
  // from the first run, so a second would stop at once and return nothing.
  std::optional<uint64_t> run() {
    const uint64_t limit = best_;
    visit(0);
    if (best_ == limit) return std::nullopt;
    return best_;
  }

 private:
  bool served(uint64_t p) const {
    return std::any_of(pairs_[p].begin(), pairs_[p].end(),
                       [&](const auto& x) { return letters_[x.first] && numbers_[x.second]; });
  }
  uint64_t new_holes(const std::pair<uint64_t, uint64_t>& x) const {
    return (letters_[x.first] ? 0 : 1) + (numbers_[x.second] ? 0 : 1);
  }

  // The drilled holes as one key, letter holes first: A + B <= 128.
  u128 state() const {
    u128 key = 0;
    for (uint64_t j = 0; j < letters_.size(); ++j) {
      if (letters_[j]) key |= static_cast<u128>(1) << j;
    }
    for (uint64_t k = 0; k < numbers_.size(); ++k) {
      if (numbers_[k]) key |= static_cast<u128>(1) << (letters_.size() + k);
    }
    return key;
  }

  // A lower bound on the holes still to drill for the open positions:
  // positions none of whose pairs share a hole still to drill with another
  // chosen position's need separate holes, at least one each, two where
  // every pair of theirs needs two.
  uint64_t more_needed(const std::vector<size_t>& open) const {
    std::vector<bool> letter_taken(letters_.size(), false), number_taken(numbers_.size(), false);
    uint64_t more = 0;
    for (size_t p : open) {
      bool apart = true;
      // Two is the most a pair can add. An open position has no pair with both holes drilled, so
      // the least here is 1.
      uint64_t fewest = 2;
      for (const auto& x : pairs_[p]) {
        // Sharing a hole that is already drilled does not matter, since it costs nothing to either
        // position. Only a shared undrilled hole could be counted twice and make the bound too
        // high, which would cut off true solutions.
        if ((!letters_[x.first] && letter_taken[x.first]) ||
            (!numbers_[x.second] && number_taken[x.second])) {
          apart = false;
          break;
        }
        fewest = std::min(fewest, new_holes(x));
      }
      if (!apart) continue;
      // Takes the undrilled holes of all its pairs, not just the cheapest, since a solution may
      // serve this position by any of them.
      for (const auto& x : pairs_[p]) {
        if (!letters_[x.first]) letter_taken[x.first] = true;
        if (!numbers_[x.second]) number_taken[x.second] = true;
      }
      more += fewest;
    }
    return more;
  }

  // holes must equal the number of holes marked in letters_ and numbers_, and both are as they
  // were when the call returns.
  void visit(uint64_t holes) {
    // The same holes reached in another order have been searched already,
    // with a limit no tighter than now.
    const u128 key = state();
    if (!seen_.insert({static_cast<uint64_t>(key), static_cast<uint64_t>(key >> 64)}).second)
      return;
    // The position not yet served with the fewest pairs to choose from.
    size_t chosen = pairs_.size();
    std::vector<size_t> open;
    for (size_t p = 0; p < pairs_.size(); ++p) {
      if (served(p)) continue;
      open.push_back(p);
      if (chosen == pairs_.size() || pairs_[p].size() < pairs_[chosen].size()) chosen = p;
    }
    if (chosen == pairs_.size()) {
      // No comparison is needed: visit is entered only with holes below best_, so a full set
      // reached here is always an improvement.
      best_ = holes;
      return;
    }
    // A set that only equals the best is no gain, hence >=. A position with no pair at all ends
    // here or at the empty loop below, so the search finds nothing.
    if (holes + more_needed(open) >= best_) return;
    std::vector<std::pair<uint64_t, uint64_t>> order = pairs_[chosen];
    // Trying the pairs that add fewest holes first tends to lower best_ early and so cuts more.
    // The order does not change the result.
    std::stable_sort(order.begin(), order.end(),
                     [&](const auto& x, const auto& y) { return new_holes(x) < new_holes(y); });
    for (const auto& x : order) {
      const uint64_t more = new_holes(x);
      if (holes + more >= best_) continue;
      // Noted before drilling, so that the undo clears only what this step added. A hole that an
      // earlier call drilled must stay.
      const bool new_letter = !letters_[x.first], new_number = !numbers_[x.second];
      if (new_letter && !clear_of_all(c_, c_.letter_holes, letters_, x.first)) continue;
      if (new_number && !clear_of_all(c_, c_.number_holes, numbers_, x.second)) continue;
      letters_[x.first] = true;
      numbers_[x.second] = true;
      visit(holes + more);
      if (new_letter) letters_[x.first] = false;
      if (new_number) numbers_[x.second] = false;
    }
  }

  const WithinCase& c_;
  std::vector<std::vector<std::pair<uint64_t, uint64_t>>> pairs_;
  std::vector<bool> letters_, numbers_;
  uint64_t best_;
  std::set<std::pair<uint64_t, uint64_t>> seen_;
};

}  // namespace

std::vector<std::pair<uint64_t, uint64_t>> oracle_pairs_within(const WithinCase& c, uint64_t p) {
  std::vector<std::pair<uint64_t, uint64_t>> pairs;
  for (uint64_t j = 0; j < c.letter_holes; ++j) {
    for (uint64_t k = 0; k < c.number_holes; ++k) {
      if (within(c, pair_error(c, j, k, p))) pairs.emplace_back(j, k);
    }
  }
  return pairs;
}

// The pairs come sorted by letter hole, then number hole, so the front is the letter rule's
// choice; the number rule needs a search with the order swapped. Spacing is not checked here.
std::optional<OracleHoles> oracle_rule_holes(const WithinCase& c, bool letter_first) {
  OracleHoles holes;
  for (uint64_t p = 0; p < c.positions; ++p) {
    const auto pairs = oracle_pairs_within(c, p);
    if (pairs.empty()) return std::nullopt;
    const auto first =
        letter_first
            ? pairs.front()
            : *std::min_element(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) {
                return std::tie(x.second, x.first) < std::tie(y.second, y.first);
              });
    holes.letter.insert(first.first);
    holes.number.insert(first.second);
  }
  return holes;
}

// Holes on different plates are not compared, and x < y takes each two holes of a plate once. A
// plate with one hole or none passes.
bool oracle_holes_drillable(const WithinCase& c, const OracleHoles& holes) {
  for (const auto* plate : {&holes.letter, &holes.number}) {
    const uint64_t n = plate == &holes.letter ? c.letter_holes : c.number_holes;
    for (uint64_t x : *plate) {
      for (uint64_t y : *plate) {
        if (x < y && !clear(c, n, x, y)) return false;
      }
    }
  }
  return true;
}

std::optional<uint64_t> oracle_fewest_holes_within(const WithinCase& c, uint64_t limit) {
  return Exhaustive(c, limit).run();
}

std::optional<OracleRows> oracle_rows_within(const WithinCase& c, const OracleHoles& holes) {
  OracleRows rows{0, c.letter_holes * c.number_holes * c.positions, {}};
  for (uint64_t p = 0; p < c.positions; ++p) {
    bool found = false;
    // The pairs come smallest letter hole first, so the first one with both holes drilled is the
    // one wanted, even if a later one is nearer to the position.
    for (const auto& x : oracle_pairs_within(c, p)) {
      if (holes.letter.count(x.first) == 0 || holes.number.count(x.second) == 0) continue;
      rows.pairs.push_back(x);
      rows.worst_num = std::max(rows.worst_num, pair_error(c, x.first, x.second, p));
      found = true;
      break;
    }
    if (!found) return std::nullopt;
  }
  return rows;
}
