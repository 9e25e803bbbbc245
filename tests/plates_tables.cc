// The test tables of vernier-plates: see plates_tables.h.
#include "tests/plates_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/file_contents.h"

// Reads stored tables as text, and parses them by way of a temporary file because the parser takes
// a FILE*.
std::string plates_data(const std::string& name) {
  return read_file((std::filesystem::path(PLATES_DATA_DIR) / name).string());
}

DivisionTable load_plates_table(const std::string& name) {
  std::FILE* in = std::tmpfile();
  const std::string text = plates_data(name);
  std::fwrite(text.data(), 1, text.size(), in);
  std::rewind(in);
  DivisionTable table;
  const std::optional<TableError> error = parse_division_table(in, name, &table);
  // The message is built only when the check fails, so *error is not read while empty.
  EXPECT_FALSE(error) << describe_table_error(*error);
  std::fclose(in);
  return table;
}
