// The fewest new circles: see circle_cover.h.
#include "workshop/circle_cover.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace workshop {

namespace {

using Bits = std::vector<uint64_t>;

Bits bits_of(size_t size) {
  return Bits((size + 63) / 64, 0);
}
void set_bit(Bits* b, size_t i) {
  (*b)[i / 64] |= uint64_t{1} << (i % 64);
}
bool bit(const Bits& b, size_t i) {
  return ((b[i / 64] >> (i % 64)) & 1) != 0;
}
bool subset(const Bits& a, const Bits& b) {
  for (size_t w = 0; w < a.size(); ++w) {
    if ((a[w] & ~b[w]) != 0) return false;
  }
  return true;
}

// A need: its positions M, and the more positions a circle serves it alone
// by (differential indexing's).
struct Need {
  uint64_t m;
  std::vector<uint64_t> also;
  bool operator<(const Need& o) const { return std::tie(m, also) < std::tie(o.m, o.also); }
  bool operator==(const Need& o) const { return m == o.m && also == o.also; }
};

bool serves_alone(const Need& need, uint64_t c) {
  return c % need.m == 0 ||
         std::any_of(need.also.begin(), need.also.end(), [c](uint64_t p) { return c % p == 0; });
}

// M's prime powers, each whole.
std::vector<uint64_t> prime_powers(uint64_t m) {
  std::vector<uint64_t> powers;
  for (uint64_t p = 2; p <= m / p; ++p) {
    if (m % p != 0) continue;
    uint64_t q = 1;
    while (m % p == 0) {
      m /= p;
      q *= p;
    }
    powers.push_back(q);
  }
  if (m > 1) powers.push_back(m);
  return powers;
}

// The part of M a circle of c holes holds: the product of the prime powers
// of M that divide c. Two circles serve M together when their parts' lcm
// is M.
uint64_t part_of(uint64_t m, uint64_t c) {
  uint64_t part = 1;
  for (const uint64_t q : prime_powers(m)) {
    if (c % q == 0) part *= q;
  }
  return part;
}

uint64_t first_multiple(uint64_t m, uint64_t low) {
  return (std::max<uint64_t>(low, 1) + m - 1) / m * m;
}

bool has_multiple(uint64_t m, uint64_t low, uint64_t high) {
  return first_multiple(m, low) <= high;
}

// Whether some two circles in range serve M together: M split in two
// coprime parts, each with a multiple in range, the smaller at most inner.
bool pair_servable(uint64_t m, uint64_t low, uint64_t high, uint64_t inner) {
  const std::vector<uint64_t> powers = prime_powers(m);
  if (powers.size() < 2 || powers.size() > 20) return false;
  for (uint64_t subset = 1; subset + 1 < (uint64_t{1} << powers.size()); ++subset) {
    uint64_t u = 1;
    for (size_t i = 0; i < powers.size(); ++i) {
      if (((subset >> i) & 1) != 0) u *= powers[i];
    }
    const uint64_t a = first_multiple(u, low), b = first_multiple(m / u, low);
    if (std::max(a, b) <= high && std::min(a, b) <= inner) return true;
  }
  return false;
}

struct Candidate {
  uint64_t holes;
  Bits serves;                  // the needs it serves alone
  std::vector<uint64_t> parts;  // with pairs: its part of each need's M
};

// Whether a's every service b gives as well: whatever a serves alone, and
// every part of an M that a holds.
bool dominates(const Candidate& b, const Candidate& a) {
  if (!subset(a.serves, b.serves)) return false;
  for (size_t i = 0; i < a.parts.size(); ++i) {
    if (b.parts[i] % a.parts[i] != 0) return false;
  }
  return true;
}

// The circles worth trying: each serves something, alone or in part, and
// none serves only what another no larger serves as well.
std::vector<Candidate> candidates(const std::vector<Need>& needs, uint64_t low, uint64_t high,
                                  bool pairs) {
  std::vector<Candidate> all;
  for (uint64_t c = std::max<uint64_t>(low, 1); c <= high; ++c) {
    Candidate k{c, bits_of(needs.size()), {}};
    bool any = false;
    for (size_t i = 0; i < needs.size(); ++i) {
      if (serves_alone(needs[i], c)) {
        set_bit(&k.serves, i);
        any = true;
      }
      if (pairs) {
        k.parts.push_back(part_of(needs[i].m, c));
        any = any || k.parts.back() > 1;
      }
    }
    if (any) all.push_back(std::move(k));
  }
  std::vector<bool> dominated(all.size(), false);
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = 0; j < i && !dominated[i]; ++j) {
      // A smaller circle (all ascends) that serves as much: the fewest
      // circles are found with it, in fewer holes.
      dominated[i] = dominates(all[j], all[i]);
    }
  }
  std::vector<Candidate> kept;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!dominated[i]) kept.push_back(std::move(all[i]));
  }
  return kept;
}

