// The fewest new circles: see circle_cover.h.
#include "workshop/circle_cover.h"

#include <algorithm>
#include <numeric>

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

struct Candidate {
  uint64_t holes;
  Bits serves;  // the needs it serves
};

// The circles worth trying: each serves something, and none serves only
// what another no larger serves as well.
std::vector<Candidate> candidates(const std::vector<uint64_t>& needs, uint64_t low, uint64_t high) {
  std::vector<Candidate> all;
  for (uint64_t c = std::max<uint64_t>(low, 1); c <= high; ++c) {
    Candidate k{c, bits_of(needs.size())};
    bool any = false;
    for (size_t i = 0; i < needs.size(); ++i) {
      if (c % needs[i] == 0) {
        set_bit(&k.serves, i);
        any = true;
      }
    }
    if (any) all.push_back(std::move(k));
  }
  std::vector<bool> dominated(all.size(), false);
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = 0; j < i && !dominated[i]; ++j) {
      // A smaller circle (all ascends) that serves as much: the fewest
      // circles are found with it, in fewer holes.
      dominated[i] = j < i && subset(all[i].serves, all[j].serves);
    }
  }
  std::vector<Candidate> kept;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!dominated[i]) kept.push_back(std::move(all[i]));
  }
  return kept;
}

class Search {
 public:
  Search(const std::vector<uint64_t>& needs, std::vector<Candidate> cands, uint64_t limit)
      : n_(needs.size()), cands_(std::move(cands)), limit_(limit), by_need_(n_) {
    for (size_t k = 0; k < cands_.size(); ++k) {
      for (size_t i = 0; i < n_; ++i) {
        if (bit(cands_[k].serves, i)) by_need_[i].push_back(k);
      }
    }
    // Those that serve most first, then the fewest holes: good covers early.
    for (std::vector<size_t>& list : by_need_) {
      std::sort(list.begin(), list.end(), [&](size_t a, size_t b) {
        const int ca = count(cands_[a].serves), cb = count(cands_[b].serves);
        return ca != cb ? ca > cb : cands_[a].holes < cands_[b].holes;
      });
    }
  }

  // The elements no two of which one circle serves, picked fewest-served
  // first: each needs a circle of its own. Also the least holes they need.
  std::pair<uint64_t, uint64_t> bound(const Bits& covered) const {
    std::vector<size_t> open;
    for (size_t i = 0; i < n_; ++i) {
      if (!bit(covered, i)) open.push_back(i);
    }
    std::sort(open.begin(), open.end(),
              [&](size_t a, size_t b) { return by_need_[a].size() < by_need_[b].size(); });
    std::vector<bool> used(cands_.size(), false);
    uint64_t count_needed = 0, holes = 0;
    for (const size_t i : open) {
      bool free = true;
      for (const size_t k : by_need_[i]) free = free && !used[k];
      if (!free) continue;
      uint64_t least = UINT64_MAX;
      for (const size_t k : by_need_[i]) {
        used[k] = true;
        least = std::min(least, cands_[k].holes);
      }
      ++count_needed;
      holes += least;
    }
    return {count_needed, holes};
  }

  // A cover to start from, so that a search stopped short still has one:
  // each time the circle that serves most of what is left, the smaller of
  // two that serve as many.
  void seed_greedy() {
    Bits covered = bits_of(n_);
    std::vector<size_t> picked;
    uint64_t holes = 0;
    while (true) {
      size_t take = cands_.size();
      int most = 0;
      for (size_t k = 0; k < cands_.size(); ++k) {
        Bits fresh = cands_[k].serves;
        for (size_t w = 0; w < fresh.size(); ++w) fresh[w] &= ~covered[w];
        const int c = count(fresh);
        if (c > most) {
          most = c;
          take = k;
        }
      }
      if (take == cands_.size()) break;
      for (size_t w = 0; w < covered.size(); ++w) covered[w] |= cands_[take].serves[w];
      picked.push_back(take);
      holes += cands_[take].holes;
    }
    best = picked;
    best_holes = holes;
  }

  void run(Bits covered) {
    chosen_.clear();
    go(covered, 0);
  }

  std::vector<size_t> best;
  uint64_t best_holes = UINT64_MAX;
  bool stopped = false;
  uint64_t nodes = 0;

 private:
  static int count(const Bits& b) {
    int c = 0;
    for (const uint64_t w : b) c += __builtin_popcountll(w);
    return c;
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
      if (!bit(covered, i) && (pick == n_ || by_need_[i].size() < by_need_[pick].size())) pick = i;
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
    for (const size_t k : by_need_[pick]) {
      Bits next = covered;
      for (size_t w = 0; w < next.size(); ++w) next[w] |= cands_[k].serves[w];
      chosen_.push_back(k);
      go(next, holes + cands_[k].holes);
      chosen_.pop_back();
    }
  }

  size_t n_;
  std::vector<Candidate> cands_;
  uint64_t limit_;
  std::vector<std::vector<size_t>> by_need_;
  std::vector<size_t> chosen_;

 public:
  const std::vector<Candidate>& cands() const { return cands_; }
};

}  // namespace

bool circles_cover(const std::vector<uint64_t>& needs, const std::vector<uint64_t>& circles) {
  return std::all_of(needs.begin(), needs.end(), [&](uint64_t m) {
    return std::any_of(circles.begin(), circles.end(), [m](uint64_t c) { return c % m == 0; });
  });
}

CoverResult fewest_circles(const CoverRequest& request) {
  std::vector<uint64_t> needs = request.needs;
  std::sort(needs.begin(), needs.end());
  needs.erase(std::unique(needs.begin(), needs.end()), needs.end());
  CoverResult result;
  // The needs no circle in range serves are said, and the rest covered.
  std::vector<uint64_t> servable;
  for (const uint64_t m : needs) {
    const uint64_t first = (std::max<uint64_t>(request.circle_min, 1) + m - 1) / m * m;
    (first <= request.circle_max ? servable : result.unserved).push_back(m);
  }
  result.covered = result.unserved.empty();
  if (servable.empty()) {
    result.proved = result.holes_proved = true;
    return result;
  }
  Search search(servable, candidates(servable, request.circle_min, request.circle_max),
                request.node_limit);
  const Bits none = bits_of(servable.size());
  result.lower_bound = search.bound(none).first;
  search.seed_greedy();
  search.run(none);
  for (const size_t k : search.best) result.circles.push_back(search.cands()[k].holes);
  std::sort(result.circles.rbegin(), result.circles.rend());
  result.nodes = search.nodes;
  result.holes_proved = !search.stopped;
  if (result.holes_proved) result.lower_bound = result.circles.size();
  result.proved = result.circles.size() == result.lower_bound;
  return result;
}

}  // namespace workshop
