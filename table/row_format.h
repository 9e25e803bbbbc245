// Formatting the rows of the division table without printf.
//
// A table has N + 1 rows, tens of millions for the finest dividing plates, so
// each row is assembled by hand, straight into the writer's buffer: byte for
// byte what printf gives for "%8lu  %10.4lf  %14s\n" with the hole label.
// The layout and the labels are those of table_format.h.
#ifndef TABLE_ROW_FORMAT_H_
#define TABLE_ROW_FORMAT_H_

#include <cstddef>
#include <cstdint>

#include "table/table_format.h"

namespace table {

// Room for the longest "%10.4f" text of any double and its terminator: a
// sign, the 309 digits of the largest double, the point and four decimals.
// The table's angles take ten.
constexpr size_t ANGLE_TEXT_CAPACITY = 316;
// Room for the longest row start: 20 digits, the angle and the separators.
constexpr size_t ROW_START_CAPACITY = 20 + 2 + ANGLE_TEXT_CAPACITY + 2;

// Room for any row that names a hole of a letter plate of letter_holes
// holes: the longest row start, the label column or the longest label (the
// letter, its apostrophes and 20 digits), and the newline.
constexpr size_t row_capacity(uint64_t letter_holes) {
  const uint64_t apostrophes = letter_holes == 0 ? 0 : (letter_holes - 1) / LABEL_CYCLE;
  const uint64_t label = 1 + apostrophes + 20;
  return ROW_START_CAPACITY +
         static_cast<size_t>(label > LABEL_COLUMN_WIDTH ? label : LABEL_COLUMN_WIDTH) + 1;
}

// Writes the row "%8lu  %10.4lf  %14s\n" of the division, its angle and the
// label of letter-plate hole j and number-plate hole k into out, which has
// row_capacity(j + 1) bytes; returns the length (no terminator written).
size_t format_row(char* out, uint64_t division, double angle, uint64_t j, uint64_t k);

// Writes angle as printf's "%10.4f" does (rounded to nearest, ties to even,
// from the exact binary value) into out, which has ANGLE_TEXT_CAPACITY
// bytes; returns the length. The table reader checks each row's angle
// against it.
size_t format_angle(char* out, double angle);

}  // namespace table

#endif  // TABLE_ROW_FORMAT_H_
