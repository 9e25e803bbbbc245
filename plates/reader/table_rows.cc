// A division table's rows checked: see table_rows.h.
#include "plates/reader/table_rows.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "io/progress.h"
#include "plates/render/hole_label.h"
#include "table/alignment.h"
#include "table/row_format.h"
#include "workshop/crank_steps.h"
#include "workshop/plan_rows.h"
#include "workshop/plan_search.h"
#include "workshop/plate_lattice.h"
#include "workshop/work_tolerance.h"

using io::progress_rows;
using io::PROGRESS_STRIDE;
using table::ANGLE_TEXT_CAPACITY;
using table::format_angle;
using table::letter_label;
using table::number_label;
using table::parse_count;
using table::plate_pitches;
using table::PlatePitches;
using table::TABLE_FOOTER;
using vernier::DivisionCursor;
using vernier::HoleLattice;
using vernier::make_hole_lattice;
using workshop::crank_steps;
using workshop::CrankSteps;
using workshop::Fraction;
using workshop::HolePair;
using workshop::Labelling;
using workshop::nearest_multiple;
using workshop::pair_place;
using workshop::PLANNED_PLATE_MAX;
using workshop::plate_lattice;
using workshop::PlateLattice;
using workshop::u128;
using workshop::work_error_centiarcsec;

namespace plates::reader {

namespace {

// The blank-separated fields of a line, up to one more than a row has, so
// that a line of too many fields is seen as one. A row of vernier's own
// table has three fields; a planned table's has the crank turns too.
constexpr size_t ROW_FIELDS = 3;
constexpr size_t PLANNED_ROW_FIELDS = 4;
struct RowFields {
  std::string_view field[PLANNED_ROW_FIELDS + 1];
  size_t count = 0;
};

RowFields split_fields(std::string_view line, size_t row_fields) {
  RowFields fields;
  size_t at = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (at < line.size() && fields.count < row_fields - 1) {
    while (at < line.size() && blank(line[at])) ++at;
    const size_t start = at;
    while (at < line.size() && !blank(line[at])) ++at;
    if (at > start) fields.field[fields.count++] = line.substr(start, at - start);
  }
  // The last field, the label, is the longest by far (an apostrophe for
  // every 52 letter-plate holes): it is the rest of the line without its
  // blanks at either end, and a blank inside it makes one field too many.
  while (at < line.size() && blank(line[at])) ++at;
  size_t end = line.size();
  while (end > at && blank(line[end - 1])) --end;
  if (end > at) {
    const std::string_view rest = line.substr(at, end - at);
    fields.field[fields.count++] = rest;
    if (std::memchr(rest.data(), ' ', rest.size()) != nullptr ||
        std::memchr(rest.data(), '\t', rest.size()) != nullptr) {
      ++fields.count;
    }
  }
  return fields;
}

// A sum of the Turns column, which a damaged table can take past 64 bits.
std::string turns_text(u128 turns) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(turns % 10)));
    turns /= 10;
  } while (turns != 0);
  return digits;
}

// How far a crank place is from a division's: "0.99976 of a turn", or "a
// whole turn or more". For the message only; the check is made exactly.
std::string turn_distance_text(Fraction turns) {
  if (turns.num >= turns.den) return "a whole turn or more";
  char text[32];
  std::snprintf(text, sizeof text, "%.5f of a turn",
                static_cast<double>(turns.num) / static_cast<double>(turns.den));
  return text;
}

std::string two_digits(uint64_t v) {
  return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

// Hundredths of a second of arc as the table writes them: "9.78".
std::string centiarcsec_text(uint64_t centiarcsec) {
  return std::to_string(centiarcsec / 100) + "." + two_digits(centiarcsec % 100);
}

}  // namespace

bool RowChecks::read_rows() {
  const PlatePitches pitches =
      plate_pitches(table_->divisions, table_->letter_holes, table_->number_holes);
  if (table_->planned &&
      (table_->letter_holes > PLANNED_PLATE_MAX || table_->number_holes > PLANNED_PLATE_MAX)) {
    return lines_->fail(
        count_lines_.letter_holes,
        "a planned table's plates have at most " + std::to_string(PLANNED_PLATE_MAX) + " holes");
  }
  const HoleLattice lattice = make_hole_lattice(pitches);
  uint64_t expected = 0;  // the division the next row should have
  for (;;) {
    if (!lines_->next(TABLE_FOOTER[0].part)) return false;
    const uint64_t at = lines_->number();
    if (lines_->line().empty()) return at_end(lattice, expected, at);
    const std::optional<TableRow> row = check_row(pitches, at, expected);
    if (!row) return false;
    if (row->division > expected && !check_missing(lattice, expected, row->division - 1, at)) {
      return false;
    }
    table_->letter_used.insert(row->holes.letter);
    table_->number_used.insert(row->holes.number);
    if (visit_) visit_(*table_, *row);
    if ((row->division & (PROGRESS_STRIDE - 1)) == 0)
      progress_rows(row->division + 1, table_->divisions + uint64_t{1}, 0);
    expected = row->division + 1;
  }
}

