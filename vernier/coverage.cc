// The coverage test: see coverage.h.
#include "vernier/coverage.h"

#include <type_traits>

#include "io/progress.h"
#include "table/alignment.h"
#include "vernier/hole_finder.h"
#include "vernier/hole_lattice.h"

using io::progress_search_division;
using io::PROGRESS_STRIDE;
using table::plate_pitches;
using workshop::HolePair;

namespace vernier {

namespace {

// Whether the cursor's division has any pair in line. The pair nearest the
// division's exact position settles it at once nearly always; only when that
// one is out of line does the hole finder decide. Inlined into the loop, so
// that the cursor stays in registers.
[[gnu::always_inline]] inline bool division_covered(const DivisionCursor& cursor,
                                                    bool window_carried) {
  const HolePair nearest = nearest_pair(cursor, window_carried);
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
    const DivisionCursor cursor = division_cursor(lattice, worst);
    if (!division_covered(cursor, carries_window(lattice))) return 1;
  }
  // One loop for each kind of cursor, so that neither asks the strategy at
  // every division.
  auto every_division_covered = [&](auto window_carried) {
    for (DivisionCursor cursor = division_cursor(lattice, 1); cursor.division < N;
         advance_cursor(cursor, window_carried)) {
      if (!division_covered(cursor, window_carried)) return false;
      if ((cursor.division & (PROGRESS_STRIDE - 1)) == 0) progress_search_division(cursor.division);
    }
    return true;
  };
  const bool covered = lattice.strategy == FinderStrategy::LETTER_HOLES
                           ? every_division_covered(std::false_type{})
                           : every_division_covered(std::true_type{});
  return covered ? 0 : 1;
}

}  // namespace vernier
