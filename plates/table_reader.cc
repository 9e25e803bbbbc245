// Reading and checking a division table: see table_reader.h.
#include "plates/table_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

#include "plates/hole_label.h"
#include "vernier/alignment.h"
#include "vernier/table_format.h"
#include "workshop/plan_rows.h"
#include "workshop/plan_search.h"

namespace {

// No line of a real table comes near this (a label grows by one apostrophe
// for every 52 letter-plate holes); it stops a file without line ends, such
// as a device that never ends, from being read whole into one line.
constexpr size_t MAX_LINE_LENGTH = 1 << 20;

class LineReader {
 public:
  explicit LineReader(std::FILE* in) : in_(in) {}

  enum Result { LINE, END, TOO_LONG, READ_ERROR };

  // The next line without its end ("\n", or "\r\n" from a Windows machine).
  // A last line without a line end still counts.
  Result next(std::string& line) {
    line.clear();
    int c;
    while ((c = std::getc(in_)) != EOF && c != '\n') {
      if (line.size() == MAX_LINE_LENGTH) return TOO_LONG;
      line.push_back(static_cast<char>(c));
    }
    if (c == EOF) {
      if (std::ferror(in_)) {
        error_number_ = errno;
        return READ_ERROR;
      }
      if (line.empty()) return END;
    }
    unterminated_ = c == EOF;
    ++number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return LINE;
  }

  uint64_t number() const { return number_; }
  // Whether the line last read was cut off by the end of the file.
  bool unterminated() const { return unterminated_; }
  int error_number() const { return error_number_; }