// The footer's blank first line, on line at, once the rows up to division
// expected have come.
bool RowChecks::at_end(const HoleLattice& lattice, uint64_t expected, uint64_t at) {
  return (expected > table_->divisions ||
          check_missing(lattice, expected, table_->divisions, at)) &&
         check_stated_error();
}

// The fields of the row on line at, which must come at or after division
// expected; nothing (and the fault) when they are not a row's.
std::optional<RowChecks::RowText> RowChecks::split_row(uint64_t at, uint64_t expected) {
  const size_t row_fields = table_->planned ? PLANNED_ROW_FIELDS : ROW_FIELDS;
  const RowFields fields = split_fields(lines_->line(), row_fields);
  const std::optional<uint64_t> division =
      fields.count == row_fields ? parse_count(fields.field[0]) : std::nullopt;
  if (!division) {
    lines_->fail(at, table_->planned
                         ? "not a row of the table: expected a division, its angle, the crank "
                           "turns and a pair of holes, as \"1  0.0167  0  H8\""
                         : "not a row of the table: expected a division, its angle and a pair of "
                           "holes, as \"1  60.0000  B2\"");
    return std::nullopt;
  }
  if (*division > table_->divisions) {
    lines_->fail(at, "division " + std::to_string(*division) + " is beyond the table's " +
                         std::to_string(table_->divisions) + " divisions");
    return std::nullopt;
  }
  if (*division < expected) {
    lines_->fail(at, "division " + std::to_string(*division) + " comes after division " +
                         std::to_string(expected - 1) + ": the rows must ascend");
    return std::nullopt;
  }
  if (!table_->planned) return RowText{*division, 0, fields.field[1], fields.field[2]};
  // The turns column; the pair is then the last field, as in a table of the
  // planner's own.
  const std::optional<uint64_t> turns = parse_count(fields.field[2]);
  if (!turns) {
    lines_->fail(at, "crank turns " + std::string(fields.field[2]) +
                         " are not a count of whole turns: expected digits, as \"0\"");
    return std::nullopt;
  }
  return RowText{*division, *turns, fields.field[1], fields.field[3]};
}

// The row on line at, which must come at or after division expected.
std::optional<TableRow> RowChecks::check_row(const PlatePitches& pitches, uint64_t at,
                                             uint64_t expected) {
  const std::optional<RowText> row = split_row(at, expected);
  if (!row) return std::nullopt;
  const double theta = division_angle(pitches, row->division);
  char formatted[ANGLE_TEXT_CAPACITY];
  std::string_view expected_angle(formatted, format_angle(formatted, theta));
  expected_angle.remove_prefix(
      std::min(expected_angle.find_first_not_of(' '), expected_angle.size()));
  if (row->angle != expected_angle) {
    lines_->fail(at, "angle " + std::string(row->angle) + " is not the angle of division " +
                         std::to_string(row->division) + " (" + std::string(expected_angle) + ")");
    return std::nullopt;
  }
  const std::optional<HolePair> pair = check_pair(at, row->label);
  if (!pair) return std::nullopt;
  if (table_->planned) {
    if (!check_planned_row(at, *row, *pair)) return std::nullopt;
  } else if (!holes_aligned(pitches, theta, pair->letter, pair->number)) {
    lines_->fail(at, "holes " + std::string(row->label) + " are not in line at division " +
                         std::to_string(row->division) + " (" + std::string(expected_angle) +
                         " deg)");
    return std::nullopt;
  }
  return TableRow{row->division, *pair, row->turns};
}

// The pair of holes a row's label names, on the table's plates; nothing
// (and the fault) when it names none.
std::optional<HolePair> RowChecks::check_pair(uint64_t at, std::string_view label) {
  const std::optional<HolePair> pair = render::parse_pair_label(label);
  if (!pair) {
    lines_->fail(at, quoted(label) +
                         " is not a pair of holes: expected a letter, its apostrophes and a "
                         "number, as \"B2\"");
    return std::nullopt;
  }
  if (pair->letter >= table_->letter_holes) {
    lines_->fail(at, "hole " + letter_label(pair->letter) + " of " + std::string(label) +
                         " is not on a letter plate of " + std::to_string(table_->letter_holes) +
                         " holes");
    return std::nullopt;
  }
  if (pair->number >= table_->number_holes) {
    lines_->fail(at, "hole " + number_label(pair->number) + " of " + std::string(label) +
                         " is not on a number plate of " + std::to_string(table_->number_holes) +
                         " holes");
    return std::nullopt;
  }
  return pair;
}

