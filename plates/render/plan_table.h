// The division table of a two-plate plan from the workshop planner.
//
// The layout is the table format's (table/table_format.h): for plates on
// the spindle (ratio 1) and an exact plan exactly the table the planner
// writes for itself, so that vernier-plates reads it as one of those; for a
// dividing head, or a plan within a tolerance, the planned variant, whose
// header names the ratio and the largest error and whose rows give the
// whole crank turns from the previous division.
//
// The rows are streamed in blocks to a narrow sink, so that the table needs
// no memory that grows with N, and the same text goes to a file, a string
// or a test.
#ifndef PLATES_RENDER_PLAN_TABLE_H_
#define PLATES_RENDER_PLAN_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "plates/render/piece_sink.h"
#include "table/table_format.h"
#include "workshop/plan_search.h"

// Takes the next piece of the text; returns false when it could not be
// written, which ends the table.
using TextSink = PieceSink;

// Whether the plan's table is the planned variant.
bool plan_table_is_planned(const CrankSteps& steps, const PlanOption& option);

// Told how many rows are written, after each piece of rows: a long table's
// progress, for whoever shows it.
using RowsWritten = std::function<void(uint64_t rows, uint64_t bytes)>;

// Writes the table of a TWO_PLATE option; false when the sink refused.
bool write_plan_table(const CrankSteps& steps, const PlanOption& option, const TextSink& sink,
                      const RowsWritten& rows_written = nullptr);

// The most bytes the table of a plan can take, its plates of up to
// largest_plate holes, planned or not: from its longest row, known before
// the search, so that a table too large to want is not begun.
uint64_t plan_table_bytes_at_most(const CrankSteps& steps, uint64_t largest_plate, bool planned);

// "190.4 GB", "12.3 MB", "950 kB", "12 bytes": a size for a message, in
// decimal units, rounded down.
std::string byte_size_text(uint64_t bytes);

// The whole table as a string, for the tests and the small tables.
std::string plan_table_text(const CrankSteps& steps, const PlanOption& option);

#endif  // PLATES_RENDER_PLAN_TABLE_H_
