// The table of a plan: see plan_table.h.
#include "plates/render/plan_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "table/division_angle.h"
#include "table/row_format.h"
#include "workshop/plan_rows.h"

namespace {

constexpr size_t BLOCK = 1 << 16;

// The turns column and its gap, inserted into a row that format_row wrote
// before its label column: the label column is the last
// max(LABEL_COLUMN_WIDTH, label) bytes before the newline.
size_t insert_turns(char* row, size_t length, HolePair pair, uint64_t turns) {
  const size_t label = 1 + pair.letter / LABEL_CYCLE + std::to_string(pair.number + 1).size();
  const size_t tail = (label > LABEL_COLUMN_WIDTH ? label : LABEL_COLUMN_WIDTH) + 1;
  char field[32];
  std::string digits = std::to_string(turns);
  size_t n = 0;
  for (size_t i = digits.size(); i < TURNS_WIDTH; ++i) field[n++] = ' ';
  digits.copy(field + n, digits.size());  // a field of the row, not a C string
  n += digits.size();
  std::memcpy(field + n, COLUMN_GAP.data(), COLUMN_GAP.size());
  n += COLUMN_GAP.size();
  std::memmove(row + length - tail + n, row + length - tail, tail);
  std::memcpy(row + length - tail, field, n);
  return length + n;
}

}  // namespace

bool plan_table_is_planned(const CrankSteps& steps, const PlanOption& option) {
  return steps.ratio != 1 || !option_is_exact(option);
}

bool write_plan_table(const CrankSteps& steps, const PlanOption& option, const TextSink& sink,
                      const RowsWritten& rows_written) {
  const TwoPlates& p = option.plates;
  const bool planned = plan_table_is_planned(steps, option);
  TableCounts counts;
  counts.divisions = steps.divisions;
  counts.total_holes = p.letter_holes + p.number_holes;
  counts.letter_holes = p.letter_holes;
  counts.number_holes = p.number_holes;
  counts.letter_holes_drilled = p.letter_drilled;
  counts.number_holes_drilled = p.number_drilled;
  counts.ratio = steps.ratio;
  counts.largest_error = plan_error_centiarcsec(option, steps.ratio);
  if (!sink(planned ? table_lines_text(PLANNED_TABLE_HEADER, counts)
                    : table_lines_text(TABLE_HEADER, counts))) {
    return false;
  }
  // The work's angle of each division, formed as the planner forms it.
  const PlatePitches pitches =
      plate_pitches(static_cast<uint32_t>(steps.divisions), p.letter_holes, p.number_holes);
  const PlanRows rows(steps, p);
  const size_t room = row_capacity(p.letter_holes) + TURNS_WIDTH + COLUMN_GAP.size() + 20;
  std::vector<char> block(BLOCK + room);
  size_t used = 0;
  for (uint64_t d = 0; d <= steps.divisions; ++d) {
    const PlanRow row = rows.row(d);
    char* at = block.data() + used;
    size_t length = format_row(at, d, division_angle(pitches, d), row.pair.letter, row.pair.number);
    if (planned) length = insert_turns(at, length, row.pair, row.turns);
    used += length;
    if (used >= BLOCK) {
      if (!sink(std::string_view(block.data(), used))) return false;
      if (rows_written) rows_written(d + 1, used);
      used = 0;
    }
  }
  if (used != 0 && !sink(std::string_view(block.data(), used))) return false;
  return sink(table_lines_text(TABLE_FOOTER, counts));
}

uint64_t plan_table_bytes_at_most(const CrankSteps& steps, uint64_t largest_plate, bool planned) {
  // The header and footer with the widest numbers they can hold.
  TableCounts counts;
  counts.divisions = steps.divisions;
  counts.total_holes = 2 * largest_plate;
  counts.letter_holes = counts.number_holes = largest_plate;
  counts.letter_holes_drilled = counts.number_holes_drilled = largest_plate;
  counts.ratio = steps.ratio;
  counts.largest_error = UINT32_MAX;
  const uint64_t lines = (planned ? table_lines_text(PLANNED_TABLE_HEADER, counts)
                                  : table_lines_text(TABLE_HEADER, counts))
                             .size() +
                         table_lines_text(TABLE_FOOTER, counts).size();
  // The longest row: the widest division and angle, the longest labels,
  // and the widest turns a row can hold.
  const HolePair widest{largest_plate - 1, largest_plate - 1};
  std::vector<char> row(row_capacity(largest_plate) + TURNS_WIDTH + COLUMN_GAP.size() + 40);
  size_t length = format_row(row.data(), steps.divisions, 360.0, widest.letter, widest.number);
  if (planned) length = insert_turns(row.data(), length, widest, steps.turns_per_step + 1);
  return lines + (steps.divisions + 1) * length;
}

std::string byte_size_text(uint64_t bytes) {
  const char* units[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB"};
  size_t unit = 0;
  uint64_t whole = bytes, tenths = 0;
  while (whole >= 1000 && unit + 1 < std::size(units)) {
    tenths = whole % 1000 / 100;
    whole /= 1000;
    ++unit;
  }
  std::string text = std::to_string(whole);
  if (unit > 0 && whole < 100) text += "." + std::to_string(tenths);
  return text + " " + units[unit];
}

std::string plan_table_text(const CrankSteps& steps, const PlanOption& option) {
  std::string text;
  // Made once at its full size: a table of hundreds of megabytes grown by
  // doubling would need half as much again, in the page's memory too.
  text.reserve(plan_table_bytes_at_most(
      steps, std::max(option.plates.letter_holes, option.plates.number_holes),
      plan_table_is_planned(steps, option)));
  write_plan_table(steps, option, [&](std::string_view piece) {
    text.append(piece);
    return true;
  });
  return text;
}