// A planned table's row: its pair in line at its division within the
// stated error, and the crank turns so far bringing the crank to it.
bool RowChecks::check_planned_row(uint64_t at, const RowText& row, HolePair pair) {
  const DivisionTable& t = *table_;
  const Fraction off =
      planned_row_error(t.divisions, t.ratio, t.letter_holes, t.number_holes, row.division, pair);
  const uint64_t off_centiarcsec = work_error_centiarcsec(off, t.ratio);
  rows_largest_error_ = std::max(rows_largest_error_, off_centiarcsec);
  if (!planned_row_within(off, t.ratio, t.largest_error_centiarcsec)) {
    return lines_->fail(at, "holes " + std::string(row.label) + " are not in line at division " +
                                std::to_string(row.division) +
                                " within the table's largest error (" +
                                centiarcsec_text(off_centiarcsec) + " seconds of arc at the work)");
  }
  // In line modulo a turn is not enough: done as the header says (the
  // row's whole turns from the previous row's pair, then on, less than a
  // turn, to this row's pair), the rows must bring the crank to this pair
  // at the division's own turn.
  const uint64_t place = pair_place(t.letter_holes, t.number_holes, pair);
  const u128 so_far = crank_turns_ + row.turns + (place < crank_place_ ? 1 : 0);
  const Fraction off_place = planned_place_error(t.divisions, t.ratio, t.letter_holes,
                                                 t.number_holes, row.division, so_far, pair);
  if (!planned_row_within(off_place, t.ratio, t.largest_error_centiarcsec)) {
    return lines_->fail(
        at, "the table is damaged: done as its header says, its Turns up to division " +
                std::to_string(row.division) + " and holes " + std::string(row.label) +
                " put the crank " + turn_distance_text(off_place) + " from where division " +
                std::to_string(row.division) + " lies (" + turns_text(so_far) +
                (so_far == 1 ? " whole turn" : " whole turns") + " from division 0)");
  }
  crank_place_ = place;
  crank_turns_ = so_far;
  return true;
}

// The divisions first to last have no row, which line at should have held.
// The planner writes a row for every division that a pair of holes reaches,
// so a pair in line at any of them means rows were lost.
bool RowChecks::check_missing(const HoleLattice& lattice, uint64_t first, uint64_t last,
                              uint64_t at) {
  if (table_->planned) return check_missing_planned(first, last, at);
  for (DivisionCursor cursor = division_cursor(lattice, first); cursor.division <= last;
       advance_cursor(cursor)) {
    if (const std::optional<HolePair> pair = cursor_first_pair(cursor)) {
      return lines_->fail(at, "the table is damaged: it has no row for division " +
                                  std::to_string(cursor.division) + ", though holes " +
                                  render::pair_label(*pair) + " are in line there");
    }
  }
  return true;
}

// The same for a planned table, by its own rule: a division is reached when
// the multiple of 1/L nearest its crank position is within the table's
// largest error.
bool RowChecks::check_missing_planned(uint64_t first, uint64_t last, uint64_t at) {
  const DivisionTable& t = *table_;
  const CrankSteps steps = crank_steps(t.divisions, t.ratio);
  const PlateLattice plates = plate_lattice(t.letter_holes, t.number_holes);
  for (uint64_t d = first; d <= last; ++d) {
    const uint64_t p = division_position(steps, d);
    const uint64_t m = nearest_multiple(p, steps.positions, plates.multiples);
    const HolePair pair = pair_at_multiple(plates, m, Labelling::FIRST_LETTER_HOLE);
    const Fraction off =
        planned_row_error(t.divisions, t.ratio, t.letter_holes, t.number_holes, d, pair);
    if (planned_row_within(off, t.ratio, t.largest_error_centiarcsec)) {
      return lines_->fail(at, "the table is damaged: it has no row for division " +
                                  std::to_string(d) + ", though holes " + render::pair_label(pair) +
                                  " are in line there");
    }
  }
  return true;
}

// A planned table states the largest error of its own rows, rounded up to
// the hundredth as the planner states it: a larger number would vouch for
// rows that no plan of that error has. Checked once the rows are read,
// naming the header's line.
bool RowChecks::check_stated_error() {
  if (!table_->planned || rows_largest_error_ == table_->largest_error_centiarcsec) return true;
  return lines_->fail(count_lines_.largest_error,
                      "the table is damaged: it states a largest error of " +
                          centiarcsec_text(table_->largest_error_centiarcsec) +
                          " seconds of arc, but the largest of its rows is " +
                          centiarcsec_text(rows_largest_error_));
}

}  // namespace plates::reader
