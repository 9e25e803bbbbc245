// Reading and checking a division table: see table_reader.h.
#include "plates/reader/table_reader.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "io/progress.h"
#include "plates/render/hole_label.h"
#include "table/alignment.h"
#include "table/row_format.h"
#include "table/table_format.h"
#include "vernier/hole_finder.h"
#include "workshop/crank_steps.h"
#include "workshop/plan_rows.h"
#include "workshop/plan_search.h"
#include "workshop/plate_lattice.h"

using io::progress_rows;
using io::PROGRESS_STRIDE;
using table::ANGLE_TEXT_CAPACITY;
using table::EARLIER_TURNS_MEANING;
using table::format_angle;
using table::letter_label;
using table::number_label;
using table::parse_count;
using table::PLANNED_HEADER_SHARED;
using table::PLANNED_TABLE_HEADER;
using table::plate_pitches;
using table::PlatePitches;
using table::TABLE_FOOTER;
using table::TABLE_HEADER;
using table::TableCounts;
using table::TableField;
using table::TableLine;
using table::TURNS_MEANING;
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
using workshop::RATIO_MAX;
using workshop::TOLERANCE_MAX_ARCSEC;
using workshop::u128;

namespace plates::reader {

namespace {

// No line of a real table comes near this (a label grows by one apostrophe
// for every 52 letter-plate holes); it stops a file without line ends, such
// as a device that never ends, from being read whole into one line.
constexpr size_t MAX_LINE_LENGTH = 1 << 20;
// The reader's buffer holds the longest line and a good read beside it.
constexpr size_t READ_CHUNK = 1 << 20;
constexpr size_t BUFFER_SIZE = MAX_LINE_LENGTH + READ_CHUNK;

// The lines of a file, read a buffer at a time: a table of millions of rows
// is cut into lines where they lie in the buffer, not copied byte by byte.
class LineReader {
 public:
  explicit LineReader(std::FILE* in) : in_(in), buffer_(std::make_unique<char[]>(BUFFER_SIZE)) {}

  enum Result { LINE, END, TOO_LONG, READ_ERROR };

  // The next line without its end ("\n", or "\r\n" from a Windows machine),
  // valid until the next call. A last line without a line end still counts.
  Result next(std::string_view& line) {
    for (;;) {
      const char* start = buffer_.get() + begin_;
      const size_t available = end_ - begin_;
      if (const void* end = std::memchr(start, '\n', available)) {
        const auto length = static_cast<size_t>(static_cast<const char*>(end) - start);
        if (length > MAX_LINE_LENGTH) return TOO_LONG;
        begin_ += length + 1;
        return found(line, start, length, false);
      }
      if (available > MAX_LINE_LENGTH) return TOO_LONG;
      if (at_end_) {
        if (available == 0) return END;
        begin_ = end_;
        return found(line, start, available, true);
      }
      // Only the start of the next line moves, to make room for the rest.
      std::memmove(buffer_.get(), start, available);
      begin_ = 0;
      end_ = available;
      const size_t got = std::fread(buffer_.get() + end_, 1, BUFFER_SIZE - end_, in_);
      end_ += got;
      if (got == 0) {
        if (std::ferror(in_)) {
          error_number_ = errno;
          return READ_ERROR;
        }
        at_end_ = true;
      }
    }
  }

  uint64_t number() const { return number_; }
  // Whether the line last read was cut off by the end of the file.
  bool unterminated() const { return unterminated_; }
  int error_number() const { return error_number_; }

 private:
  Result found(std::string_view& line, const char* start, size_t length, bool unterminated) {
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    unterminated_ = unterminated;
    ++number_;
    return LINE;
  }

  std::FILE* in_;
  std::unique_ptr<char[]> buffer_;
  size_t begin_ = 0;  // the unread part of the buffer
  size_t end_ = 0;
  bool at_end_ = false;
  uint64_t number_ = 0;
  int error_number_ = 0;
  bool unterminated_ = false;
};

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

std::string quoted(std::string_view text) {
  std::string q = "\"";
  q.append(text);
  q += '"';
  return q;
}

// A plate has 2 to 2^32 - 1 holes, and a turn as many divisions.
constexpr uint64_t MIN_COUNT = 2;
constexpr uint64_t MAX_COUNT = UINT32_MAX;

struct Parser {
  LineReader lines;
  std::string name;
  DivisionTable* table;
  const RowVisitor& visit;
  std::optional<TableError> error = std::nullopt;
  std::string_view line = {};
  TableCounts counts = {};
  // The line of the header or footer that stated each count, 0 before then.
  TableCounts count_lines = {};
  // Where a planned table's rows have put the crank so far: its whole turns
  // from division 0 and the place in the turn of the last row's pair, in
  // 1/(A*B) of a turn.
  u128 crank_turns = 0;
  uint64_t crank_place = 0;

