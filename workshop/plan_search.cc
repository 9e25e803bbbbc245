// The workshop planner's search: see plan_search.h.
#include "workshop/plan_search.h"

#include <algorithm>
#include <tuple>

#include "workshop/plate_drilling.h"
#include "workshop/tolerance_drilling.h"
#include "workshop/work_pool.h"

namespace workshop {

namespace {

constexpr Fraction NO_ERROR{0, 1};
constexpr Fraction WHOLE_TURN{1, 1};
constexpr uint64_t UNBOUNDED = UINT64_MAX;
constexpr Labelling RULES[] = {Labelling::FIRST_LETTER_HOLE, Labelling::FIRST_NUMBER_HOLE};

Fraction smaller(Fraction x, Fraction y) {
  return compare_fractions(x, y) <= 0 ? x : y;
}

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

Fraction two_plate_spacing(const TwoPlates& p) {
  Fraction s = WHOLE_TURN;
  if (p.letter_gap != 0) s = smaller(s, {p.letter_gap, p.letter_holes});
  if (p.number_gap != 0) s = smaller(s, {p.number_gap, p.number_holes});
  return s;
}

PlanOption two_plate_option(const PlateLattice& l, Labelling rule, const DrilledHoles& d,
                            Fraction error) {
  PlanOption o{};
  o.kind = PlanKind::TWO_PLATE;
  o.holes_to_drill = d.letter + d.number;
  o.plates = {l.letter_holes, l.number_holes, rule, d.letter, d.number, d.letter_gap, d.number_gap};
  o.error = error;
  o.spacing = two_plate_spacing(o.plates);
  o.needs = error;
  return o;
}

// The unordered pair of plates, so that a pair and its mirror (the plates
// swapped, the other rule) count as one option.
bool same_plates(const PlanOption& x, const PlanOption& y) {
  if (x.kind != PlanKind::TWO_PLATE || y.kind != PlanKind::TWO_PLATE) return false;
  const uint64_t xa = x.plates.letter_holes, xb = x.plates.number_holes;
  const uint64_t ya = y.plates.letter_holes, yb = y.plates.number_holes;
  return (xa == ya && xb == yb) || (xa == yb && xb == ya);
}

// How many holes of a plate of n holes can be drilled with gaps of at least
// gap: on the whole circle, or within its first span holes.
uint64_t circle_room(uint64_t n, uint64_t gap) {
  return gap == NO_SECOND_HOLE ? 1 : n / gap;
}
uint64_t arc_room(uint64_t span, uint64_t n, uint64_t gap) {
  if (gap == NO_SECOND_HOLE) return 1;
  return std::min((span - 1) / gap + 1, n / gap);
}

uint64_t ceil_div(uint64_t x, uint64_t y) {
  return x / y + (x % y != 0);
}

// A lower bound on the holes the rule drills on these plates, from the
// distinct pairs it must name (|J|*|K| of them at most), the room on each
// plate and the holes each plate is known to need (least); UNBOUNDED when
// the room cannot hold that many pairs or holes.
uint64_t holes_lower_bound(const PlateLattice& l, Labelling rule, uint64_t needed,
                           uint64_t letter_gap, uint64_t number_gap, PlateFloor least = {0, 0}) {
  uint64_t letters, numbers;  // the most holes each plate can take
  if (rule == Labelling::FIRST_LETTER_HOLE) {
    letters = std::min(l.a, arc_room(l.a, l.letter_holes, letter_gap));
    numbers = circle_room(l.number_holes, number_gap);
  } else {
    letters = circle_room(l.letter_holes, letter_gap);
    numbers = std::min(l.b, arc_room(l.b, l.number_holes, number_gap));
  }
  if (least.letters > letters || least.numbers > numbers) return UNBOUNDED;
  // Under its rule a plate's holes are exactly as many as its residues.
  if (rule == Labelling::FIRST_LETTER_HOLE && least.letters != 0) {
    letters = std::min(letters, least.letters);
  } else if (rule == Labelling::FIRST_NUMBER_HOLE && least.numbers != 0) {
    numbers = std::min(numbers, least.numbers);
  }
  if (static_cast<u128>(letters) * numbers < needed) return UNBOUNDED;
  // x + max(least.numbers, ceil(needed/x)) over x in [lo, letters]: x +
  // needed/x is convex, so the least is at the integer square root or next
  // to it, or where ceil(needed/x) falls to least.numbers.
  const uint64_t lo = std::max(ceil_div(needed, numbers), least.letters), hi = letters;
  if (lo > hi) return UNBOUNDED;
  uint64_t best = UNBOUNDED;
  const uint64_t root = integer_root(needed);
  for (uint64_t x :
       {root, root + 1, lo, least.numbers == 0 ? hi : ceil_div(needed, least.numbers)}) {
    const uint64_t at = std::clamp(x, lo, hi);
    best = std::min(best, at + std::max(least.numbers, ceil_div(needed, at)));
  }
  return best;
}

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

// The least L whose largest error is sure to be within the tolerance: every
// error is at most 1/(2L) turn. UNBOUNDED for an exact-only tolerance.
uint64_t sure_multiples(uint64_t ratio, ArcSeconds tolerance) {
  if (tolerance.num == 0) return UNBOUNDED;
  const u128 need = static_cast<u128>(ARCSEC_PER_TURN) * tolerance.den;
  const u128 have = static_cast<u128>(2) * ratio * tolerance.num;
  return static_cast<uint64_t>(std::min<u128>((need + have - 1) / have, UNBOUNDED));
}

// The pairs a pass visits: all, those whose every multiple is used (L <= M,
// the closed form decides them at once), or the others.
enum class Lattices { ALL, FULL, SPARSE };

class Search {
 public:
  Search(const PlanRequest& request, const SearchProgress& progress, unsigned workers = 0)
      : request_(request),
        progress_(progress),
        pool_(workers),
        steps_(crank_steps(request.divisions, request.ratio)),
        positions_(steps_.positions),
        limit_(plate_holes_limit(request.spacing)),
        gaps_(limit_ + 1),
        gcds_((limit_ + 1) * (limit_ + 1)),
        within_scratch_(pool_.workers()) {
    for (uint64_t p = 0; p <= limit_; ++p) gaps_[p] = least_drillable_gap(request.spacing, p);
    // gcd(a, b) = gcd(b mod a, a): row b mod a < a is complete before row a.
    for (uint64_t a = 0; a <= limit_; ++a) {
      for (uint64_t b = 0; b <= limit_; ++b) {
        gcds_[a * (limit_ + 1) + b] =
            static_cast<uint16_t>(a == 0 ? b : gcds_[(b % a) * (limit_ + 1) + a]);
      }
    }
  }

