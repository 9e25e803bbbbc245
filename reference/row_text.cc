// Row pieces for the tests: see row_text.h.
#include "reference/row_text.h"

#include <charconv>
#include <cstring>

#include "table/row_format.h"

using table::format_row;
using table::LABEL_ALPHABET;
using table::LABEL_COLUMN_WIDTH;
using table::LABEL_CYCLE;
using table::ROW_START_CAPACITY;

namespace reference {

void build_hole_label(uint64_t j, uint64_t k, std::string& label) {
  label.assign(1, LABEL_ALPHABET[j % LABEL_CYCLE]);
  label.append(j / LABEL_CYCLE, '\'');
  char number[24];
  const auto end = std::to_chars(number, number + sizeof number, k + 1).ptr;
  label.append(number, end);
}

size_t format_row_start(char* out, uint64_t division, double angle) {
  // The row of hole pair A1 ends in its label column and a newline; what
  // comes before is the start of every row of that division and angle.
  char row[ROW_START_CAPACITY + LABEL_COLUMN_WIDTH + 1];
  const size_t length = format_row(row, division, angle, 0, 0) - LABEL_COLUMN_WIDTH - 1;
  memcpy(out, row, length);
  return length;
}

}  // namespace reference
