// What a checked division table means for the workshop: which holes each
// plate needs and how close the nearest two of them come, which divisions the
// plates reach, and how true each division lands.
//
// The analysis is gathered from one pass over the rows (table_reader.h): a
// TableAnalyser is shown each row and keeps only running figures (counts,
// the largest error, the first divisions not reached), so its memory does not
// grow with the table; the holes to drill come from the reader's record of
// the holes used, as the plates to drill that the renderers take
// (render/plates_to_drill.h).
//
// The accuracy is worked out exactly. Division d lies at d/N of a turn; the
// row's number-plate hole k, turned with the plate by that angle, stands at
// k/B + d/N, and its letter-plate hole j at j/A. The difference, taken to the
// nearest whole turn, is a fraction with denominator A*B*N that 128-bit
// integers hold exactly, so "exact" means exactly zero, not small. A planned
// table's plates turn with the crank of a dividing head of ratio R: they
// stand at (d*R mod N)/N, and an error there is R times smaller at the work.
#ifndef PLATES_READER_TABLE_ANALYSIS_H_
#define PLATES_READER_TABLE_ANALYSIS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plates/reader/table_reader.h"
#include "plates/render/hole_label.h"
#include "plates/render/plates_to_drill.h"

namespace plates::reader {

// A table may leave millions of divisions unreached; no screen shows more
// ranges of them than this, so no more are kept.
constexpr size_t MAX_KEPT_RANGES = 1000;

struct TableAnalysis {
  // The plates, and the holes of each that the rows use.
  render::PlatesToDrill plates;
  uint64_t division_count;  // N + 1: the table runs from division 0 to N
  uint64_t reachable;       // divisions with a row
  // The divisions without a row, as ranges in ascending order: the first
  // MAX_KEPT_RANGES of them, and how many ranges there are in all.
  std::vector<render::DivisionRange> unreachable;
  uint64_t unreachable_ranges;
  uint64_t inexact;                  // rows whose holes are in line only within the tolerance
  long double largest_error_arcsec;  // over all rows, without sign
  uint64_t worst_division;           // the first row with that error
};

// Gathers the analysis of one table from its rows, shown in ascending order.
class TableAnalyser {
 public:
  // The visitor of a pass over the table: read_division_table(path, &table,
  // analyser.visitor()).
  RowVisitor visitor();
  void add_row(const DivisionTable& table, const TableRow& row);
  // The analysis, once every row was shown and the table is read whole.
  TableAnalysis result(const DivisionTable& table) const;

 private:
  void add_unreachable(uint64_t first, uint64_t last);

  TableAnalysis analysis_{};
  uint64_t expected_ = 0;  // the division after the last row
};

// Reads, checks and analyses the table at path in one pass.
[[nodiscard]] fault::Status read_and_analyse_table(const std::string& path, DivisionTable* table,
                                                   TableAnalysis* analysis);

// The plates the table is for, with the holes its rows use (the reader's
// record of them), as the renderers take them.
render::PlatesToDrill plates_to_drill(const DivisionTable& table);

// How far the row's holes stand apart at its division, in seconds of arc:
// positive when the number-plate hole lies clockwise of the letter-plate hole.
long double row_error_arcsec(const DivisionTable& table, const TableRow& row);

// Whether the row's holes are exactly in line.
bool row_is_exact(const DivisionTable& table, const TableRow& row);

}  // namespace plates::reader

#endif  // PLATES_READER_TABLE_ANALYSIS_H_
