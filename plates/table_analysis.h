// What a checked division table means for the workshop: which holes each
// plate needs and how close the nearest two of them come, which divisions the
// plates reach, and how true each division lands.
//
// The accuracy is worked out exactly. Division d lies at d/N of a turn; the
// row's number-plate hole k, turned with the plate by that angle, stands at
// k/B + d/N, and its letter-plate hole j at j/A. The difference, taken to the
// nearest whole turn, is a fraction with denominator A*B*N that 128-bit
// integers hold exactly, so "exact" means exactly zero, not small. A planned
// table's plates turn with the crank of a dividing head of ratio R: they
// stand at (d*R mod N)/N, and an error there is R times smaller at the work.
#ifndef PLATES_TABLE_ANALYSIS_H_
#define PLATES_TABLE_ANALYSIS_H_

#include <cstdint>
#include <vector>

#include "plates/hole_label.h"
#include "plates/table_reader.h"

struct PlateDrilling {
  Plate plate;
  uint64_t holes;                 // on the plate
  std::vector<uint64_t> drilled;  // the holes the table uses, ascending, 0-based
  // The closest two neighbouring drilled holes, nearest_steps pitches apart
  // (the first such pair going round from hole 0); nearest_steps is 0 when
  // fewer than two holes are drilled.
  uint64_t nearest_steps;
  uint64_t nearest_first;
  uint64_t nearest_second;
};

struct DivisionRange {
  uint64_t first;
  uint64_t last;
};

struct TableAnalysis {
  PlateDrilling letter;
  PlateDrilling number;
  uint64_t division_count;  // N + 1: the table runs from division 0 to N
  uint64_t reachable;       // divisions with a row
  std::vector<DivisionRange> unreachable;
  uint64_t inexact;                  // rows whose holes are in line only within the tolerance
  long double largest_error_arcsec;  // over all rows, without sign
  uint64_t worst_division;           // the first row with that error
};

TableAnalysis analyse_table(const DivisionTable& table);

// One plate's drilling from its drilled holes, ascending: the nearest two.
PlateDrilling plate_drilling_of(Plate plate, uint64_t holes, std::vector<uint64_t> drilled);

// How far the row's holes stand apart at its division, in seconds of arc:
// positive when the number-plate hole lies clockwise of the letter-plate hole.
long double row_error_arcsec(const DivisionTable& table, const TableRow& row);

// Whether the row's holes are exactly in line.
bool row_is_exact(const DivisionTable& table, const TableRow& row);

#endif  // PLATES_TABLE_ANALYSIS_H_
