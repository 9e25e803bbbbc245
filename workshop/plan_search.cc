// The workshop planner's search: see plan_search.h.
#include "workshop/plan_search.h"

#include <algorithm>
#include <tuple>

#include "workshop/exact_pairs.h"
#include "workshop/plate_pairs.h"
#include "workshop/tolerance_drilling.h"
#include "workshop/within_pairs.h"
#include "workshop/work_pool.h"

namespace workshop {

namespace {

constexpr Fraction NO_ERROR{0, 1};
constexpr Fraction WHOLE_TURN{1, 1};

uint64_t plate_holes_of(const PlanOption& o) {
  switch (o.kind) {
    case PlanKind::TWO_PLATE:
      return o.plates.letter_holes + o.plates.number_holes;
    case PlanKind::SINGLE_PLATE:
      return o.indexing.circle;
    default:
      return 0;
  }
}

// The unordered pair of plates, so that a pair and its mirror (the plates
// swapped, the other rule) count as one option.
bool same_plates(const PlanOption& x, const PlanOption& y) {
  if (x.kind != PlanKind::TWO_PLATE || y.kind != PlanKind::TWO_PLATE) return false;
  const uint64_t xa = x.plates.letter_holes, xb = x.plates.number_holes;
  const uint64_t ya = y.plates.letter_holes, yb = y.plates.number_holes;
  return (xa == ya && xb == yb) || (xa == yb && xb == ya);
}

// The search's parts on one request: the pairs of plates and the order
// the passes visit them in, the exact search on a pair, and the search
// within a tolerance on a pair.
struct Search {
  Search(const PlanRequest& request, const SearchProgress& progress, unsigned workers = 0)
      : pairs(request, progress, workers), exact(pairs), within(pairs, exact) {}
  PlatePairs pairs;
  ExactPairs exact;
  WithinPairs within;
};

// The pairs of a pass, weighed PAIR_BLOCK at a time on the pool's workers
// (work_pool.h): weigh(lattice, error, worker) for each pair of a block at
// once, reading only what settle() left; then take(result) for each, in the
// pairs' order, and settle() again before the next block.
// Whether a pair's result holds a plan.
bool found_anything(const std::optional<PlanOption>& o) {
  return o.has_value();
}
bool found_anything(const std::array<std::optional<PlanOption>, 2>& plans) {
  return plans[0].has_value() || plans[1].has_value();
}

template <typename Result, typename Weigh, typename Take, typename Settle>
class PairBlocks {
 public:
  PairBlocks(Search& search, size_t largest, Weigh weigh, Take take, Settle settle)
      : search_(search), largest_(largest), weigh_(weigh), take_(take), settle_(settle) {
    settle_();
  }
  // A pair the pass has taken already.
  void add(const PlateLattice& l, Fraction error) {
    pairs_.push_back({l, error});
    if (pairs_.size() == size_) flush();
  }
  // Plates of a and b holes, for the workers to admit as the pass takes
  // pairs (PlatePairs::admit()): two numbers each, since most are left out.
  void add(ArcSeconds tolerance, Lattices which, uint64_t a, uint64_t b) {
    tolerance_ = tolerance;
    which_ = which;
    plates_.push_back({static_cast<uint32_t>(a), static_cast<uint32_t>(b)});
    if (plates_.size() == size_) flush();
  }
  void flush() {
    // Most pairs find nothing: each worker keeps only what its pairs found,
    // with their places in the block, and those are taken in that order.
    found_.resize(search_.pairs.pool().workers());
    for (auto& f : found_) f.clear();
    const auto weigh = [this](size_t i, unsigned worker, PlateLattice& l, Fraction error) {
      Result r = weigh_(l, error, worker);
      if (found_anything(r)) found_[worker].emplace_back(i, std::move(r));
    };
    if (!plates_.empty()) {
      search_.pairs.pool().run(plates_.size(), [&](size_t i, unsigned worker) {
        auto p = search_.pairs.admit(tolerance_, which_, plates_[i][0], plates_[i][1]);
        if (p) weigh(i, worker, p->lattice, p->error);
      });
    } else {
      search_.pairs.pool().run(pairs_.size(), [&](size_t i, unsigned worker) {
        weigh(i, worker, pairs_[i].lattice, pairs_[i].error);
      });
    }
    taken_.clear();
    for (auto& f : found_) {
      for (auto& item : f) taken_.push_back(&item);
    }
    std::sort(taken_.begin(), taken_.end(),
              [](const Found* x, const Found* y) { return x->first < y->first; });
    for (const Found* item : taken_) take_(item->second);
    pairs_.clear();
    plates_.clear();
    settle_();
    size_ = std::min(2 * size_, largest_);
  }

