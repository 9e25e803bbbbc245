// Reading and checking a division table: see table_reader.h. The header's
// and footer's checks are table_header.h's, the rows' table_rows.h's; both
// take the lines from table_lines.h.
#include "plates/reader/table_reader.h"

#include <cerrno>
#include <cstring>

#include "plates/reader/table_header.h"
#include "plates/reader/table_lines.h"
#include "plates/reader/table_rows.h"

namespace plates::reader {

const HoleSet& holes_used(const DivisionTable& table, render::Plate plate) {
  return plate == render::Plate::LETTER ? table.letter_used : table.number_used;
}

std::string describe_table_error(const TableError& error) {
  std::string text = error.file;
  if (error.line != 0) {
    text += ':';
    text += std::to_string(error.line);
  }
  text += ": ";
  text += error.message;
  return text;
}

std::optional<TableError> parse_division_table(std::FILE* in, const std::string& name,
                                               DivisionTable* table, const RowVisitor& visit) {
  *table = DivisionTable{};
  TableLines lines(in, name);
  HeaderChecks header(&lines);
  if (header.read_header(table) &&
      RowChecks(&lines, table, header.count_lines(), visit).read_rows() &&
      header.read_footer(table)) {
    return std::nullopt;
  }
  return lines.error();
}

std::optional<TableError> read_division_table(const std::string& path, DivisionTable* table,
                                              const RowVisitor& visit) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr)
    return TableError{path, 0, std::string("cannot open: ") + std::strerror(errno)};
  std::optional<TableError> error = parse_division_table(in, path, table, visit);
  std::fclose(in);
  return error;
}

}  // namespace plates::reader