  const CrankSteps& steps() const { return steps_; }
  uint64_t positions() const { return positions_; }
  uint64_t limit() const { return limit_; }
  uint64_t ratio() const { return request_.ratio; }
  WorkPool& pool() { return pool_; }

  // Whether the walks within a tolerance may go on: their steps so far, on
  // every worker, are within WITHIN_STEP_BUDGET.
  bool walks_allowed() const {
    uint64_t steps = 0;
    for (const WithinScratch& w : within_scratch_) steps += w.steps;
    return steps < WITHIN_STEP_BUDGET;
  }

  // The seam to the host's progress: a pass over pairs of plates has visited
  // so many of them; visited 0 starts the next pass.
  void count_pairs(uint64_t visited, uint64_t pairs) {
    if (visited == 0) ++pass_;
    if (progress_) progress_({pass_, visited, pairs});
  }

  // Calls visit(lattice, error) for every ordered pair of plates whose
  // largest error is within the tolerance. The lattice's inverses are left
  // for visit to fill when it needs them.
  //
  // A pair with the letter plate the larger is visited only when a position
  // can lie exactly halfway between two multiples. Otherwise it is the
  // mirror of the pair the other way round: position p and multiple m become
  // -p and -m, pair (j, k) becomes (k, j), and the first letter hole's rule
  // the first number hole's. It drills the same holes, with the same error
  // and spacing, and loses only the last tie, to the smaller letter plate.
  template <typename Visit>
  void for_each_pair(ArcSeconds tolerance, Visit&& visit) {
    for_each_pair(tolerance, Lattices::ALL, visit);
  }
  template <typename Visit>
  void for_each_pair(ArcSeconds tolerance, Lattices which, Visit&& visit) {
    for (uint64_t a = 2; a <= limit_; ++a) {
      count_pairs((a - 2) * (limit_ - 1), (limit_ - 1) * (limit_ - 1));
      for (uint64_t b = 2; b <= limit_; ++b) visit_pair(tolerance, which, a, b, visit);
    }
  }
  // Calls visit(a, b) for the plates of every pair for_each_pair() visits,
  // in its order, for a pass that admits them itself (admit()).
  template <typename Visit>
  void for_each_plates(Visit&& visit) {
    for (uint64_t a = 2; a <= limit_; ++a) {
      count_pairs((a - 2) * (limit_ - 1), (limit_ - 1) * (limit_ - 1));
      for (uint64_t b = 2; b <= limit_; ++b) visit(a, b);
    }
  }
  // The same in for_each_pair_smaller_first()'s order.
  template <typename Visit>
  void for_each_plates_smaller_first(Visit&& visit) {
    for (uint64_t s = 2; s <= limit_; ++s) {
      count_pairs((s - 2) * (s - 2), (limit_ - 1) * (limit_ - 1));
      for (uint64_t a = 2; a <= s; ++a) visit(a, s);
      for (uint64_t b = 2; b < s; ++b) visit(s, b);
    }
  }
  // The same, the smaller plates first: every pair whose larger plate has s
  // holes before any with a larger plate.
  template <typename Visit>
  void for_each_pair_smaller_first(ArcSeconds tolerance, Visit&& visit) {
    for (uint64_t s = 2; s <= limit_; ++s) {
      count_pairs((s - 2) * (s - 2), (limit_ - 1) * (limit_ - 1));
      for (uint64_t a = 2; a <= s; ++a) visit_pair(tolerance, Lattices::ALL, a, s, visit);
      for (uint64_t b = 2; b < s; ++b) visit_pair(tolerance, Lattices::ALL, s, b, visit);
    }
  }
  template <typename Visit>
  void visit_pair(ArcSeconds tolerance, Lattices which, uint64_t a, uint64_t b, Visit&& visit) {
    if (auto p = admit(tolerance, which, a, b)) visit(p->lattice, p->error);
  }

