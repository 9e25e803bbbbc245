// The test tables of vernier-plates: see plates_tables.h.
#include "tests/support/plates_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "table/table_format.h"
#include "tests/support/file_contents.h"
#include "vernier/division_table.h"
#include "vernier/hole_finder.h"

using plates::reader::describe_table_fault;
using plates::reader::DivisionTable;
using plates::reader::HoleSet;
using plates::reader::TableAnalyser;
using plates::reader::TableRow;
using table::plate_pitches;
using table::TABLE_FOOTER;
using table::TABLE_HEADER;
using table::TableCounts;
using vernier::cursor_first_pair;

// A name with no file behind it gives an empty string, not a failure, because read_file reports no
// error.
std::string plates_data(const std::string& name) {
  return read_file((std::filesystem::path(PLATES_DATA_DIR) / name).string());
}

// The reader takes a C stream, so the text goes through a temporary file, rewound before reading.
// The callback hands each row to the analyser and also keeps it, which fills analysis and rows in
// a single pass.
LoadedTable parse_table_text(const std::string& text, const std::string& name) {
  std::FILE* in = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), in);
  std::rewind(in);
  LoadedTable loaded;
  TableAnalyser analyser;
  const plates::fault::Status read =
      parse_division_table(in, name, &loaded.table, [&](const DivisionTable& t, const TableRow& r) {
        analyser.add_row(t, r);
        loaded.rows.push_back(r);
      });
  // Records the failure without returning: the caller still gets a LoadedTable, holding whatever
  // was read before the fault.
  EXPECT_TRUE(read.ok()) << (read ? "" : describe_table_fault(read.fault()));
  std::fclose(in);
  // Asked for only once parsing is over, when loaded.table has all that the reader puts in it.
  loaded.analysis = analyser.result(loaded.table);
  return loaded;
}

LoadedTable load_plates_table(const std::string& name) {
  return parse_table_text(plates_data(name), name);
}

LoadedTable table_of_rows(uint32_t divisions, uint64_t letter_holes, uint64_t number_holes,
                          const std::vector<TableRow>& rows) {
  LoadedTable loaded;
  DivisionTable& table = loaded.table;
  table.divisions = divisions;
  table.letter_holes = letter_holes;
  table.number_holes = number_holes;
  // Both sets are made for their plate's hole count before the loop inserts any hole.
  table.letter_used = HoleSet(letter_holes);
  table.number_used = HoleSet(number_holes);
  TableAnalyser analyser;
  for (const TableRow& row : rows) {
    // A row's holes go into the sets before the analyser is given the table with that row.
    table.letter_used.insert(row.holes.letter);
    table.number_used.insert(row.holes.number);
    analyser.add_row(table, row);
  }
  // Taken from the filled sets, so this has to follow the loop; the analysis below then sees the
  // totals in place.
  table.letter_total = table.letter_used.size();
  table.number_total = table.number_used.size();
  loaded.rows = rows;
  loaded.analysis = analyser.result(table);
  return loaded;
}

std::string planned_table(uint32_t divisions, uint64_t letter_holes, uint64_t number_holes) {
  TableCounts counts;
  counts.divisions = divisions;
  counts.total_holes = letter_holes + number_holes;
  counts.letter_holes = letter_holes;
  counts.number_holes = number_holes;
  // The rows are written to a file of their own first, because writing them is what tells which
  // holes are used, and the footer needs those counts.
  std::FILE* rows = std::tmpfile();
  std::vector<uint8_t> letters_used, numbers_used;
  EXPECT_TRUE(write_division_rows(rows, plate_pitches(divisions, letter_holes, number_holes),
                                  cursor_first_pair, letters_used, numbers_used));
  // Formatted before the drilled counts are set below, so the header is made from the plate sizes
  // and divisions alone.
  std::string text = table_lines_text(TABLE_HEADER, counts);
  std::rewind(rows);
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, rows)) > 0;) text.append(buffer, n);
  std::fclose(rows);
  // The vectors hold one flag per hole and only elements equal to 1 count: flags 1, 0, 1 give 2
  // holes drilled.
  counts.letter_holes_drilled =
      static_cast<uint64_t>(std::count(letters_used.begin(), letters_used.end(), 1));
  counts.number_holes_drilled =
      static_cast<uint64_t>(std::count(numbers_used.begin(), numbers_used.end(), 1));
  return text + table_lines_text(TABLE_FOOTER, counts);
}