 private:
  struct Pair {
    PlateLattice lattice;
    Fraction error;
  };
  Search& search_;
  size_t largest_;
  Weigh weigh_;
  Take take_;
  Settle settle_;
  // The first blocks are the smaller: the bounds fall the fastest at first.
  size_t size_ = PAIR_BLOCK_FIRST;
  std::vector<Pair> pairs_;                      // taken already, or
  std::vector<std::array<uint32_t, 2>> plates_;  // to admit, in
  ArcSeconds tolerance_{};                       // the pass's tolerance,
  Lattices which_ = Lattices::ALL;               // and its lattices
  using Found = std::pair<size_t, Result>;
  std::vector<std::vector<Found>> found_;  // a list for each worker
  std::vector<const Found*> taken_;
};

template <typename Result, typename Weigh, typename Take, typename Settle>
PairBlocks<Result, Weigh, Take, Settle> pair_blocks(Search& search, size_t largest, Weigh weigh,
                                                    Take take, Settle settle) {
  return {search, largest, weigh, take, settle};
}

// Both labelling rules' plans of one pair of plates, or either.
using RulePlans = std::array<std::optional<PlanOption>, 2>;

// The best few options, one per pair of plates, best first.
class OptionList {
 public:
  void offer(const PlanOption& o) {
    for (auto it = options_.begin(); it != options_.end(); ++it) {
      if (!same_plates(*it, o)) continue;
      if (!better_option(o, *it)) return;
      options_.erase(it);
      break;
    }
    options_.insert(std::upper_bound(options_.begin(), options_.end(), o, better_option), o);
    if (options_.size() > PLAN_OPTIONS) options_.resize(PLAN_OPTIONS);
  }
  // The most holes an option may need and still make the list.
  uint64_t bound() const {
    return options_.size() < PLAN_OPTIONS ? UNBOUNDED : options_.back().holes_to_drill;
  }
  // Whether a pair of plates that needs at least holes, with this error,
  // cannot make the list: more holes than the last option, or as many and
  // neither a smaller error nor fewer holes in the plates.
  bool shuts_out(uint64_t holes, Fraction error, uint64_t plate_holes) const {
    if (options_.size() < PLAN_OPTIONS) return false;
    if (holes > bound()) return true;
    if (holes < bound()) return false;
    const PlanOption& last = options_.back();
    return compare_fractions(last.error, error) <= 0 && plate_holes_of(last) < plate_holes;
  }
  bool has_exact() const { return std::any_of(options_.begin(), options_.end(), option_is_exact); }
  const std::vector<PlanOption>& options() const { return options_; }

 private:
  std::vector<PlanOption> options_;
};

// The drillable pairs with the least tolerance for their holes, least
// first: each needs more holes than the next. A pair's tolerance is the one
// it needs (PlanOption::needs), which for a plan of the nearest pairs is its
// error.
class ErrorFrontier {
 public:
  // The most holes a pair of this error may need and still join: fewer
  // than the last point at most as far off, or as many at the same error
  // (the ties may favour it). 0 when it cannot join at all.
  uint64_t bound(Fraction error) const {
    // That point by bisection: the points are ordered by error.
    const auto after = std::upper_bound(
        points_.begin(), points_.end(), error,
        [](Fraction e, const PlanOption& p) { return compare_fractions(e, p.needs) < 0; });
    if (after == points_.begin()) return UNBOUNDED;
    const PlanOption& last = *std::prev(after);
    return compare_fractions(last.needs, error) == 0 ? last.holes_to_drill
                                                     : last.holes_to_drill - 1;
  }
  void offer(const PlanOption& o) {
    for (const PlanOption& p : points_) {
      if (compare_fractions(p.needs, o.needs) <= 0 && p.holes_to_drill <= o.holes_to_drill &&
          !better_option(o, p)) {
        return;
      }
    }
    std::erase_if(points_, [&](const PlanOption& p) {
      return compare_fractions(o.needs, p.needs) <= 0 && o.holes_to_drill <= p.holes_to_drill;
    });
    points_.insert(std::upper_bound(points_.begin(), points_.end(), o,
                                    [](const PlanOption& x, const PlanOption& y) {
                                      return compare_fractions(x.needs, y.needs) < 0;
                                    }),
                   o);
  }
  const std::vector<PlanOption>& points() const { return points_; }

