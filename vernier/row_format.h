// Formatting the rows of the division table without printf.
//
// A table has N + 1 rows, tens of millions for the finest dividing plates, so
// each row is assembled by hand: byte for byte what printf gives for
// "%8lu  %10.4lf  " followed by the label right-aligned in 14 columns.
#ifndef VERNIER_ROW_FORMAT_H_
#define VERNIER_ROW_FORMAT_H_

#include <cstddef>
#include <cstdint>

// Room for the longest "%10.4f" text of any double and its terminator: a
// sign, the 309 digits of the largest double, the point and four decimals.
// The table's angles take ten.
constexpr size_t ANGLE_TEXT_CAPACITY = 316;
// Room for the longest row start: 20 digits, the angle and the separators.
constexpr size_t ROW_START_CAPACITY = 20 + 2 + ANGLE_TEXT_CAPACITY + 2;

// Writes "%8lu  %10.4lf  " for the division and its angle into out, which
// has ROW_START_CAPACITY bytes; returns the length (no terminator written).
size_t format_row_start(char* out, uint64_t division, double angle);

// Writes angle as printf's "%10.4f" does (rounded to nearest, ties to even,
// from the exact binary value) into out, which has ANGLE_TEXT_CAPACITY
// bytes; returns the length.
size_t format_angle(char* out, double angle);

#endif  // VERNIER_ROW_FORMAT_H_