  // The pair of plates of a and b holes as a pass over them takes it, with
  // its lattice and largest error; nothing when the pass leaves it out.
  struct Admitted {
    PlateLattice lattice;
    Fraction error;
  };
  std::optional<Admitted> admit(ArcSeconds tolerance, Lattices which, uint64_t a,
                                uint64_t b) const {
    const uint64_t g = gcds_[a * (limit_ + 1) + b];
    const uint64_t multiples = a / g * b;
    if (which != Lattices::ALL && (multiples <= positions_) != (which == Lattices::FULL)) {
      return std::nullopt;
    }
    const bool exact = multiples % positions_ == 0;
    if (a > b && (exact || !halfway_possible(multiples))) return std::nullopt;
    const Fraction error = largest_error(positions_, multiples);
    // Only a lattice that comes near every position can be within it.
    if (multiples < sure_multiples(request_.ratio, tolerance) && !exact &&
        (tolerance.num == 0 || !within_tolerance(error, request_.ratio, tolerance))) {
      return std::nullopt;
    }
    return Admitted{{a, b, g, a / g, b / g, multiples, 0, 0}, error};
  }

  // The pairs a pass over every pair visits, in for_each_pair()'s order,
  // each as make(lattice, error) gives it; admitted on every worker, a
  // letter plate each.
  template <typename Item, typename Make>
  std::vector<Item> admitted_pairs(ArcSeconds tolerance, Make make) {
    std::vector<std::vector<Item>> rows(limit_ - 1);
    pool_.run(rows.size(), [&](size_t i, unsigned) {
      for (uint64_t b = 2; b <= limit_; ++b) {
        if (auto p = admit(tolerance, Lattices::ALL, i + 2, b)) {
          rows[i].push_back(make(p->lattice, p->error));
        }
      }
    });
    std::vector<Item> all;
    for (const std::vector<Item>& row : rows) all.insert(all.end(), row.begin(), row.end());
    return all;
  }

