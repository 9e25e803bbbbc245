// The division table file VERNIER.OUT: for every division of the turn, its
// angle and the pair of holes to bring into line, then how many holes of each
// plate the table uses, which are the only ones that need drilling.
//
// The file's lines and the labels of its holes are those of table_format.h
// (the row for division 1 of a 2 and 3 hole pair reads B2), its rows written
// by row_format.h. Rows are found by the pair finder the run is given (the
// hole finder, hole_finder.h, in the program), under the same alignment rule
// that the plate search used to accept the pair, and written as they are
// found, so the table needs no memory that grows with N.
//
// A machinist drills from this file, so a table that was not written whole is
// never reported as written: every write is checked, and a table that failed
// never takes the place of the file that was there before.
#ifndef VERNIER_DIVISION_TABLE_H_
#define VERNIER_DIVISION_TABLE_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "table/alignment.h"
#include "table/row_format.h"
#include "table/table_format.h"
#include "vernier/hole_lattice.h"
#include "workshop/hole_pair.h"

namespace vernier {

// One row of the table: a division that has a pair of holes in line.
struct DivisionRow {
  uint64_t division;
  double angle;  // the division angle, as the alignment rule formed it
  workshop::HolePair holes;
};

// Calls row() for every division from 0 to N, in order, that has a pair of
// holes in line, with the first pair pair_finder finds. Stops and returns
// false as soon as row() returns false; returns true when all divisions were
// visited. A template, so that the table writer's row() is inlined into the
// loop.
template <typename RowSink>
bool for_each_division_row(const table::PlatePitches& p, PairFinder pair_finder, RowSink&& row) {
  const HoleLattice lattice = make_hole_lattice(p);
  // A 64-bit counter: the last division is N itself, which may be the
  // largest 32-bit value.
  for (DivisionCursor cursor = division_cursor(lattice, 0); cursor.division <= p.divisions;
       advance_cursor(cursor)) {
    const std::optional<workshop::HolePair> holes = pair_finder(cursor);
    if (holes && !row(DivisionRow{cursor.division, cursor.angle, *holes})) return false;
  }
  return true;
}

// Writes the rows of the table for the pitches, found by pair_finder, to out
// and records the holes
// they name: letter-plate hole j at letter_hole_used[j], number-plate hole k
// at number_hole_used[k + 1] (entry 0 is never set). Both records are cleared
// and sized from the plates first. Returns false when a write failed.
bool write_division_rows(FILE* out, const table::PlatePitches& p, PairFinder pair_finder,
                         std::vector<uint8_t>& letter_hole_used,
                         std::vector<uint8_t>& number_hole_used);

// Writes the table for N, A and B of the run record, found by pair_finder, to
// VERNIER.OUT and closes the file, filling the record's hole records and drilled totals. When the
// file cannot be created or written whole, says so, sounds the alarm and ends
// the process with status 1, leaving no incomplete file behind and an earlier
// VERNIER.OUT as it was.
void write_division_table(PairFinder pair_finder);

}  // namespace vernier

#endif  // VERNIER_DIVISION_TABLE_H_
