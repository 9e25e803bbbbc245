// Reading a division table back: VERNIER.OUT as the planner writes it.
//
// The reader takes nothing on trust. Every header line must be the planner's,
// every row must name a division in ascending order with that division's own
// angle, and the pair of holes it names must be in line at that division by
// the planner's own alignment rule. A planned table (the workshop planner's,
// for a dividing head) is checked by its own rule instead: each row's crank
// turns must be those from the previous division, and its pair must be in
// line at the crank's position within the largest error the header states,
// decided with integers. A table that fails any of this is refused
// with the file name and the line, because someone would otherwise drill two
// steel plates from it.
//
// What the lines must say, how a pair of holes is spelt and what the counts
// are is the table's format, vernier/table_format.h, which the planner writes
// by; nothing of it is repeated here.
//
// Like every fallible step of vernier-plates, the reader returns what went
// wrong, or nothing when all is well.
#ifndef PLATES_TABLE_READER_H_
#define PLATES_TABLE_READER_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "plates/hole_label.h"
#include "vernier/hole_pair.h"

// One row of the table: the division and its pair of holes.
struct TableRow {
  uint64_t division;
  HolePair holes;

  bool operator==(const TableRow&) const = default;
};

struct DivisionTable {
  uint32_t divisions;          // N
  uint64_t letter_holes;       // A
  uint64_t number_holes;       // B
  std::vector<TableRow> rows;  // ascending by division; divisions without a pair have none
  uint64_t letter_total;       // holes to drill on each plate, as the table states them
  uint64_t number_total;
  // A planned table's: the head's ratio (1 for the planner's own tables)
  // and the largest error it states, in hundredths of a second of arc.
  bool planned = false;
  uint64_t ratio = 1;
  uint64_t largest_error_centiarcsec = 0;
};

// Where and why a table was refused. line is 0 when the fault is not on a line
// (the file cannot be opened or read).
struct TableError {
  std::string file;
  uint64_t line;
  std::string message;
};

// The holes of one plate that the rows use, ascending: the holes to drill.
std::vector<uint64_t> holes_used(const DivisionTable& table, Plate plate);

// "FILE:LINE: message", or "FILE: message" without a line.
std::string describe_table_error(const TableError& error);

// Reads and checks the table in the file at path into table. Returns why it
// was refused, or nothing when it is sound.
[[nodiscard]] std::optional<TableError> read_division_table(const std::string& path,
                                                            DivisionTable* table);

// The same from an open stream; name is what the messages call it.
[[nodiscard]] std::optional<TableError> parse_division_table(std::FILE* in, const std::string& name,
                                                             DivisionTable* table);

#endif  // PLATES_TABLE_READER_H_
