// The fewest new hole circles that serve every N asked for by simple
// indexing, then the fewest holes among those: a set cover. A circle of C
// holes serves N on a head of ratio R when the crank's positions of N,
// M = N / gcd(N, R), divide C (index_circles.h); M = 1 needs only whole
// turns, which any circle gives.
//
// Two more ways a circle may serve, where the design allows them: compound
// indexing, where two circles of one face serve M together when M divides
// the least common multiple of their holes (compound_indexing.h), and
// differential indexing, where a circle serves N alone when one of the
// positions of an approximate count A the head's gears reach divides it
// (differential_indexing.h). With pairs a candidate circle serves a need in
// part: the product of the prime powers of M that divide it.
//
// The search is exact: branch and bound over the circles that serve the
// element with the fewest circles left to serve it, bounded below by the
// elements no two of which one circle serves (each needs a circle of its
// own; with pairs, every circle that serves it alone or in part counts).
// With pairs an element is also served by a new circle with a chosen one,
// or by two new ones. A circle whose every M, and every part of one, a
// smaller circle serves too is never tried. Where the search stops at its
// limit of nodes, the best cover found is given with the proved lower
// bound, and said to be unproved.
#ifndef WORKSHOP_CIRCLE_COVER_H_
#define WORKSHOP_CIRCLE_COVER_H_

#include <cstdint>
#include <vector>

namespace workshop {

// Enough for any plate: a million nodes take well under a second.
constexpr uint64_t COVER_NODES_MAX = 1000000;
// With pairs a node weighs every circle that holds a part of a need, some
// five times the work: as many nodes take the same second.
constexpr uint64_t COVER_PAIR_NODES_MAX = 200000;

struct CoverRequest {
  std::vector<uint64_t> needs;  // the positions M to serve, each at least 1
  uint64_t circle_min;          // the new circles' holes, from
  uint64_t circle_max;          // to (the most the plate's outer ring holds)
  uint64_t node_limit = COVER_NODES_MAX;
  bool pairs = false;  // two circles of one face serve M where M divides their lcm
  // Where given, one list for each need: more positions, any of which a
  // circle serves that need alone by when it divides the circle.
  std::vector<std::vector<uint64_t>> also = {};
  // With pairs, the most holes the smaller circle of a pair may have: what
  // the second ring of a face holds, since the two share one.
  uint64_t pair_inner_max = UINT64_MAX;
};

// Two chosen circles a need is served by together: they go on one face.
struct CoverPair {
  uint64_t first, second;  // holes, the larger first
};

struct CoverResult {
  std::vector<uint64_t> circles;   // descending; empty when nothing is needed
  bool covered = false;            // every M is served (false: some M has no circle in range)
  std::vector<uint64_t> unserved;  // the M no circle in range serves (nor any pair of them)
  std::vector<CoverPair> pairs;    // a pair for each need no one circle of the cover serves
  bool proved = false;             // circles.size() is the fewest there are
  bool holes_proved = false;       // and no cover of as many circles has fewer holes
  uint64_t lower_bound = 0;        // no cover has fewer circles
  uint64_t nodes = 0;              // of the search
};

CoverResult fewest_circles(const CoverRequest& request);

// Whether every M of needs divides one of circles (M = 1: any circle).
bool circles_cover(const std::vector<uint64_t>& needs, const std::vector<uint64_t>& circles);

}  // namespace workshop

#endif  // WORKSHOP_CIRCLE_COVER_H_