int count_bits(const Bits& b) {
  int c = 0;
  for (const uint64_t w : b) c += __builtin_popcountll(w);
  return c;
}

}  // namespace

namespace {

class Search {
 public:
  Search(const std::vector<Need>& needs, std::vector<Candidate> cands, uint64_t limit, bool pairs,
         uint64_t inner)
      : needs_(needs),
        n_(needs.size()),
        cands_(std::move(cands)),
        limit_(limit),
        pairs_(pairs),
        inner_(inner),
        by_need_(n_),
        partners_(n_),
        in_chosen_(cands_.size(), false) {
    for (size_t k = 0; k < cands_.size(); ++k) {
      for (size_t i = 0; i < n_; ++i) {
        if (bit(cands_[k].serves, i)) {
          by_need_[i].push_back(k);
        } else if (pairs_ && cands_[k].parts[i] > 1) {
          partners_[i].push_back(k);
        }
      }
    }
    // Those that serve most first, then the fewest holes: good covers early.
    for (std::vector<size_t>& list : by_need_) {
      std::sort(list.begin(), list.end(), [&](size_t a, size_t b) {
        const int ca = count_bits(cands_[a].serves), cb = count_bits(cands_[b].serves);
        return ca != cb ? ca > cb : cands_[a].holes < cands_[b].holes;
      });
    }
  }

  // The elements no two of which one circle serves, alone or in part,
  // picked fewest-served first: each needs a new circle of its own. Also
  // the least holes they need.
  std::pair<uint64_t, uint64_t> bound(const Bits& covered) const {
    std::vector<size_t> open;
    for (size_t i = 0; i < n_; ++i) {
      if (!bit(covered, i)) open.push_back(i);
    }
    std::sort(open.begin(), open.end(), [&](size_t a, size_t b) { return ways(a) < ways(b); });
    std::vector<bool> used(cands_.size(), false);
    uint64_t count_needed = 0, holes = 0;
    for (const size_t i : open) {
      bool free = true;
      for (const size_t k : by_need_[i]) free = free && !used[k];
      for (const size_t k : partners_[i]) free = free && !used[k];
      if (!free) continue;
      uint64_t least = UINT64_MAX;
      for (const std::vector<size_t>* list : {&by_need_[i], &partners_[i]}) {
        for (const size_t k : *list) {
          used[k] = true;
          least = std::min(least, cands_[k].holes);
        }
      }
      ++count_needed;
      holes += least;
    }
    return {count_needed, holes};
  }

  // A cover to start from, so that a search stopped short still has one:
  // each time the circle that serves most of what is left, the smaller of
  // two that serve as many; where no one circle serves more, the smallest
  // pair that serves the first need left.
  void seed_greedy() {
    Bits covered = bits_of(n_);
    uint64_t holes = 0;
    while (true) {
      size_t take = cands_.size();
      int most = 0;
      for (size_t k = 0; k < cands_.size(); ++k) {
        if (in_chosen_[k]) continue;
        const int c = count_bits(with(covered, k)) - count_bits(covered);
        if (c > most) {
          most = c;
          take = k;
        }
      }
      if (take == cands_.size() && !seed_pair(&covered, &holes)) break;
      if (take == cands_.size()) continue;
      covered = with(covered, take);
      choose(take);
      holes += cands_[take].holes;
    }
    best = chosen_;
    best_holes = holes;
    for (const size_t k : chosen_) in_chosen_[k] = false;
    chosen_.clear();
  }

  void run(const Bits& covered) {
    chosen_.clear();
    go(covered, 0);
  }

