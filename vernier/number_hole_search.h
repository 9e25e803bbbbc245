// The first number hole in line with one letter hole, by bisection.
//
// For a fixed letter hole and division angle the number-plate angle grows
// with the number hole, so the holes in line form a few intervals, and the
// first of them is found in logarithmic time instead of by trying every
// number hole. Every strategy of the hole finder (hole_finder.h) ends here.
#ifndef VERNIER_NUMBER_HOLE_SEARCH_H_
#define VERNIER_NUMBER_HOLE_SEARCH_H_

#include <cstdint>
#include <optional>

#include "table/alignment.h"

namespace vernier {

// The first number hole k in line with letter hole j at angle theta, if any:
// the smallest k for which holes_aligned(p, theta, j, k) holds.
std::optional<uint64_t> first_number_hole(const table::PlatePitches& p, double theta, uint64_t j);

}  // namespace vernier

#endif  // VERNIER_NUMBER_HOLE_SEARCH_H_
