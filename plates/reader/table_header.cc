// A division table's header and footer checked: see table_header.h.
#include "plates/reader/table_header.h"

#include <string>

#include "workshop/plan_search.h"
#include "workshop/work_tolerance.h"

using table::EARLIER_TURNS_MEANING;
using table::PLANNED_HEADER_SHARED;
using table::PLANNED_TABLE_HEADER;
using table::TABLE_FOOTER;
using table::TABLE_HEADER;
using table::TableField;
using table::TableLine;
using table::TURNS_MEANING;
using workshop::RATIO_MAX;
using workshop::TOLERANCE_MAX_ARCSEC;

namespace plates::reader {

namespace {

// A plate has 2 to 2^32 - 1 holes, and a turn as many divisions.
constexpr uint64_t MIN_COUNT = 2;
// Keeps the counts within 32 bits, on which the row errors rely: the product of both plates and
// the divisions then stays below 2^96 and fits their 128-bit integers.
constexpr uint64_t MAX_COUNT = UINT32_MAX;

}  // namespace

// On false the fault is already recorded in lines_ and the counts in *table are not filled in,
// though planned may be set.
bool HeaderChecks::read_header(DivisionTable* table) {
  // Both kinds of table begin alike; the line after the plate sizes tells
  // a planned one.
  if (!read_lines(std::span(TABLE_HEADER).first(PLANNED_HEADER_SHARED))) return false;
  // Only a look ahead: once put back, the same line is handed out again by the next call, so
  // read_lines() still checks it and stores its count.
  if (!lines_->next(TABLE_HEADER[PLANNED_HEADER_SHARED].part)) return false;
  lines_->put_back();
  // A line that fits neither kind counts as a plain table's, so the message then quotes the line
  // that a plain table has here.
  table->planned =
      match_table_line(PLANNED_TABLE_HEADER[PLANNED_HEADER_SHARED], lines_->line()).has_value();
  if (!read_lines(table->planned ? std::span(PLANNED_TABLE_HEADER).subspan(PLANNED_HEADER_SHARED)
                                 : std::span(TABLE_HEADER).subspan(PLANNED_HEADER_SHARED))) {
    return false;
  }
  // Copied for a planned table only: counts_.ratio starts at 0, and the row errors multiply and
  // divide by table->ratio, so a plain table has to keep the ratio it came with.
  if (table->planned) {
    table->ratio = counts_.ratio;
    table->largest_error_centiarcsec = counts_.largest_error;
  }
  // The cast loses nothing, as check_count() refuses a count above MAX_COUNT.
  table->divisions = static_cast<uint32_t>(counts_.divisions);
  table->letter_holes = counts_.letter_holes;
  table->number_holes = counts_.number_holes;
  // The sets can be made only now, with the plate sizes known and checked: a set's size is fixed
  // when it is made, and insert() takes only holes below it.
  table->letter_used = HoleSet(counts_.letter_holes);
  table->number_used = HoleSet(counts_.number_holes);
  return true;
}

// To be called once every row's holes are in letter_used and number_used, since the totals are
// compared with those sets.
bool HeaderChecks::read_footer(DivisionTable* table) {
  static_assert(TABLE_FOOTER[0].field == TableField::NONE && TABLE_FOOTER[0].before.empty());
  if (!read_lines(std::span(TABLE_FOOTER).subspan(1))) return false;
  table->letter_total = counts_.letter_holes_drilled;
  table->number_total = counts_.number_holes_drilled;
  // Text after the totals is reported before totals that disagree, as read_to_end() runs first.
  return lines_->read_to_end() && check_totals(*table);
}

// Lines of the header or footer, in order, each checked as soon as it is
// read, so that the message names the first line at fault.
bool HeaderChecks::read_lines(std::span<const TableLine> expected) {
  for (const TableLine& format : expected) {
    if (!lines_->next(format.part)) return false;
    const std::string_view line = lines_->line();
    const uint64_t at = lines_->number();
    const std::optional<uint64_t> count = match_table_line(format, line);
    // Tried only on a line that failed to match, so that an older table gets advice on what to do
    // instead of the general message below.
    if (!count && format.before == TURNS_MEANING && line == EARLIER_TURNS_MEANING) {
      return lines_->fail(
          at,
          "this table was written by an earlier version of vernier-plates, whose Turns "
          "column counted how often the crank passes its zero, not the turns to make: "
          "plan it again with vernier-plates plan");
    }
    if (!count) {
      return lines_->fail(at, "not a division table: " +
                                  std::string(at == 1 ? "it does not begin with " : "expected ") +
                                  quoted(table_line_pattern(format)));
    }
    // A line without a count has no slot and is only matched. The count and its line number are
    // stored before check_count() runs, because check_total_holes() reads both from there.
    if (uint64_t* slot = table_count(counts_, format.field)) {
      *slot = *count;
      *table_count(count_lines_, format.field) = at;
      if (!check_count(format.field, *count)) return false;
    }
  }
  return true;
}

bool HeaderChecks::check_count(TableField field, uint64_t count) {
  const uint64_t at = lines_->number();
  switch (field) {
    case TableField::DIVISIONS:
      if (count >= MIN_COUNT && count <= MAX_COUNT) return true;
      return lines_->fail(at, "a table of " + std::to_string(count) +
                                  " divisions: the planner divides a turn into 2 to " +
                                  std::to_string(MAX_COUNT) + " divisions");
    case TableField::LETTER_HOLES:
    case TableField::NUMBER_HOLES:
      return check_plates(field, count);
    case TableField::TOTAL_HOLES:
      // The total has no range of its own; it is held against the sum of the plates.
      return check_total_holes();
    case TableField::RATIO:
      if (count >= 1 && count <= RATIO_MAX) return true;
      return lines_->fail(at, "a dividing head of ratio " + std::to_string(count) +
                                  ": the planner takes ratios from 1 to " +
                                  std::to_string(RATIO_MAX));
    // The count is in hundredths of an arc second, hence the limit times 100. For the message,
    // 6005 gives 60, and 5 + 100 = "105" without its first digit gives "05": 60.05.
    case TableField::LARGEST_ERROR: {
      if (count <= TOLERANCE_MAX_ARCSEC * 100) return true;
      // Quoted as the line has it, with its two decimals.
      const std::string cents = std::to_string(count % 100 + 100).substr(1);
      return lines_->fail(at, "a largest error of " + std::to_string(count / 100) + "." + cents +
                                  " seconds of arc: the planner allows at most " +
                                  std::to_string(TOLERANCE_MAX_ARCSEC));
    }
    // The counts of drilled holes pass here and are checked in check_totals(), against the rows.
    default:
      return true;
  }
}

// A plate's count of holes, once read.
bool HeaderChecks::check_plates(TableField field, uint64_t count) {
  // The range comes first, so the sum of the plates in check_total_holes() adds two numbers below
  // 2^32 and cannot overflow 64 bits.
  if (count < MIN_COUNT || count > MAX_COUNT) {
    return lines_->fail(lines_->number(),
                        std::string(field == TableField::LETTER_HOLES ? "a letter" : "a number") +
                            " plate of " + std::to_string(count) + " holes: a plate has 2 to " +
                            std::to_string(MAX_COUNT) + " holes");
  }
  return check_total_holes();
}

// Once the total and both plates are read.
bool HeaderChecks::check_total_holes() {
  // Called after each of the three counts, so their order in the header does not matter. A line
  // number of 0 means not read yet, and the last of the three to arrive makes the comparison.
  const uint64_t total_line = count_lines_.total_holes;
  if (total_line == 0 || count_lines_.letter_holes == 0 || count_lines_.number_holes == 0) {
    return true;
  }
  if (counts_.total_holes == counts_.letter_holes + counts_.number_holes) return true;
  // Said at the line of the total, even when a plate's line was the last one read.
  return lines_->fail(total_line, "the table gives " + std::to_string(counts_.total_holes) +
                                      " holes in all, but its plates have " +
                                      std::to_string(counts_.letter_holes) + " + " +
                                      std::to_string(counts_.number_holes));
}

// size() counts different holes, so a hole that many rows share counts once, just as it is drilled
// once. The letter plate is compared first, and only the first mismatch is reported, at the footer
// line that states it.
bool HeaderChecks::check_totals(const DivisionTable& table) {
  const uint64_t letters = table.letter_used.size();
  const uint64_t numbers = table.number_used.size();
  if (letters != table.letter_total) {
    return lines_->fail(count_lines_.letter_holes_drilled,
                        "the table gives " + std::to_string(table.letter_total) +
                            " holes to drill on the letter plate, but its rows use " +
                            std::to_string(letters));
  }
  if (numbers != table.number_total) {
    return lines_->fail(count_lines_.number_holes_drilled,
                        "the table gives " + std::to_string(table.number_total) +
                            " holes to drill on the number plate, but its rows use " +
                            std::to_string(numbers));
  }
  return true;
}

}  // namespace plates::reader