  // Whether some position p has p*L = M/2 (mod M): with h = gcd(L, M), when
  // M is even and h divides M/2.
  bool halfway_possible(uint64_t multiples) const {
    return positions_ % 2 == 0 && (positions_ / 2) % gcd_u64(multiples, positions_) == 0;
  }

  // The drilling of the rule on these plates within max_holes, with the
  // given least gaps, or empty; the closed forms and the lower bound first,
  // which leave most pairs out before their holes are found.
  std::optional<DrilledHoles> drilling(const PlateLattice& l, Labelling rule, uint64_t letter_gap,
                                       uint64_t number_gap, uint64_t max_holes) const {
    if (l.multiples <= positions_) {
      if (hole_count_full_lattice(l, rule) > max_holes) return std::nullopt;
      return full_lattice_holes(l, rule, letter_gap, number_gap);
    }
    if (l.multiples % positions_ == 0) {
      if (hole_count_exact(l, rule, positions_) > max_holes) return std::nullopt;
    } else {
      const PlateFloor residues = nearest_residues(l, positions_);
      if (l.common == 1 && residues.letters == l.a && residues.numbers == l.b) {
        // Coprime plates: a hole for each residue, every hole of both plates,
        // as when every multiple is used.
        if (l.a + l.b > max_holes) return std::nullopt;
        return full_lattice_holes(l, rule, letter_gap, number_gap);
      }
      const uint64_t least =
          holes_lower_bound(l, rule, std::min(positions_, l.multiples), letter_gap, number_gap,
                            nearest_floor(l, positions_, rule));
      if (least == UNBOUNDED || least > max_holes) return std::nullopt;
    }
    return drill_holes(l, rule, positions_, {letter_gap, number_gap, max_holes});
  }

  // The holes the rule drills on these plates where a closed form gives
  // them, else the lower bound, with the pitch circle's gaps.
  uint64_t holes_floor(const PlateLattice& l, Labelling rule) const {
    if (l.multiples <= positions_) return hole_count_full_lattice(l, rule);
    if (l.multiples % positions_ == 0) return hole_count_exact(l, rule, positions_);
    return holes_lower_bound(l, rule, std::min(positions_, l.multiples), gaps_[l.letter_holes],
                             gaps_[l.number_holes], nearest_floor(l, positions_, rule));
  }

