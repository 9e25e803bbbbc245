// The test tables of vernier-plates: see plates_tables.h.
#include "tests/plates_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/file_contents.h"

std::string plates_data(const std::string& name) {
  return read_file((std::filesystem::path(PLATES_DATA_DIR) / name).string());
}

LoadedTable parse_table_text(const std::string& text, const std::string& name) {
  std::FILE* in = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), in);
  std::rewind(in);
  LoadedTable loaded;
  TableAnalyser analyser;
  const std::optional<TableError> error =
      parse_division_table(in, name, &loaded.table, [&](const DivisionTable& t, const TableRow& r) {
        analyser.add_row(t, r);
        loaded.rows.push_back(r);
      });
  EXPECT_FALSE(error) << describe_table_error(*error);
  std::fclose(in);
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
  table.letter_used = HoleSet(letter_holes);
  table.number_used = HoleSet(number_holes);
  TableAnalyser analyser;
  for (const TableRow& row : rows) {
    table.letter_used.insert(row.holes.letter);
    table.number_used.insert(row.holes.number);
    analyser.add_row(table, row);
  }
  table.letter_total = table.letter_used.size();
  table.number_total = table.number_used.size();
  loaded.rows = rows;
  loaded.analysis = analyser.result(table);
  return loaded;
}
