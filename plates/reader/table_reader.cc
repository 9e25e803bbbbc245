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

std::string table_fault_field(const std::string& file, uint64_t line) {
  return line == 0 ? file : file + ':' + std::to_string(line);
}

std::string describe_table_fault(const fault::Fault& fault) {
  // fault::describe() would drop the ": " of a file without a name.
  return fault.field + ": " + fault.message;
}

fault::Status parse_division_table(std::FILE* in, const std::string& name, DivisionTable* table,
                                   const RowVisitor& visit) {
  *table = DivisionTable{};
  TableLines lines(in, name);
  HeaderChecks header(&lines);
  if (header.read_header(table) &&
      RowChecks(&lines, table, header.count_lines(), visit).read_rows() &&
      header.read_footer(table)) {
    return {};
  }
  return *lines.error();
}

fault::Status read_division_table(const std::string& path, DivisionTable* table,
                                  const RowVisitor& visit) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    return fault::Fault{table_fault_field(path, 0),
                        std::string("cannot open: ") + std::strerror(errno)};
  }
  fault::Status status = parse_division_table(in, path, table, visit);
  std::fclose(in);
  return status;
}

}  // namespace plates::reader