  // The fewest holes the walks find on these plates when any pair within
  // tolerance t (crank turns) may serve, with the given gaps, within
  // max_holes: the best of both labelling rules and both sources
  // (tolerance_drilling.h), each skipped when its lower bound is beyond the
  // limit. A pair of holes serves at most floor(2tM) + 1 positions, so the
  // walk names at least ceil(M / that) distinct pairs.
  // The plan with the fewest holes found on these plates when any pair
  // within tolerance t (crank turns) may serve, with the given gaps, within
  // max_holes, on the given worker. Rule (c), the nearest pairs under either labelling, comes
  // first, by the drilling of exact plans with its closed forms and bounds,
  // as a plan of nearest pairs; then the walks of tolerance_drilling.h from
  // the smallest hole of either plate (rules (a) and (b)) and from the
  // nearest pair, with pairs kept, reused and dropped, each skipped when its
  // lower bound is beyond the limit: a pair of holes serves at most
  // floor(2tM) + 1 positions, so the walk names at least ceil(M / that)
  // distinct pairs. Where the windows are narrower than one multiple
  // (2tL < 1) each position has its nearest multiple alone, and the walks
  // would drill rule (c)'s holes again. The walks of one request take at
  // most WITHIN_STEP_BUDGET steps in all (plan_search.h), as far as the
  // caller sees (walks_allowed()); the pairs of plates after that get rule
  // (c)'s count.
  struct WithinWork {
    bool nearest = true;  // whether to offer the nearest pairs' plans too
    bool walks = true;    // whether the walks may go on (walks_allowed())
    unsigned worker = 0;
  };
  std::optional<PlanOption> within(PlateLattice& l, Fraction t, Fraction error, uint64_t letter_gap,
                                   uint64_t number_gap, uint64_t max_holes, WithinWork work) {
    std::optional<PlanOption> best;
    for (Labelling rule : RULES) {
      if (!work.nearest) break;  // the caller has offered them already
      if (auto d = drilling(l, rule, letter_gap, number_gap, max_holes)) {
        best = two_plate_option(l, rule, *d, error);
        max_holes = d->letter + d->number - 1;
      }
    }
    if (static_cast<u128>(2) * t.num * l.multiples < t.den) return best;
    const u128 served = static_cast<u128>(2) * t.num * positions_ / t.den + 1;
    const auto needed = static_cast<uint64_t>((positions_ + served - 1) / served);
    const std::array<uint64_t, 2> floors = {
        holes_lower_bound(l, Labelling::FIRST_LETTER_HOLE, needed, letter_gap, number_gap),
        holes_lower_bound(l, Labelling::FIRST_NUMBER_HOLE, needed, letter_gap, number_gap)};
    if (std::min(floors[0], floors[1]) > max_holes) return best;
    if (!work.walks) return best;
    WithinScratch& scratch = within_scratch_[work.worker];
    // The residues the windows need of each plate.
    const WithinFloor least = within_floor(l, positions_, t, scratch);
    const uint64_t residues = holes_for_pairs(least.letters, least.numbers, needed);
    if (residues > max_holes) return best;
    const std::array<uint64_t, 2> tighter = {std::max(floors[0], residues),
                                             std::max(floors[1], residues)};
    if (l.a_inverse == 0 && l.b_inverse == 0) {
      l.b_inverse = inverse_mod(l.b, l.a);
      l.a_inverse = inverse_mod(l.a, l.b);
    }
    if (auto w = fewest_within(l, positions_, t,
                               {letter_gap, number_gap, max_holes, least.letters, least.numbers},
                               scratch, tighter)) {
      if (auto o = within_option(l, t, error, *w)) best = o;
    }
    return best;
  }

  // The plan of a walk's holes: its rows' largest error, and the lattice's
  // as the tolerance it needs.
  std::optional<PlanOption> within_option(const PlateLattice& l, Fraction t, Fraction lattice_error,
                                          const FewestWithin& w) const {
    PlanOption o = two_plate_option(l, w.rule, w.drilling.counts, lattice_error);
    o.plates.within = t;
    o.plates.letter_set = w.drilling.letter;
    o.plates.number_set = w.drilling.number;
    // Every position has a pair, as the walk made sure; the rows' choice
    // among them sets the error the plan states.
    const std::optional<Fraction> error =
        WithinRows(l, positions_, t, w.drilling.letter, w.drilling.number).largest_error();
    if (!error) return std::nullopt;
    o.error = *error;
    return o;
  }

