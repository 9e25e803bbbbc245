// The pairs of plates the workshop planner's search visits (plan_search.h):
// the part its exact search (exact_pairs.h) and its search within a
// tolerance (within_pairs.h) share. The plates of 2 to P holes, the order
// each pass visits them in, which pairs a pass admits with their lattice
// and largest error, each plate's least drillable gap on the pitch circle,
// the workers that weigh the pairs and the seam to the host's progress.
//
// For the search's own files only: nothing here is the planner's interface.
#ifndef WORKSHOP_PLATE_PAIRS_H_
#define WORKSHOP_PLATE_PAIRS_H_

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "workshop/crank_steps.h"
#include "workshop/plan_search.h"
#include "workshop/plate_drilling.h"
#include "workshop/plate_lattice.h"
#include "workshop/search_progress.h"
#include "workshop/work_pool.h"

namespace workshop {

constexpr uint64_t UNBOUNDED = UINT64_MAX;
constexpr Labelling RULES[] = {Labelling::FIRST_LETTER_HOLE, Labelling::FIRST_NUMBER_HOLE};

// The plan of the rule's drilled holes on these plates, with this error.
PlanOption two_plate_option(const PlateLattice& l, Labelling rule, const DrilledHoles& d,
                            Fraction error);

// A lower bound on the holes the rule drills on these plates, from the
// distinct pairs it must name (|J|*|K| of them at most), the room on each
// plate and the holes each plate is known to need (least); UNBOUNDED when
// the room cannot hold that many pairs or holes.
uint64_t holes_lower_bound(const PlateLattice& l, Labelling rule, uint64_t needed,
                           uint64_t letter_gap, uint64_t number_gap, PlateFloor least = {0, 0});

// The least L whose largest error is sure to be within the tolerance: every
// error is at most 1/(2L) turn. UNBOUNDED for an exact-only tolerance.
uint64_t sure_multiples(uint64_t ratio, ArcSeconds tolerance);

// The pairs a pass visits: all, those whose every multiple is used (L <= M,
// the closed form decides them at once), or the others.
enum class Lattices { ALL, FULL, SPARSE };

class PlatePairs {
 public:
  PlatePairs(const PlanRequest& request, const SearchProgress& progress, unsigned workers = 0);

  const CrankSteps& steps() const { return steps_; }
  uint64_t positions() const { return positions_; }
  uint64_t limit() const { return limit_; }
  uint64_t ratio() const { return request_.ratio; }
  WorkPool& pool() { return pool_; }
  // The least gap, in holes, between two holes drilled on a plate of n
  // holes (2 <= n <= limit()) on the pitch circle.
  uint64_t gap(uint64_t n) const { return gaps_[n]; }
  // gcd(n, M), from the table for n up to limit().
  uint64_t position_gcd(uint64_t n) const {
    return n <= limit_ ? position_gcds_[n] : gcd_u64(n, positions_);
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
    // h = gcd(L, M) = lcm(gcd(A, M), gcd(B, M)), from the tables: no
    // division of 64-bit numbers for most pairs, which a pass leaves out.
    const uint64_t ga = position_gcds_[a], gb = position_gcds_[b];
    const uint64_t h = ga / gcds_[ga * (limit_ + 1) + gb] * gb;
    const bool exact = h == positions_;  // M divides L
    if (tolerance.num == 0 && !exact) return std::nullopt;
    if (a > b && (exact || !halfway_possible(h))) return std::nullopt;
    // largest_error(M, L), with h known.
    const Fraction error{h * (positions_ / (2 * h)), positions_ * multiples};
    // Only a lattice that comes near every position can be within it.
    if (!exact && multiples < sure(tolerance) &&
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
  bool halfway_possible(uint64_t h) const {
    return positions_ % 2 == 0 && (positions_ / 2) % h == 0;
  }

  // One plate of M holes, drillable or not.
  PlanOption single_plate() const {
    PlanOption o{};
    o.kind = PlanKind::SINGLE_PLATE;
    o.holes_to_drill = positions_;
    o.indexing = {positions_, steps_.turns_per_step, steps_.step_position};
    o.error = Fraction{0, 1};
    o.spacing = positions_ == 1 ? Fraction{1, 1} : Fraction{1, positions_};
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
  // sure_multiples() of the tolerances the passes take, worked out once.
  uint64_t sure(ArcSeconds tolerance) const {
    for (const auto& [t, multiples] : sure_) {
      if (t.num == tolerance.num && t.den == tolerance.den) return multiples;
    }
    return sure_multiples(request_.ratio, tolerance);
  }

  std::vector<uint64_t> gaps_;
  std::vector<uint16_t> gcds_;
  std::vector<uint16_t> position_gcds_;  // gcd(n, M) for n up to the limit
  std::array<std::pair<ArcSeconds, uint64_t>, 3> sure_;
};

}  // namespace workshop

#endif  // WORKSHOP_PLATE_PAIRS_H_