 private:
  std::vector<PlanOption> points_;
};

// One pass over the pairs within the tolerance, feeding the options.
// A pair is held to the options as its block found them: the list that
// comes out is the same as when each pair meets the ones before it, since a
// pair left out then could not have made the list.
void search_pairs(Search& search, ArcSeconds tolerance, Lattices which, OptionList& options) {
  OptionList settled;
  auto blocks = pair_blocks<RulePlans>(
      search, PAIR_BLOCK_ANY_ORDER,
      [&](PlateLattice& l, Fraction error, unsigned) {
        RulePlans plans;
        for (size_t r = 0; r < 2; ++r) {
          const uint64_t floor = search.exact.holes_floor(l, RULES[r]);
          if (floor == UNBOUNDED) continue;  // the plates have no room for the pairs
          if (settled.shuts_out(floor, error, l.letter_holes + l.number_holes)) continue;
          if (auto d = search.exact.drillable(l, RULES[r], settled.bound())) {
            plans[r] = two_plate_option(l, RULES[r], *d, error);
          }
        }
        return plans;
      },
      [&](const RulePlans& plans) {
        for (const auto& o : plans) {
          if (o) options.offer(*o);
        }
      },
      [&] { settled = options; });
  search.pairs.for_each_plates([&](uint64_t a, uint64_t b) { blocks.add(tolerance, which, a, b); });
  blocks.flush();
}

// The pass within a tolerance: every pair of plates within it, with the
// fewest holes its walks find when any pair of holes in line within the
// tolerance may serve.
//
// A pair's walks are held to the fewest holes as its block found them, and
// take what they find then; so the plan depends on the block's size, which
// is fixed, but not on the workers.
void search_within(Search& search, ArcSeconds tolerance, OptionList& options) {
  const Fraction t = crank_tolerance(tolerance, search.pairs.ratio());
  uint64_t bound = UNBOUNDED;
  bool walks = true;
  auto blocks = pair_blocks<std::optional<PlanOption>>(
      search, PAIR_BLOCK,
      [&](PlateLattice& l, Fraction error, unsigned worker) {
        // The nearest pairs' plans are offered already (search_pairs).
        return search.within.within_drillable(l, t, error, bound, {false, walks, worker});
      },
      [&](const std::optional<PlanOption>& o) {
        if (o) options.offer(*o);
      },
      [&] {
        bound = options.bound();
        walks = search.within.walks_allowed();
      });
  search.pairs.for_each_plates_smaller_first(
      [&](uint64_t a, uint64_t b) { blocks.add(tolerance, Lattices::ALL, a, b); });
  blocks.flush();
}

// The frontier of the pairs within SUGGESTION_MAX_ARCSEC, each with the
// holes it needs within the least tolerance it can serve, its lattice's
// largest error. They are visited by increasing tolerance, so that each is
// held to the fewest holes found so far, which only falls; the frontier
// itself does not depend on the order.
//
// A plan within a tolerance of at most SUGGESTION_MAX_ARCSEC takes the same
// pairs' nearest-pair plans from the same pass: the options, when given, are
// offered those of the pairs within the tolerance (as search_pairs() would).
ErrorFrontier error_frontier(Search& search, ArcSeconds tolerance = EXACT_ONLY,
                             OptionList* options = nullptr) {
  struct Pair {
    uint64_t letter_holes, number_holes;
    Fraction error;
    double key;
  };
  search.pairs.count_pairs(0, (search.pairs.limit() - 1) * (search.pairs.limit() - 1));
  std::vector<Pair> pairs = search.pairs.admitted_pairs<Pair>(
      {SUGGESTION_MAX_ARCSEC, 1}, [](PlateLattice& l, Fraction error) {
        return Pair{l.letter_holes, l.number_holes, error,
                    static_cast<double>(error.num) / static_cast<double>(error.den)};
      });
  // The order only sets how soon the bounds tighten, so a double's
  // approximation of the error serves as the key.
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
    return x.key != y.key ? x.key < y.key
                          : std::tie(x.letter_holes, x.number_holes) <
                                std::tie(y.letter_holes, y.number_holes);
  });
  // Each block of pairs is held to the frontier as the block found it, which
  // leaves the frontier as it is: a pair kept out then is no point of it.
  ErrorFrontier frontier, settled;
  OptionList settled_options;
  const auto option_within = [&](Fraction error) {
    return options != nullptr && within_tolerance(error, search.pairs.ratio(), tolerance);
  };
  auto blocks = pair_blocks<RulePlans>(
      search, PAIR_BLOCK_ANY_ORDER,
      [&](PlateLattice& l, Fraction error, unsigned) {
        RulePlans plans;
        const uint64_t bound = settled.bound(error);
        const bool within = option_within(error);
        for (size_t r = 0; r < 2; ++r) {
          const uint64_t floor = search.exact.holes_floor(l, RULES[r]);
          if (floor == UNBOUNDED) continue;
          const bool option =
              within && !settled_options.shuts_out(floor, error, l.letter_holes + l.number_holes);
          if (floor > bound && !option) continue;
          const uint64_t most = option ? std::max(bound, settled_options.bound()) : bound;
          if (auto d = search.exact.drillable(l, RULES[r], most)) {
            plans[r] = two_plate_option(l, RULES[r], *d, error);
          }
        }
        return plans;
      },
      [&](const RulePlans& plans) {
        for (const auto& o : plans) {
          if (!o) continue;
          if (o->holes_to_drill <= frontier.bound(o->error)) frontier.offer(*o);
          if (option_within(o->error)) options->offer(*o);
        }
      },
      [&] {
        settled = frontier;
        if (options != nullptr) settled_options = *options;
      });
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i % SEARCH_PROGRESS_STRIDE == 0) search.pairs.count_pairs(i, pairs.size());
    blocks.add(plate_lattice(pairs[i].letter_holes, pairs[i].number_holes), pairs[i].error);
  }
  blocks.flush();
  return frontier;
}

