// The most an output can take: see output_bounds.h.
#include "plates/render/output_bounds.h"

#include <algorithm>

#include "table/table_format.h"

using table::LABEL_CYCLE;

namespace plates::render {

namespace {

// The most holes of an index circle of a head (heads_file.h's limit).
constexpr uint64_t CIRCLE_HOLES_MAX = 1000;

// The words of a step's line, not its numbers and labels: a pair of plates'
// step is worded in under 100 bytes; a method's (compound indexing's two
// moves, differential's gears) in under 320.
constexpr uint64_t STEP_WORDS_PLATES = 160;
constexpr uint64_t STEP_WORDS_METHODS = 400;
// A step line names at most this many numbers and labels.
constexpr uint64_t STEP_NUMBERS = 8;
constexpr uint64_t STEP_LABELS = 3;
// The title, the column names, the start's and the last line's words.
constexpr uint64_t STEP_LIST_FIXED = 4096;

// Per hole: a drilling list's row (about 50 bytes with its numbers), the
// drawing's circle and label (about 250), the program's moves (about 80,
// two lines with a rotary axis); and what each has besides the holes.
constexpr uint64_t LIST_ROW = 128;
constexpr uint64_t LIST_FIXED = 1024;
constexpr uint64_t DRAWING_HOLE = 512;
constexpr uint64_t DRAWING_FIXED = 65536;
constexpr uint64_t PROGRAM_HOLE = 256;
constexpr uint64_t PROGRAM_FIXED = 65536;
// A step sheet: its first pages' plan and drawings (per hole drawn), then
// each step's row, under 40 bytes in its compressed page.
constexpr uint64_t SHEET_FIXED = 1 << 20;
constexpr uint64_t SHEET_HOLE = 2048;
constexpr uint64_t SHEET_STEP = 512;

uint64_t digits(uint64_t value) {
  uint64_t count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

// A pair of holes' label on plates of up to holes holes: a letter, an
// apostrophe for each further 52, the number.
uint64_t label_bytes(uint64_t holes) {
  return 1 + (holes == 0 ? 0 : (holes - 1) / LABEL_CYCLE) + digits(holes);
}

uint64_t holes_at_most(const OutputLimits& limits) {
  return 2 * limits.largest_plate;
}

// a * b, or UINT64_MAX where it would not fit: a size past that is no disk's.
uint64_t times(uint64_t a, uint64_t b) {
  return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

uint64_t plus(uint64_t a, uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

}  // namespace

uint64_t step_list_bytes_at_most(const OutputLimits& limits) {
  const uint64_t widest =
      std::max({limits.divisions, limits.ratio + 1, limits.largest_plate, CIRCLE_HOLES_MAX});
  const uint64_t line = (limits.methods ? STEP_WORDS_METHODS : STEP_WORDS_PLATES) +
                        STEP_NUMBERS * digits(widest) +
                        STEP_LABELS * label_bytes(limits.largest_plate);
  return plus(STEP_LIST_FIXED + line, times(plus(limits.divisions, 1), line));
}

uint64_t drilling_list_bytes_at_most(const OutputLimits& limits) {
  return LIST_FIXED + holes_at_most(limits) * (LIST_ROW + label_bytes(limits.largest_plate));
}

uint64_t drawing_bytes_at_most(const OutputLimits& limits) {
  return DRAWING_FIXED +
         holes_at_most(limits) * (DRAWING_HOLE + 2 * label_bytes(limits.largest_plate));
}

uint64_t drilling_program_bytes_at_most(const OutputLimits& limits) {
  return PROGRAM_FIXED + holes_at_most(limits) * (PROGRAM_HOLE + label_bytes(limits.largest_plate));
}

uint64_t step_sheet_bytes_at_most(const OutputLimits& limits) {
  return plus(SHEET_FIXED + holes_at_most(limits) * SHEET_HOLE,
              times(limits.sheet_steps, SHEET_STEP + 2 * label_bytes(limits.largest_plate)));
}

}  // namespace plates::render
