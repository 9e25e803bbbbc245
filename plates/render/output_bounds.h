// The most bytes each output of a plan can take, worked out before the
// search from what bounds it, so that an output that could fill the disk is
// refused before any work (the division table's is plan_table.h's).
//
// What bounds them: a step list has a line for each division 0 to N, whose
// numbers are none wider than the widest of N, the ratio, the largest plate
// and circle, and whose labels are none longer than the largest plate's; a
// drilling list, drawing and drilling program have a line or a few for each
// hole of two plates of at most the largest plate's holes; a step sheet
// prints the steps of its range. Each line's words are at most the longest
// any method's writer words it with (the tests hold every writer to these).
#ifndef PLATES_RENDER_OUTPUT_BOUNDS_H_
#define PLATES_RENDER_OUTPUT_BOUNDS_H_

#include <cstdint>

namespace plates::render {

struct OutputLimits {
  uint64_t divisions;      // N: the positions of the work
  uint64_t ratio;          // the head's
  uint64_t largest_plate;  // the most holes a drilled plate may have
  bool methods;            // every method (a head), or the plates alone
  uint64_t sheet_steps;    // the steps the step sheet prints
};

uint64_t step_list_bytes_at_most(const OutputLimits& limits);
uint64_t drilling_list_bytes_at_most(const OutputLimits& limits);
uint64_t drawing_bytes_at_most(const OutputLimits& limits);
uint64_t drilling_program_bytes_at_most(const OutputLimits& limits);
uint64_t step_sheet_bytes_at_most(const OutputLimits& limits);

}  // namespace plates::render

#endif  // PLATES_RENDER_OUTPUT_BOUNDS_H_