  // The same with the pitch circle's own least gaps.
  std::optional<PlanOption> within_drillable(PlateLattice& l, Fraction t, Fraction error,
                                             uint64_t max_holes, WithinWork work) {
    return within(l, t, error, gaps_[l.letter_holes], gaps_[l.number_holes], max_holes, work);
  }

  // The same with the pitch circle's own least gaps.
  std::optional<DrilledHoles> drillable(const PlateLattice& l, Labelling rule,
                                        uint64_t max_holes) const {
    return drilling(l, rule, gaps_[l.letter_holes], gaps_[l.number_holes], max_holes);
  }

  // One plate of M holes, drillable or not.
  PlanOption single_plate() const {
    PlanOption o{};
    o.kind = PlanKind::SINGLE_PLATE;
    o.holes_to_drill = positions_;
    o.indexing = {positions_, steps_.turns_per_step, steps_.step_position};
    o.error = NO_ERROR;
    o.spacing = positions_ == 1 ? WHOLE_TURN : Fraction{1, positions_};
    return o;
  }

  bool single_plate_drillable() const {
    return positions_ == 1 || least_drillable_gap(request_.spacing, positions_) <= 1;
  }

 private:
  const PlanRequest& request_;
  const SearchProgress& progress_;
  WorkPool pool_;
  uint64_t pass_ = 0;
  CrankSteps steps_;
  uint64_t positions_;
  uint64_t limit_;
  std::vector<uint64_t> gaps_;
  std::vector<uint16_t> gcds_;
  std::vector<WithinScratch> within_scratch_;  // one per worker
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
  // pairs (Search::admit()): two numbers each, since most are left out.
  void add(ArcSeconds tolerance, Lattices which, uint64_t a, uint64_t b) {
    tolerance_ = tolerance;
    which_ = which;
    plates_.push_back({static_cast<uint32_t>(a), static_cast<uint32_t>(b)});
    if (plates_.size() == size_) flush();
  }
  void flush() {
    // Most pairs find nothing: each worker keeps only what its pairs found,
    // with their places in the block, and those are taken in that order.
    found_.resize(search_.pool().workers());
    for (auto& f : found_) f.clear();
    const auto weigh = [this](size_t i, unsigned worker, PlateLattice& l, Fraction error) {
      Result r = weigh_(l, error, worker);
      if (found_anything(r)) found_[worker].emplace_back(i, std::move(r));
    };
    if (!plates_.empty()) {
      search_.pool().run(plates_.size(), [&](size_t i, unsigned worker) {
        auto p = search_.admit(tolerance_, which_, plates_[i][0], plates_[i][1]);
        if (p) weigh(i, worker, p->lattice, p->error);
      });
    } else {
      search_.pool().run(pairs_.size(), [&](size_t i, unsigned worker) {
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
          const uint64_t floor = search.holes_floor(l, RULES[r]);
          if (floor == UNBOUNDED) continue;  // the plates have no room for the pairs
          if (settled.shuts_out(floor, error, l.letter_holes + l.number_holes)) continue;
          if (auto d = search.drillable(l, RULES[r], settled.bound())) {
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
  search.for_each_plates([&](uint64_t a, uint64_t b) { blocks.add(tolerance, which, a, b); });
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
  const Fraction t = crank_tolerance(tolerance, search.ratio());
  uint64_t bound = UNBOUNDED;
  bool walks = true;
  auto blocks = pair_blocks<std::optional<PlanOption>>(
      search, PAIR_BLOCK,
      [&](PlateLattice& l, Fraction error, unsigned worker) {
        // The nearest pairs' plans are offered already (search_pairs).
        return search.within_drillable(l, t, error, bound, {false, walks, worker});
      },
      [&](const std::optional<PlanOption>& o) {
        if (o) options.offer(*o);
      },
      [&] {
        bound = options.bound();
        walks = search.walks_allowed();
      });
  search.for_each_plates_smaller_first(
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
  search.count_pairs(0, (search.limit() - 1) * (search.limit() - 1));
  std::vector<Pair> pairs =
      search.admitted_pairs<Pair>({SUGGESTION_MAX_ARCSEC, 1}, [](PlateLattice& l, Fraction error) {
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
    return options != nullptr && within_tolerance(error, search.ratio(), tolerance);
  };
  auto blocks = pair_blocks<RulePlans>(
      search, PAIR_BLOCK_ANY_ORDER,
      [&](PlateLattice& l, Fraction error, unsigned) {
        RulePlans plans;
        const uint64_t bound = settled.bound(error);
        const bool within = option_within(error);
        for (size_t r = 0; r < 2; ++r) {
          const uint64_t floor = search.holes_floor(l, RULES[r]);
          if (floor == UNBOUNDED) continue;
          const bool option =
              within && !settled_options.shuts_out(floor, error, l.letter_holes + l.number_holes);
          if (floor > bound && !option) continue;
          const uint64_t most = option ? std::max(bound, settled_options.bound()) : bound;
          if (auto d = search.drillable(l, RULES[r], most)) {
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
    if (i % SEARCH_PROGRESS_STRIDE == 0) search.count_pairs(i, pairs.size());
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
  PlanOption widest = search.single_plate();
  const Fraction t = crank_tolerance(tolerance, search.ratio());
  search.for_each_pair(tolerance, [&](PlateLattice& l, Fraction error) {
    // Each plate's gaps must be wider than the widest spacing so far.
    const auto gap_over = [&](uint64_t n) {
      const uint64_t d =
          static_cast<uint64_t>(static_cast<u128>(widest.spacing.num) * n / widest.spacing.den) + 1;
      return d > n / 2 ? NO_SECOND_HOLE : d;
    };
    if (tolerance.num != 0) {
      // Within a tolerance, the holes of the walks, as the plan would drill.
      auto o = search.within(l, t, error, gap_over(l.letter_holes), gap_over(l.number_holes),
                             UNBOUNDED, {true, search.walks_allowed(), 0});
      if (o) widest = *o;
      return;
    }
    for (Labelling rule : RULES) {
      auto d =
          search.drilling(l, rule, gap_over(l.letter_holes), gap_over(l.number_holes), UNBOUNDED);
      if (d) widest = two_plate_option(l, rule, *d, error);
    }
  });
  return widest;
}

// The drillable pair with the least error, within the largest tolerance
// the user can give; empty when none.
std::optional<PlanOption> least_error_plan(Search& search) {
  std::optional<PlanOption> best;
  search.for_each_pair({TOLERANCE_MAX_ARCSEC, 1}, [&](PlateLattice& l, Fraction error) {
    if (best && compare_fractions(error, best->error) >= 0) return;
    for (Labelling rule : RULES) {
      if (auto d = search.drillable(l, rule, UNBOUNDED)) {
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
  const Fraction error = largest_error(search.positions(), l.multiples);
  PlanOption none{PlanKind::NONE, 0, {}, {}, NO_ERROR, WHOLE_TURN};
  if (error.num != 0 &&
      (request.tolerance.num == 0 || !within_tolerance(error, request.ratio, request.tolerance))) {
    return none;
  }
  if (request.tolerance.num == 0) {
    std::optional<PlanOption> best;
    for (Labelling rule : RULES) {
      if (auto d = search.drillable(l, rule, UNBOUNDED)) {
        const PlanOption o = two_plate_option(l, rule, *d, error);
        if (!best || better_option(o, *best)) best = o;
      }
    }
    return best ? *best : none;
  }
  const Fraction t = crank_tolerance(request.tolerance, request.ratio);
  if (auto o = search.within_drillable(l, t, error, UNBOUNDED, {true, true, 0})) return *o;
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
  plan.steps = search.steps();
  plan.plate_limit = search.limit();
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
  if (search.single_plate_drillable()) options.offer(search.single_plate());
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
