// Reading a division table back: VERNIER.OUT as the planner writes it.
//
// The reader takes nothing on trust. Every header line must be the planner's,
// every row must name a division in ascending order with that division's own
// angle, and the pair of holes it names must be in line at that division by
// the planner's own alignment rule. A planned table (the workshop planner's,
// for a dividing head) is checked by its own rule instead: each row's pair
// must be in line at the crank's position within the largest error the header
// states, and the crank turns summed up to the row, plus the place of its
// pair, must be within that error of the division's place as a number of
// crank turns, so that no row is a whole turn out; decided with integers. A division without a row
// must be one that no pair of holes of the plates reaches, since the planner writes a row for every
// division they do reach; and the totals must count the holes the rows use. A table that fails any
// of this is refused with the file name and the line, because someone would otherwise drill two
// steel plates from it.
//
// A table can have billions of rows, so the reader does not keep them: it is
// one pass over the file that checks each row as it comes and hands it to a
// visitor, and keeps only the header's and footer's counts and the holes the
// rows use (a bitmap of each plate). Whatever needs the rows gathers what it
// needs from the visitor (table_analysis.h); whatever needs them again, in
// full, reads the table again.
//
// What the lines must say, how a pair of holes is spelt and what the counts
// are is the table's format, table/table_format.h, which the planner writes
// by; nothing of it is repeated here.
//
// Like every fallible step of vernier-plates, the reader returns a status:
// done, or the fault that refused the table (plates/fault/fault.h), its
// field the file and the line.
#ifndef PLATES_READER_TABLE_READER_H_
#define PLATES_READER_TABLE_READER_H_

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "plates/fault/fault.h"
#include "plates/reader/hole_set.h"
#include "plates/render/hole_label.h"
#include "workshop/hole_pair.h"

namespace plates::reader {

// One row of the table: the division and its pair of holes, and in a planned
// table the whole crank turns from the previous row's pair (0 otherwise).
struct TableRow {
  uint64_t division;
  workshop::HolePair holes;
  uint64_t turns = 0;

  bool operator==(const TableRow&) const = default;
};

// What a table states besides its rows, and the holes its rows use.
struct DivisionTable {
  // From the header, known before the first row.
  uint32_t divisions = 0;     // N
  uint64_t letter_holes = 0;  // A
  uint64_t number_holes = 0;  // B
  // From the footer, known once the table is read whole: the holes to drill
  // on each plate, as the table states them (the reader has checked them
  // against the rows).
  uint64_t letter_total = 0;
  uint64_t number_total = 0;
  // The holes of each plate that the rows name, gathered as they are read.
  HoleSet letter_used;
  HoleSet number_used;
  // A planned table's: the head's ratio (1 for the planner's own tables)
  // and the largest error it states, in hundredths of a second of arc.
  bool planned = false;
  uint64_t ratio = 1;
  uint64_t largest_error_centiarcsec = 0;
};

// The holes of one plate that the rows use.
const HoleSet& holes_used(const DivisionTable& table, render::Plate plate);

// Called for each row once it has passed its checks, in the order of the
// file, with the table's header counts already in place. A pass that ends in
// an error has shown the visitor rows of a table that is then refused:
// what it gathered is to be thrown away.
using RowVisitor = std::function<void(const DivisionTable& table, const TableRow& row)>;

// The field of a table's fault: "FILE:LINE", or "FILE" when the fault is not
// on a line (line 0: the file cannot be opened or read).
std::string table_fault_field(const std::string& file, uint64_t line);

// "FILE:LINE: message", or "FILE: message" without a line, even where the
// file's name is empty. The file name and the message can hold any bytes
// the table or the user gave; a terminal is to be shown them through
// printable_text() (outside_text.h).
std::string describe_table_fault(const fault::Fault& fault);

// Reads and checks the table in the file at path, filling table and showing
// each row to visit (when given). Returns why it was refused, or done when
// it is sound. Reading the same file again makes another pass over its rows.
[[nodiscard]] fault::Status read_division_table(const std::string& path, DivisionTable* table,
                                                const RowVisitor& visit = nullptr);

// The same from an open stream; name is what the messages call it.
[[nodiscard]] fault::Status parse_division_table(std::FILE* in, const std::string& name,
                                                 DivisionTable* table,
                                                 const RowVisitor& visit = nullptr);

}  // namespace plates::reader

#endif  // PLATES_READER_TABLE_READER_H_