  // The needs the chosen circles serve only together: a pair for each.
  std::vector<CoverPair> pairs_of(const std::vector<size_t>& chosen) const {
    std::vector<CoverPair> found;
    for (size_t i = 0; i < n_ && pairs_; ++i) {
      if (std::any_of(chosen.begin(), chosen.end(),
                      [&](size_t k) { return bit(cands_[k].serves, i); })) {
        continue;
      }
      for (size_t a = 0; a < chosen.size(); ++a) {
        for (size_t b = a + 1; b < chosen.size(); ++b) {
          if (!pair_serves(chosen[a], chosen[b], i)) continue;
          const uint64_t x = cands_[chosen[a]].holes, y = cands_[chosen[b]].holes;
          found.push_back({std::max(x, y), std::min(x, y)});
          a = b = chosen.size();
        }
      }
    }
    std::sort(found.begin(), found.end(), [](const CoverPair& p, const CoverPair& q) {
      return std::tie(p.first, p.second) < std::tie(q.first, q.second);
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const CoverPair& p, const CoverPair& q) {
                              return p.first == q.first && p.second == q.second;
                            }),
                found.end());
    return found;
  }

  const std::vector<Candidate>& cands() const { return cands_; }

  std::vector<size_t> best;
  uint64_t best_holes = UINT64_MAX;
  bool stopped = false;
  uint64_t nodes = 0;

 private:
  size_t ways(size_t i) const { return by_need_[i].size() + partners_[i].size(); }

  // Both circles of a pair on one face: the smaller within its inner ring.
  bool pair_serves(size_t j, size_t k, size_t i) const {
    return pairs_ && std::min(cands_[j].holes, cands_[k].holes) <= inner_ &&
           std::lcm(cands_[j].parts[i], cands_[k].parts[i]) == needs_[i].m;
  }

  // What is served once candidate k joins the chosen: what it serves alone,
  // and with pairs what it serves with each chosen circle.
  Bits with(const Bits& covered, size_t k) const {
    Bits next = covered;
    for (size_t w = 0; w < next.size(); ++w) next[w] |= cands_[k].serves[w];
    if (!pairs_) return next;
    for (size_t i = 0; i < n_; ++i) {
      if (bit(next, i) || cands_[k].parts[i] == 1) continue;
      for (const size_t j : chosen_) {
        if (pair_serves(j, k, i)) {
          set_bit(&next, i);
          break;
        }
      }
    }
    return next;
  }

  void choose(size_t k) {
    chosen_.push_back(k);
    in_chosen_[k] = true;
  }
  void unchoose() {
    in_chosen_[chosen_.back()] = false;
    chosen_.pop_back();
  }

  bool seed_pair(Bits* covered, uint64_t* holes) {
    for (size_t i = 0; i < n_; ++i) {
      if (bit(*covered, i)) continue;
      std::pair<size_t, size_t> take{cands_.size(), cands_.size()};
      uint64_t least = UINT64_MAX;
      for (const size_t a : partners_[i]) {
        for (const size_t b : partners_[i]) {
          if (a < b && pair_serves(a, b, i) && cands_[a].holes + cands_[b].holes < least) {
            least = cands_[a].holes + cands_[b].holes;
            take = {a, b};
          }
        }
      }
      if (least == UINT64_MAX) continue;
      *covered = with(*covered, take.first);
      choose(take.first);
      *covered = with(*covered, take.second);
      choose(take.second);
      *holes += least;
      return true;
    }
    return false;
  }

  bool better(uint64_t circles, uint64_t holes) const {
    if (best_holes == UINT64_MAX) return true;
    return circles < best.size() || (circles == best.size() && holes < best_holes);
  }

  void go(const Bits& covered, uint64_t holes) {
    if (stopped) return;
    if (++nodes > limit_) {
      stopped = true;
      return;
    }
    size_t pick = n_;
    for (size_t i = 0; i < n_; ++i) {
      if (!bit(covered, i) && (pick == n_ || ways(i) < ways(pick))) pick = i;
    }
    if (pick == n_) {
      if (better(chosen_.size(), holes)) {
        best = chosen_;
        best_holes = holes;
      }
      return;
    }
    const auto [more, more_holes] = bound(covered);
    if (!better(chosen_.size() + more, holes + more_holes)) return;
    for (const size_t k : by_need_[pick]) descend(covered, holes, k);
    if (pairs_) go_pairs(covered, holes, pick);
  }