  bool fail(uint64_t at, std::string message) {
    // A faulty last line that the file cuts off before its line end is most
    // likely a table whose writing stopped short; say so, not what the
    // stump looks like.
    if (at != 0 && at == lines.number() && lines.unterminated()) {
      message = "truncated table: the file ends in the middle of this line";
    }
    error = TableError{name, at, std::move(message)};
    return false;
  }

  // Set when the line in hand has been read but not yet matched.
  bool pending = false;

  // Reads the next line; what names what should have come, for the message
  // when the file ends first.
  bool next(std::string_view what) {
    if (pending) {
      pending = false;
      return true;
    }
    switch (lines.next(line)) {
      case LineReader::LINE:
        return true;
      case LineReader::END:
        return fail(lines.number() + 1,
                    "truncated table: the file ends before " + std::string(what));
      case LineReader::TOO_LONG:
        return fail(lines.number() + 1, "not a division table: the line is far too long");
      case LineReader::READ_ERROR:
        return fail(0, std::string("cannot read: ") + std::strerror(lines.error_number()));
    }
    return false;
  }

  // Lines of the header or footer, in order, each checked as soon as it is
  // read, so that the message names the first line at fault.
  bool read_lines(std::span<const TableLine> expected) {
    for (const TableLine& format : expected) {
      if (!next(format.part)) return false;
      const std::optional<uint64_t> count = match_table_line(format, line);
      if (!count && format.before == TURNS_MEANING && line == EARLIER_TURNS_MEANING) {
        return fail(lines.number(),
                    "this table was written by an earlier version of vernier-plates, whose Turns "
                    "column counted how often the crank passes its zero, not the turns to make: "
                    "plan it again with vernier-plates plan");
      }
      if (!count) {
        return fail(lines.number(),
                    "not a division table: " +
                        std::string(lines.number() == 1 ? "it does not begin with " : "expected ") +
                        quoted(table_line_pattern(format)));
      }
      if (uint64_t* slot = table_count(counts, format.field)) {
        *slot = *count;
        *table_count(count_lines, format.field) = lines.number();
        if (!check_count(format.field, *count)) return false;
      }
    }
    return true;
  }

  bool check_count(TableField field, uint64_t count) {
    const bool in_range = count >= MIN_COUNT && count <= MAX_COUNT;
    switch (field) {
      case TableField::DIVISIONS:
        if (in_range) return true;
        return fail(lines.number(), "a table of " + std::to_string(count) +
                                        " divisions: the planner divides a turn into 2 to " +
                                        std::to_string(MAX_COUNT) + " divisions");
      case TableField::LETTER_HOLES:
      case TableField::NUMBER_HOLES:
        if (!in_range) {
          return fail(lines.number(),
                      std::string(field == TableField::LETTER_HOLES ? "a letter" : "a number") +
                          " plate of " + std::to_string(count) + " holes: a plate has 2 to " +
                          std::to_string(MAX_COUNT) + " holes");
        }
        return check_total_holes();
      case TableField::TOTAL_HOLES:
        return check_total_holes();
      case TableField::RATIO:
        if (count >= 1 && count <= RATIO_MAX) return true;
        return fail(lines.number(), "a dividing head of ratio " + std::to_string(count) +
                                        ": the planner takes ratios from 1 to " +
                                        std::to_string(RATIO_MAX));
      case TableField::LARGEST_ERROR:
        if (count <= TOLERANCE_MAX_ARCSEC * 100) return true;
        return fail(lines.number(), "a largest error of " + std::to_string(count / 100) +
                                        " seconds of arc: the planner allows at most " +
                                        std::to_string(TOLERANCE_MAX_ARCSEC));
      default:
        return true;
    }
  }

