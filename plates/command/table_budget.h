// Whether a plan's division table is worth writing: a table of billions of
// rows is hundreds of gigabytes, which nobody wants in the current folder
// unasked, and which no disk may have room for. vernier-plates plan asks
// before the search, from the most the table can take
// (plan_table_bytes_at_most()), and shows the plan either way.
#ifndef PLATES_COMMAND_TABLE_BUDGET_H_
#define PLATES_COMMAND_TABLE_BUDGET_H_

#include <cstdint>
#include <optional>
#include <string>

// A table larger than this is written only when its name is given.
constexpr uint64_t TABLE_BYTES_UNASKED = 1000000000;

// Why a table of at most bytes is not to be written at path: it would not
// fit in the free space of its folder, or, its name not given (named
// false), it is above TABLE_BYTES_UNASKED. A device or a FIFO is written in
// place, however large. Returns the words the plan shows instead of
// "Wrote", naming the size and what to give to write it anyway, or nothing
// when the table is to be written.
std::optional<std::string> table_too_large(const std::string& path, uint64_t bytes, bool named);

#endif  // PLATES_COMMAND_TABLE_BUDGET_H_