  // The pick served by a pair: a new circle with a chosen one, or two new.
  void go_pairs(const Bits& covered, uint64_t holes, size_t pick) {
    const std::vector<size_t>& list = partners_[pick];
    for (const size_t k : list) {
      if (in_chosen_[k]) continue;
      const bool with_chosen = std::any_of(chosen_.begin(), chosen_.end(),
                                           [&](size_t j) { return pair_serves(j, k, pick); });
      if (with_chosen) descend(covered, holes, k);
    }
    for (const size_t a : list) {
      for (const size_t b : list) {
        if (a >= b || in_chosen_[a] || in_chosen_[b] || !pair_serves(a, b, pick)) continue;
        const Bits first = with(covered, a);
        choose(a);
        descend(first, holes + cands_[a].holes, b);
        unchoose();
      }
    }
  }

  void descend(const Bits& covered, uint64_t holes, size_t k) {
    const Bits next = with(covered, k);
    choose(k);
    go(next, holes + cands_[k].holes);
    unchoose();
  }

  const std::vector<Need>& needs_;
  size_t n_;
  std::vector<Candidate> cands_;
  uint64_t limit_;
  bool pairs_;
  uint64_t inner_;
  std::vector<std::vector<size_t>> by_need_;   // the candidates that serve each alone
  std::vector<std::vector<size_t>> partners_;  // with pairs: those that hold a part of it
  std::vector<size_t> chosen_;
  std::vector<bool> in_chosen_;
};

// The needs asked for, each once, each list of more positions ascending.
std::vector<Need> needs_of(const CoverRequest& request) {
  std::vector<Need> needs;
  for (size_t i = 0; i < request.needs.size(); ++i) {
    Need need{request.needs[i],
              i < request.also.size() ? request.also[i] : std::vector<uint64_t>{}};
    std::sort(need.also.begin(), need.also.end());
    need.also.erase(std::unique(need.also.begin(), need.also.end()), need.also.end());
    needs.push_back(std::move(need));
  }
  std::sort(needs.begin(), needs.end());
  needs.erase(std::unique(needs.begin(), needs.end()), needs.end());
  return needs;
}

bool servable(const Need& need, const CoverRequest& request) {
  const uint64_t low = request.circle_min, high = request.circle_max;
  return has_multiple(need.m, low, high) ||
         std::any_of(need.also.begin(), need.also.end(),
                     [&](uint64_t p) { return has_multiple(p, low, high); }) ||
         (request.pairs && pair_servable(need.m, low, high, request.pair_inner_max));
}

}  // namespace

bool circles_cover(const std::vector<uint64_t>& needs, const std::vector<uint64_t>& circles) {
  return std::all_of(needs.begin(), needs.end(), [&](uint64_t m) {
    return std::any_of(circles.begin(), circles.end(), [m](uint64_t c) { return c % m == 0; });
  });
}

CoverResult fewest_circles(const CoverRequest& request) {
  CoverResult result;
  // The needs no circle in range serves are said, and the rest covered.
  std::vector<Need> servable_needs;
  for (Need& need : needs_of(request)) {
    if (servable(need, request)) {
      servable_needs.push_back(std::move(need));
    } else if (result.unserved.empty() || result.unserved.back() != need.m) {
      result.unserved.push_back(need.m);
    }
  }
  result.covered = result.unserved.empty();
  if (servable_needs.empty()) {
    result.proved = result.holes_proved = true;
    return result;
  }
  Search search(servable_needs,
                candidates(servable_needs, request.circle_min, request.circle_max, request.pairs),
                request.node_limit, request.pairs, request.pair_inner_max);
  const Bits none = bits_of(servable_needs.size());
  result.lower_bound = search.bound(none).first;
  search.seed_greedy();
  search.run(none);
  for (const size_t k : search.best) result.circles.push_back(search.cands()[k].holes);
  std::sort(result.circles.rbegin(), result.circles.rend());
  result.pairs = search.pairs_of(search.best);
  result.nodes = search.nodes;
  result.holes_proved = !search.stopped;
  if (result.holes_proved) result.lower_bound = result.circles.size();
  result.proved = result.circles.size() == result.lower_bound;
  return result;
}

}  // namespace workshop
