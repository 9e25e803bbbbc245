// Reading a division table back: VERNIER.OUT as the planner writes it.
//
// The reader takes nothing on trust. Every header line must be the planner's,
// every row must name a division in ascending order with that division's own
// angle, and the pair of holes it names must be in line at that division by
// the planner's own alignment rule. A table that fails any of this is refused
// with the file name and the line, because someone would otherwise drill two
// steel plates from it.
#ifndef PLATES_TABLE_READER_H_
#define PLATES_TABLE_READER_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "plates/hole_label.h"

// One row of the table: the division and its pair of holes, both 0-based (the
// labels call number-plate hole k by the number k + 1).
struct TableRow {
  uint64_t division;
  uint64_t letter;
  uint64_t number;
};

struct DivisionTable {
  uint32_t divisions;          // N
  uint64_t letter_holes;       // A
  uint64_t number_holes;       // B
  std::vector<TableRow> rows;  // ascending by division; divisions without a pair have none
  uint64_t letter_total;       // holes to drill on each plate, as the table states them
  uint64_t number_total;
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

// Reads and checks the table in the file at path.
bool read_division_table(const std::string& path, DivisionTable* table, TableError* error);

// The same from an open stream; name is what the messages call it.
bool parse_division_table(std::FILE* in, const std::string& name, DivisionTable* table,
                          TableError* error);

#endif  // PLATES_TABLE_READER_H_