 private:
  std::FILE* in_;
  uint64_t number_ = 0;
  int error_number_ = 0;
  bool unterminated_ = false;
};

std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    if (at > start) fields.push_back(line.substr(start, at - start));
  }
  return fields;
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
  std::optional<TableError> error;
  std::string line;
  TableCounts counts;
  // The line of the header or footer that stated each count, 0 before then.
  TableCounts count_lines;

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
    for (const TableLine& spec : expected) {
      if (!next(spec.part)) return false;
      const std::optional<uint64_t> count = match_table_line(spec, line);
      if (!count) {
        return fail(lines.number(),
                    "not a division table: " +
                        std::string(lines.number() == 1 ? "it does not begin with " : "expected ") +
                        quoted(table_line_pattern(spec)));
      }
      if (uint64_t* slot = table_count(counts, spec.field)) {
        *slot = *count;
        *table_count(count_lines, spec.field) = lines.number();
        if (!check_count(spec.field, *count)) return false;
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

  bool read_header(DivisionTable* table) {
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
    return true;
  }

  // The rows, up to the footer's blank first line.
  bool read_rows(DivisionTable* table) {
    static_assert(TABLE_FOOTER[0].field == TableField::NONE && TABLE_FOOTER[0].before.empty());
    const PlatePitches pitches =
        plate_pitches(table->divisions, table->letter_holes, table->number_holes);
    if (table->planned &&
        (table->letter_holes > PLANNED_PLATE_MAX || table->number_holes > PLANNED_PLATE_MAX)) {
      return fail(count_lines.letter_holes, "a planned table's plates have at most " +
                                                std::to_string(PLANNED_PLATE_MAX) + " holes");
    }
    const CrankSteps steps = crank_steps(table->divisions, table->ratio);
    bool any = false;
    uint64_t previous = 0;
    for (;;) {
      if (!next(TABLE_FOOTER[0].part)) return false;
      if (line.empty()) return true;
      const uint64_t at = lines.number();
      std::vector<std::string_view> fields = split_fields(line);
      const size_t columns = table->planned ? 4 : 3;
      const std::optional<uint64_t> division =
          fields.size() == columns ? parse_count(fields[0]) : std::nullopt;
      if (!division) {
        return fail(at, table->planned
                            ? "not a row of the table: expected a division, its angle, the crank "
                              "turns and a pair of holes, as \"1  0.0167  0  H8\""
                            : "not a row of the table: expected a division, its angle and a pair "
                              "of holes, as \"1  60.0000  B2\"");
      }
      if (*division > table->divisions) {
        return fail(at, "division " + std::to_string(*division) + " is beyond the table's " +
                            std::to_string(table->divisions) + " divisions");
      }
      if (any && *division <= previous) {
        return fail(at, "division " + std::to_string(*division) + " comes after division " +
                            std::to_string(previous) + ": the rows must ascend");
      }
      if (table->planned) {
        // The turns column; the pair is then the last field, as in a
        // table of the planner's own.
        const std::optional<uint64_t> turns = parse_count(fields[2]);
        const uint64_t expected_turns = turns_from_previous(steps, *division);
        if (!turns || *turns != expected_turns) {
          return fail(at, "crank turns " + std::string(fields[2]) +
                              " are not those from the "
                              "previous division to division " +
                              std::to_string(*division) + " (" + std::to_string(expected_turns) +
                              ")");
        }
        fields.erase(fields.begin() + 2);
      }
      const double theta = division_angle(pitches, *division);
      const std::string expected_angle = angle_field(theta);
      if (fields[1] != expected_angle) {
        return fail(at, "angle " + std::string(fields[1]) + " is not the angle of division " +
                            std::to_string(*division) + " (" + expected_angle + ")");
      }
      const std::optional<HolePair> pair = parse_pair_label(fields[2]);
      if (!pair) {
        return fail(at, quoted(fields[2]) +
                            " is not a pair of holes: expected a letter, its apostrophes and a "
                            "number, as \"B2\"");
      }
      if (pair->letter >= table->letter_holes) {
        return fail(at, "hole " + letter_label(pair->letter) + " of " + std::string(fields[2]) +
                            " is not on a letter plate of " + std::to_string(table->letter_holes) +
                            " holes");
      }
      if (pair->number >= table->number_holes) {
        return fail(at, "hole " + number_label(pair->number) + " of " + std::string(fields[2]) +
                            " is not on a number plate of " + std::to_string(table->number_holes) +
                            " holes");
      }
      if (table->planned) {
        const Fraction off = planned_row_error(table->divisions, table->ratio, table->letter_holes,
                                               table->number_holes, *division, *pair);
        const uint64_t off_centiarcsec = work_error_centiarcsec(off, table->ratio);
        if (!planned_row_within(off, table->ratio, table->largest_error_centiarcsec)) {
          return fail(at, "holes " + std::string(fields[2]) + " are not in line at division " +
                              std::to_string(*division) + " within the table's largest error (" +
                              std::to_string(off_centiarcsec / 100) + "." +
                              two_digits(off_centiarcsec % 100) + " seconds of arc at the work)");
        }
      } else if (!holes_aligned(pitches, theta, pair->letter, pair->number)) {
        return fail(at, "holes " + std::string(fields[2]) + " are not in line at division " +
                            std::to_string(*division) + " (" + expected_angle + " deg)");
      }
      table->rows.push_back(TableRow{*division, *pair});
      previous = *division;
      any = true;
    }
  }

  // The footer after its blank first line, which ended the rows.
  bool read_totals(DivisionTable* table) {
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
    return check_totals(*table);
  }

  bool check_totals(const DivisionTable& table) {
    const uint64_t letters = holes_used(table, Plate::LETTER).size();
    const uint64_t numbers = holes_used(table, Plate::NUMBER).size();
    if (letters != table.letter_total) {
      return fail(count_lines.letter_holes_drilled,
                  "the table gives " + std::to_string(table.letter_total) +
                      " holes to drill on the letter plate, but its rows use " +
                      std::to_string(letters));
    }
    if (numbers != table.number_total) {
      return fail(count_lines.number_holes_drilled,
                  "the table gives " + std::to_string(table.number_total) +
                      " holes to drill on the number plate, but its rows use " +
                      std::to_string(numbers));
    }
    return true;
  }
};

}  // namespace

// Sorting the rows' holes, rather than marking them in a record as long as the
// plate, keeps the memory to the size of the file whatever plate the header
// claims.
std::vector<uint64_t> holes_used(const DivisionTable& table, Plate plate) {
  std::vector<uint64_t> holes;
  holes.reserve(table.rows.size());
  for (const TableRow& row : table.rows) {
    holes.push_back(plate == Plate::LETTER ? row.holes.letter : row.holes.number);
  }
  std::sort(holes.begin(), holes.end());
  holes.erase(std::unique(holes.begin(), holes.end()), holes.end());
  return holes;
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
                                               DivisionTable* table) {
  *table = DivisionTable{};
  Parser parser{LineReader(in), name, std::nullopt, {}, {}, {}};
  if (parser.read_header(table) && parser.read_rows(table) && parser.read_totals(table)) {
    return std::nullopt;
  }
  return parser.error;
}

std::optional<TableError> read_division_table(const std::string& path, DivisionTable* table) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr)
    return TableError{path, 0, std::string("cannot open: ") + std::strerror(errno)};
  std::optional<TableError> error = parse_division_table(in, path, table);
  std::fclose(in);
  return error;
}