// At most PLAN_SUGGESTIONS points of the frontier, spread evenly over it,
// the least error and the fewest holes always among them.
std::vector<PlanOption> spread(const std::vector<PlanOption>& frontier) {
  if (frontier.size() <= PLAN_SUGGESTIONS) return frontier;
  std::vector<PlanOption> picked;
  const size_t last = frontier.size() - 1;
  for (size_t i = 0; i < PLAN_SUGGESTIONS; ++i) {
    picked.push_back(frontier[i * last / (PLAN_SUGGESTIONS - 1)]);
  }
  return picked;
}

// The plan within the tolerance, drillable or not, whose nearest drilled
// holes are farthest apart.
PlanOption widest_plan(Search& search, ArcSeconds tolerance) {
  PlanOption widest = search.pairs.single_plate();
  const Fraction t = crank_tolerance(tolerance, search.pairs.ratio());
  search.pairs.for_each_pair(tolerance, [&](PlateLattice& l, Fraction error) {
    // Each plate's gaps must be wider than the widest spacing so far.
    const auto gap_over = [&](uint64_t n) {
      const uint64_t d =
          static_cast<uint64_t>(static_cast<u128>(widest.spacing.num) * n / widest.spacing.den) + 1;
      return d > n / 2 ? NO_SECOND_HOLE : d;
    };
    if (tolerance.num != 0) {
      // Within a tolerance, the holes of the walks, as the plan would drill.
      auto o = search.within.within(l, t, error, gap_over(l.letter_holes), gap_over(l.number_holes),
                                    UNBOUNDED, {true, search.within.walks_allowed(), 0});
      if (o) widest = *o;
      return;
    }
    for (Labelling rule : RULES) {
      auto d = search.exact.drilling(l, rule, gap_over(l.letter_holes), gap_over(l.number_holes),
                                     UNBOUNDED);
      if (d) widest = two_plate_option(l, rule, *d, error);
    }
  });
  return widest;
}

// The drillable pair with the least error, within the largest tolerance
// the user can give; empty when none.
std::optional<PlanOption> least_error_plan(Search& search) {
  std::optional<PlanOption> best;
  search.pairs.for_each_pair({TOLERANCE_MAX_ARCSEC, 1}, [&](PlateLattice& l, Fraction error) {
    if (best && compare_fractions(error, best->error) >= 0) return;
    for (Labelling rule : RULES) {
      if (auto d = search.exact.drillable(l, rule, UNBOUNDED)) {
        best = two_plate_option(l, rule, *d, error);
        return;
      }
    }
  });
  return best;
}

}  // namespace

PlanOption two_plate_plan(const PlanRequest& request, uint64_t letter_holes,
                          uint64_t number_holes) {
  const SearchProgress silent;
  Search search(request, silent);
  PlateLattice l = plate_lattice(letter_holes, number_holes);
  const Fraction error = largest_error(search.pairs.positions(), l.multiples);
  PlanOption none{PlanKind::NONE, 0, {}, {}, NO_ERROR, WHOLE_TURN};
  if (error.num != 0 &&
      (request.tolerance.num == 0 || !within_tolerance(error, request.ratio, request.tolerance))) {
    return none;
  }
  if (request.tolerance.num == 0) {
    std::optional<PlanOption> best;
    for (Labelling rule : RULES) {
      if (auto d = search.exact.drillable(l, rule, UNBOUNDED)) {
        const PlanOption o = two_plate_option(l, rule, *d, error);
        if (!best || better_option(o, *best)) best = o;
      }
    }
    return best ? *best : none;
  }
  const Fraction t = crank_tolerance(request.tolerance, request.ratio);
  if (auto o = search.within.within_drillable(l, t, error, UNBOUNDED, {true, true, 0})) return *o;
  return none;
}

