// The checks of a division table's rows, from the header's end to the
// footer's blank first line: each row a division in ascending order with
// that division's own angle and a pair of holes on the table's plates in
// line there, by the planner's alignment rule or, in a planned table, within
// the error its header states and with the crank turns that bring the crank
// to it; and no division left without a row that a pair of holes reaches.
#ifndef PLATES_READER_TABLE_ROWS_H_
#define PLATES_READER_TABLE_ROWS_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "plates/reader/table_lines.h"
#include "plates/reader/table_reader.h"
#include "table/division_angle.h"
#include "table/table_format.h"
#include "vernier/hole_finder.h"
#include "workshop/exact_math.h"
#include "workshop/hole_pair.h"

namespace plates::reader {

class RowChecks {
 public:
  // The table's header is read into table; count_lines are the lines that
  // stated its counts, where a fault the rows show in them is said.
  RowChecks(TableLines* lines, DivisionTable* table, const table::TableCounts& count_lines,
            const RowVisitor& visit)
      : lines_(lines), table_(table), count_lines_(count_lines), visit_(visit) {}

  // Reads the rows up to the footer's blank first line, gathering the holes
  // they use in the table and showing each to the visitor.
  bool read_rows();

 private:
  // The fields of a row, its division and turns read.
  struct RowText {
    uint64_t division;
    uint64_t turns;
    std::string_view angle;
    std::string_view label;
  };

  bool at_end(const vernier::HoleLattice& lattice, uint64_t expected, uint64_t at);
  std::optional<RowText> split_row(uint64_t at, uint64_t expected);
  std::optional<TableRow> check_row(const table::PlatePitches& pitches, uint64_t at,
                                    uint64_t expected);
  std::optional<workshop::HolePair> check_pair(uint64_t at, std::string_view label);
  bool check_planned_row(uint64_t at, const RowText& row, workshop::HolePair pair);
  bool check_missing(const vernier::HoleLattice& lattice, uint64_t first, uint64_t last,
                     uint64_t at);
  bool check_missing_planned(uint64_t first, uint64_t last, uint64_t at);
  bool check_stated_error();

  TableLines* lines_;
  DivisionTable* table_;
  const table::TableCounts& count_lines_;
  const RowVisitor& visit_;
  // Where a planned table's rows have put the crank so far: its whole turns
  // from division 0 and the place in the turn of the last row's pair, in
  // 1/(A*B) of a turn.
  workshop::u128 crank_turns_ = 0;
  uint64_t crank_place_ = 0;
  // A planned table's largest error of a row so far, in hundredths of a
  // second of arc at the work rounded up, as the planner states it.
  uint64_t rows_largest_error_ = 0;
};

}  // namespace plates::reader

#endif  // PLATES_READER_TABLE_ROWS_H_
