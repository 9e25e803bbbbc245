// Pieces of a table row on their own, for the tests and fuzzers that hold the
// row formatter (table/row_format.h) to printf: a hole label spelled out as
// a string, and the division and angle columns of a row.
#ifndef REFERENCE_ROW_TEXT_H_
#define REFERENCE_ROW_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace reference {

// Replaces label with the name of letter-plate hole j and number-plate hole k,
// spelled from the alphabet directly rather than by the row formatter.
void build_hole_label(uint64_t j, uint64_t k, std::string& label);

// Writes "%8lu  %10.4lf  " for the division and its angle into out, which
// has ROW_START_CAPACITY bytes, as the row formatter writes the start of a
// row; returns the length (no terminator written).
size_t format_row_start(char* out, uint64_t division, double angle);

}  // namespace reference

#endif  // REFERENCE_ROW_TEXT_H_
