// The division tables stored under tests/plates_data for the tests of
// vernier-plates, as text and read; and tables made up in a test from their
// rows.
#ifndef TESTS_PLATES_TABLES_H_
#define TESTS_PLATES_TABLES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "plates/reader/table_analysis.h"
#include "plates/reader/table_reader.h"

// A test table, whole.
std::string plates_data(const std::string& name);

// A table read and analysed in one pass, with its rows kept for the tests
// that look at them.
struct LoadedTable {
  DivisionTable table;
  TableAnalysis analysis;
  std::vector<TableRow> rows;
};

// A table given whole as text, read; one that does not parse fails the test.
LoadedTable parse_table_text(const std::string& text, const std::string& name = "T.OUT");

// The stored table of that name, read.
LoadedTable load_plates_table(const std::string& name);

// A table of N divisions and plates of A and B holes with these rows,
// ascending, as the reader would give it (the holes used gathered, the
// totals counting them) and analysed; the rows are not checked.
LoadedTable table_of_rows(uint32_t divisions, uint64_t letter_holes, uint64_t number_holes,
                          const std::vector<TableRow>& rows);

// The table the planner's own writer makes for N divisions and plates of A
// and B holes, whole: any plates, also those that do not reach every
// division, which the planner itself would never choose.
std::string planned_table(uint32_t divisions, uint64_t letter_holes, uint64_t number_holes);

#endif  // TESTS_PLATES_TABLES_H_
