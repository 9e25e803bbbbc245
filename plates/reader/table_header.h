// The checks of a division table's header and footer: each line the
// planner's own (table/table_format.h), each count in its range and in
// keeping with the others, and the footer's totals those of the holes the
// rows use.
#ifndef PLATES_READER_TABLE_HEADER_H_
#define PLATES_READER_TABLE_HEADER_H_

#include <span>

#include "plates/reader/table_lines.h"
#include "plates/reader/table_reader.h"
#include "table/table_format.h"

namespace plates::reader {

class HeaderChecks {
 public:
  explicit HeaderChecks(TableLines* lines) : lines_(lines) {}

  // Reads the header and puts its counts in *table, with a set of holes
  // for each plate to gather the rows' in.
  bool read_header(DivisionTable* table);
  // Reads the footer after its blank first line, which ended the rows, and
  // what follows it, and checks its totals against the holes the rows used.
  bool read_footer(DivisionTable* table);

  // The line of the header or footer that stated each count, 0 before then:
  // where a fault in a count the rows disprove is said.
  const table::TableCounts& count_lines() const { return count_lines_; }

 private:
  bool read_lines(std::span<const table::TableLine> expected);
  bool check_count(table::TableField field, uint64_t count);
  bool check_plates(table::TableField field, uint64_t count);
  bool check_total_holes();
  bool check_totals(const DivisionTable& table);

  TableLines* lines_;
  table::TableCounts counts_ = {};
  table::TableCounts count_lines_ = {};
};

}  // namespace plates::reader

#endif  // PLATES_READER_TABLE_HEADER_H_
