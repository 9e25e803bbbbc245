// The coverage test: see coverage.h.
#include "vernier/coverage.h"

#include "vernier/alignment.h"
#include "vernier/hole_finder.h"
#include "vernier/hole_lattice.h"

namespace {

// Whether the cursor's division has any pair in line. The pair nearest the
// division's exact position settles it at once nearly always; only when that
// one is out of line does the hole finder decide.
bool division_covered(const DivisionCursor& cursor) {
  const HolePair nearest = nearest_pair(cursor);
  if (holes_aligned(cursor.lattice->pitches, cursor.angle, nearest.letter, nearest.number)) {
    return true;
  }
  return cursor_first_pair(cursor).has_value();
}

}  // namespace

uint8_t check_coverage(uint32_t N, uint64_t A, uint64_t B) {
  const HoleLattice lattice = make_hole_lattice(plate_pitches(N, A, B));
  // Most candidates fail; testing the likeliest failure first saves testing
  // every division before it. The result is the same either way.
  if (uint64_t worst = farthest_division(lattice); worst != 0) {
    if (!division_covered(division_cursor(lattice, worst))) return 1;
  }
  for (DivisionCursor cursor = division_cursor(lattice, 1); cursor.division < N;
       advance_cursor(cursor)) {
    if (!division_covered(cursor)) return 1;
  }
  return 0;
}