  // Once the total and both plates are read.
  bool check_total_holes() {
    const uint64_t total_line = count_lines.total_holes;
    if (total_line == 0 || count_lines.letter_holes == 0 || count_lines.number_holes == 0) {
      return true;
    }
    if (counts.total_holes == counts.letter_holes + counts.number_holes) return true;
    return fail(total_line, "the table gives " + std::to_string(counts.total_holes) +
                                " holes in all, but its plates have " +
                                std::to_string(counts.letter_holes) + " + " +
                                std::to_string(counts.number_holes));
  }

  bool read_header() {
    // Both kinds of table begin alike; the line after the plate sizes tells
    // a planned one.
    if (!read_lines(std::span(TABLE_HEADER).first(PLANNED_HEADER_SHARED))) return false;
    if (!next(TABLE_HEADER[PLANNED_HEADER_SHARED].part)) return false;
    pending = true;
    table->planned =
        match_table_line(PLANNED_TABLE_HEADER[PLANNED_HEADER_SHARED], line).has_value();
    if (!read_lines(table->planned ? std::span(PLANNED_TABLE_HEADER).subspan(PLANNED_HEADER_SHARED)
                                   : std::span(TABLE_HEADER).subspan(PLANNED_HEADER_SHARED))) {
      return false;
    }
    if (table->planned) {
      table->ratio = counts.ratio;
      table->largest_error_centiarcsec = counts.largest_error;
    }
    table->divisions = static_cast<uint32_t>(counts.divisions);
    table->letter_holes = counts.letter_holes;
    table->number_holes = counts.number_holes;
    table->letter_used = HoleSet(counts.letter_holes);
    table->number_used = HoleSet(counts.number_holes);
    return true;
  }

  // The divisions first to last have no row, which line at should have
  // held. The planner writes a row for every division that a pair of holes
  // reaches, so a pair in line at any of them means rows were lost.
  bool check_missing(const HoleLattice& lattice, uint64_t first, uint64_t last, uint64_t at) {
    if (table->planned) return check_missing_planned(first, last, at);
    for (DivisionCursor cursor = division_cursor(lattice, first); cursor.division <= last;
         advance_cursor(cursor)) {
      if (const std::optional<HolePair> pair = cursor_first_pair(cursor)) {
        return fail(at, "the table is damaged: it has no row for division " +
                            std::to_string(cursor.division) + ", though holes " +
                            render::pair_label(*pair) + " are in line there");
      }
    }
    return true;
  }

  // The same for a planned table, by its own rule: a division is reached
  // when the multiple of 1/L nearest its crank position is within the
  // table's largest error.
  bool check_missing_planned(uint64_t first, uint64_t last, uint64_t at) {
    const CrankSteps steps = crank_steps(table->divisions, table->ratio);
    const PlateLattice plates = plate_lattice(table->letter_holes, table->number_holes);
    for (uint64_t d = first; d <= last; ++d) {
      const uint64_t p = division_position(steps, d);
      const uint64_t m = nearest_multiple(p, steps.positions, plates.multiples);
      const HolePair pair = pair_at_multiple(plates, m, Labelling::FIRST_LETTER_HOLE);
      const Fraction off = planned_row_error(table->divisions, table->ratio, table->letter_holes,
                                             table->number_holes, d, pair);
      if (planned_row_within(off, table->ratio, table->largest_error_centiarcsec)) {
        return fail(at, "the table is damaged: it has no row for division " + std::to_string(d) +
                            ", though holes " + render::pair_label(pair) + " are in line there");
      }
    }
    return true;
  }

  // The rows, up to the footer's blank first line.
  bool read_rows() {
    static_assert(TABLE_FOOTER[0].field == TableField::NONE && TABLE_FOOTER[0].before.empty());
    const PlatePitches pitches =
        plate_pitches(table->divisions, table->letter_holes, table->number_holes);
    if (table->planned &&
        (table->letter_holes > PLANNED_PLATE_MAX || table->number_holes > PLANNED_PLATE_MAX)) {
      return fail(count_lines.letter_holes, "a planned table's plates have at most " +
                                                std::to_string(PLANNED_PLATE_MAX) + " holes");
    }
    const HoleLattice lattice = make_hole_lattice(pitches);
    uint64_t expected = 0;  // the division the next row should have
    for (;;) {
      if (!next(TABLE_FOOTER[0].part)) return false;
      const uint64_t at = lines.number();
      if (line.empty()) {
        return expected > table->divisions ||
               check_missing(lattice, expected, table->divisions, at);
      }
      const std::optional<TableRow> row = check_row(pitches, at, expected);
      if (!row) return false;
      if (row->division > expected && !check_missing(lattice, expected, row->division - 1, at)) {
        return false;
      }
      table->letter_used.insert(row->holes.letter);
      table->number_used.insert(row->holes.number);
      if (visit) visit(*table, *row);
      if ((row->division & (PROGRESS_STRIDE - 1)) == 0)
        progress_rows(row->division + 1, table->divisions + uint64_t{1}, 0);
      expected = row->division + 1;
    }
  }