uint64_t plate_holes_limit(const DrillSpacing& spacing) {
  const uint64_t capacity = circle_capacity(spacing);
  if (capacity >= PLATE_HOLES_MAX / 2) return PLATE_HOLES_MAX;
  return std::max(PLATE_HOLES_MIN, 2 * capacity);
}

bool option_is_exact(const PlanOption& option) {
  return option.error.num == 0;
}

bool better_option(const PlanOption& x, const PlanOption& y) {
  if (x.holes_to_drill != y.holes_to_drill) return x.holes_to_drill < y.holes_to_drill;
  if (const int c = compare_fractions(x.error, y.error); c != 0) return c < 0;
  if (plate_holes_of(x) != plate_holes_of(y)) return plate_holes_of(x) < plate_holes_of(y);
  if (const int c = compare_fractions(x.spacing, y.spacing); c != 0) return c > 0;
  if (x.kind != y.kind) return x.kind < y.kind;
  if (x.plates.letter_holes != y.plates.letter_holes) {
    return x.plates.letter_holes < y.plates.letter_holes;
  }
  if (x.plates.number_holes != y.plates.number_holes) {
    return x.plates.number_holes < y.plates.number_holes;
  }
  return x.plates.rule < y.plates.rule;
}

WorkshopPlan make_workshop_plan(const PlanRequest& request, const SearchProgress& progress,
                                unsigned workers) {
  Search search(request, progress, workers);
  WorkshopPlan plan{};
  plan.steps = search.pairs.steps();
  plan.plate_limit = search.pairs.limit();
  OptionList options;
  if (auto indexing = simple_indexing(plan.steps, request.circles)) {
    options.offer({PlanKind::STANDARD_CIRCLE, 0, *indexing, {}, NO_ERROR, WHOLE_TURN});
    // Whole crank turns need no circle: no plate is drilled for them.
    if (whole_turns_only(*indexing)) {
      plan.options = options.options();
      plan.chosen = plan.options.front();
      return plan;
    }
  }
  if (search.pairs.single_plate_drillable()) options.offer(search.pairs.single_plate());
  // The exact pairs first: few, and they settle whether suggestions are due.
  search_pairs(search, EXACT_ONLY, Lattices::ALL, options);
  const bool exact_found = options.has_exact();
  ErrorFrontier frontier;
  // Within a tolerance the nearest pairs of every pair of plates within it
  // are offered first, with their closed forms, which settle a bound on the
  // holes at once; then the walks, held to it, any pair of holes in line
  // within the tolerance serving.
  const bool within = request.tolerance.num != 0;
  const bool folded = within && !exact_found &&
                      compare_fractions({request.tolerance.num, request.tolerance.den},
                                        {SUGGESTION_MAX_ARCSEC, 1}) <= 0;
  if (!exact_found)
    frontier = error_frontier(search, request.tolerance, folded ? &options : nullptr);
  if (within) {
    if (!folded) {
      for (Lattices which : {Lattices::FULL, Lattices::SPARSE}) {
        search_pairs(search, request.tolerance, which, options);
      }
    }
    search_within(search, request.tolerance, options);
  }
  plan.options = options.options();
  plan.chosen = plan.options.empty() ? PlanOption{PlanKind::NONE, 0, {}, {}, NO_ERROR, WHOLE_TURN}
                                     : plan.options.front();
  if (!exact_found) plan.suggestions = spread(frontier.points());
  if (plan.chosen.kind == PlanKind::NONE) {
    FitHint hint{};
    hint.widest = widest_plan(search, request.tolerance);
    // The frontier holds the least error when it is within the suggestions'
    // range; beyond it, the pass for the least error alone.
    std::optional<PlanOption> finest;
    if (!frontier.points().empty()) {
      finest = frontier.points().front();
    } else {
      finest = least_error_plan(search);
    }
    if (finest) hint.tolerance_centiarcsec = work_error_centiarcsec(finest->needs, request.ratio);
    plan.hint = hint;
  }
  return plan;
}

}  // namespace workshop