  // The pair of holes a row's label names, on the table's plates; nothing
  // (and the fault) when it names none.
  std::optional<HolePair> check_pair(uint64_t at, std::string_view label) {
    const std::optional<HolePair> pair = render::parse_pair_label(label);
    if (!pair) {
      fail(at, quoted(label) +
                   " is not a pair of holes: expected a letter, its apostrophes and a "
                   "number, as \"B2\"");
      return std::nullopt;
    }
    if (pair->letter >= table->letter_holes) {
      fail(at, "hole " + letter_label(pair->letter) + " of " + std::string(label) +
                   " is not on a letter plate of " + std::to_string(table->letter_holes) +
                   " holes");
      return std::nullopt;
    }
    if (pair->number >= table->number_holes) {
      fail(at, "hole " + number_label(pair->number) + " of " + std::string(label) +
                   " is not on a number plate of " + std::to_string(table->number_holes) +
                   " holes");
      return std::nullopt;
    }
    return pair;
  }

  // A planned table's row: its pair in line at its division within the
  // stated error, and the crank turns so far bringing the crank to it.
  bool check_planned_row(uint64_t at, uint64_t division, std::string_view label, HolePair pair,
                         uint64_t turns) {
    const Fraction off = planned_row_error(table->divisions, table->ratio, table->letter_holes,
                                           table->number_holes, division, pair);
    if (!planned_row_within(off, table->ratio, table->largest_error_centiarcsec)) {
      const uint64_t off_centiarcsec = work_error_centiarcsec(off, table->ratio);
      fail(at, "holes " + std::string(label) + " are not in line at division " +
                   std::to_string(division) + " within the table's largest error (" +
                   std::to_string(off_centiarcsec / 100) + "." + two_digits(off_centiarcsec % 100) +
                   " seconds of arc at the work)");
      return false;
    }
    // In line modulo a turn is not enough: done as the header says (the
    // row's whole turns from the previous row's pair, then on, less than a
    // turn, to this row's pair), the rows must bring the crank to this pair
    // at the division's own turn.
    const uint64_t place = pair_place(table->letter_holes, table->number_holes, pair);
    const u128 so_far = crank_turns + turns + (place < crank_place ? 1 : 0);
    const Fraction off_place =
        planned_place_error(table->divisions, table->ratio, table->letter_holes,
                            table->number_holes, division, so_far, pair);
    if (!planned_row_within(off_place, table->ratio, table->largest_error_centiarcsec)) {
      fail(at, "the table is damaged: done as its header says, its Turns up to division " +
                   std::to_string(division) + " and holes " + std::string(label) +
                   " put the crank " + turn_distance_text(off_place) + " from where division " +
                   std::to_string(division) + " lies (" + turns_text(so_far) +
                   (so_far == 1 ? " whole turn" : " whole turns") + " from division 0)");
      return false;
    }
    crank_place = place;
    crank_turns = so_far;
    return true;
  }

  // The row on line at, which must come at or after division expected.
  std::optional<TableRow> check_row(const PlatePitches& pitches, uint64_t at, uint64_t expected) {
    const size_t row_fields = table->planned ? PLANNED_ROW_FIELDS : ROW_FIELDS;
    RowFields fields = split_fields(line, row_fields);
    const std::optional<uint64_t> division =
        fields.count == row_fields ? parse_count(fields.field[0]) : std::nullopt;
    if (!division) {
      fail(at, table->planned
                   ? "not a row of the table: expected a division, its angle, the crank "
                     "turns and a pair of holes, as \"1  0.0167  0  H8\""
                   : "not a row of the table: expected a division, its angle and a pair of "
                     "holes, as \"1  60.0000  B2\"");
      return std::nullopt;
    }
    if (*division > table->divisions) {
      fail(at, "division " + std::to_string(*division) + " is beyond the table's " +
                   std::to_string(table->divisions) + " divisions");
      return std::nullopt;
    }
    if (*division < expected) {
      fail(at, "division " + std::to_string(*division) + " comes after division " +
                   std::to_string(expected - 1) + ": the rows must ascend");
      return std::nullopt;
    }
    std::optional<uint64_t> turns = 0;
    if (table->planned) {
      // The turns column; the pair is then the last field, as in a table of
      // the planner's own.
      turns = parse_count(fields.field[2]);
      if (!turns) {
        fail(at, "crank turns " + std::string(fields.field[2]) +
                     " are not a count of whole turns: expected digits, as \"0\"");
        return std::nullopt;
      }
      fields.field[2] = fields.field[3];
    }
    const double theta = division_angle(pitches, *division);
    const std::string_view angle = fields.field[1];
    char formatted[ANGLE_TEXT_CAPACITY];
    std::string_view expected_angle(formatted, format_angle(formatted, theta));
    expected_angle.remove_prefix(
        std::min(expected_angle.find_first_not_of(' '), expected_angle.size()));
    if (angle != expected_angle) {
      fail(at, "angle " + std::string(angle) + " is not the angle of division " +
                   std::to_string(*division) + " (" + std::string(expected_angle) + ")");
      return std::nullopt;
    }
    const std::string_view label = fields.field[2];
    const std::optional<HolePair> pair = check_pair(at, label);
    if (!pair) return std::nullopt;
    if (table->planned) {
      if (!check_planned_row(at, *division, label, *pair, *turns)) return std::nullopt;
    } else if (!holes_aligned(pitches, theta, pair->letter, pair->number)) {
      fail(at, "holes " + std::string(label) + " are not in line at division " +
                   std::to_string(*division) + " (" + std::string(expected_angle) + " deg)");
      return std::nullopt;
    }
    return TableRow{*division, *pair, *turns};
  }

  // The footer after its blank first line, which ended the rows.
  bool read_totals() {
    if (!read_lines(std::span(TABLE_FOOTER).subspan(1))) return false;
    table->letter_total = counts.letter_holes_drilled;
    table->number_total = counts.number_holes_drilled;
    // Blank lines may follow; nothing else may.
    for (;;) {
      switch (lines.next(line)) {
        case LineReader::LINE:
          if (!line.empty()) {
            return fail(lines.number(), "not a division table: text after the totals");
          }
          continue;
        case LineReader::END:
          break;
        case LineReader::TOO_LONG:
          return fail(lines.number() + 1, "not a division table: text after the totals");
        case LineReader::READ_ERROR:
          return fail(0, std::string("cannot read: ") + std::strerror(lines.error_number()));
      }
      break;
    }
    return check_totals();
  }

  bool check_totals() {
    const uint64_t letters = table->letter_used.size();
    const uint64_t numbers = table->number_used.size();
    if (letters != table->letter_total) {
      return fail(count_lines.letter_holes_drilled,
                  "the table gives " + std::to_string(table->letter_total) +
                      " holes to drill on the letter plate, but its rows use " +
                      std::to_string(letters));
    }
    if (numbers != table->number_total) {
      return fail(count_lines.number_holes_drilled,
                  "the table gives " + std::to_string(table->number_total) +
                      " holes to drill on the number plate, but its rows use " +
                      std::to_string(numbers));
    }
    return true;
  }
};

}  // namespace

const HoleSet& holes_used(const DivisionTable& table, render::Plate plate) {
  return plate == render::Plate::LETTER ? table.letter_used : table.number_used;
}

std::string describe_table_error(const TableError& error) {
  std::string text = error.file;
  if (error.line != 0) {
    text += ':';
    text += std::to_string(error.line);
  }
  text += ": ";
  text += error.message;
  return text;
}

std::optional<TableError> parse_division_table(std::FILE* in, const std::string& name,
                                               DivisionTable* table, const RowVisitor& visit) {
  *table = DivisionTable{};
  Parser parser{LineReader(in), name, table, visit};
  if (parser.read_header() && parser.read_rows() && parser.read_totals()) return std::nullopt;
  return parser.error;
}

std::optional<TableError> read_division_table(const std::string& path, DivisionTable* table,
                                              const RowVisitor& visit) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr)
    return TableError{path, 0, std::string("cannot open: ") + std::strerror(errno)};
  std::optional<TableError> error = parse_division_table(in, path, table, visit);
  std::fclose(in);
  return error;
}

}  // namespace plates::reader
