// Reading and checking a division table: see table_reader.h.
#include "plates/table_reader.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <string_view>

#include "plates/hole_label.h"
#include "vernier/alignment.h"
#include "vernier/progress.h"

namespace {

// No line of a real table comes near this (a label grows by one apostrophe
// for every 52 letter-plate holes); it stops a file without line ends, such
// as a device that never ends, from being read whole into one line.
constexpr size_t kMaxLineLength = 1 << 20;

class LineReader {
 public:
  explicit LineReader(std::FILE* in) : in_(in) {}

  enum Result { kLine, kEnd, kTooLong, kReadError };

  // The next line without its end ("\n", or "\r\n" from a Windows machine).
  // A last line without a line end still counts.
  Result next(std::string& line) {
    line.clear();
    int c;
    while ((c = std::getc(in_)) != EOF && c != '\n') {
      if (line.size() == kMaxLineLength) return kTooLong;
      line.push_back(static_cast<char>(c));
    }
    if (c == EOF) {
      if (std::ferror(in_)) {
        error_number_ = errno;
        return kReadError;
      }
      if (line.empty()) return kEnd;
    }
    unterminated_ = c == EOF;
    ++number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return kLine;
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

// Digits only, as printf's %lu and %d write them; no sign, no blanks.
bool parse_count(std::string_view text, uint64_t* value) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    if (n > (UINT64_MAX - digit) / 10) return false;
    n = n * 10 + digit;
  }
  *value = n;
  return true;
}

// A line of the form prefix, a count, suffix.
bool match_count_line(std::string_view line, std::string_view prefix, std::string_view suffix,
                      uint64_t* value) {
  if (line.size() < prefix.size() + suffix.size()) return false;
  if (line.substr(0, prefix.size()) != prefix) return false;
  if (line.substr(line.size() - suffix.size()) != suffix) return false;
  return parse_count(line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()),
                     value);
}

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

std::string angle_text(double degrees) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", degrees);
  return text;
}

std::string quoted(std::string_view text) {
  std::string q = "\"";
  q.append(text);
  q += '"';
  return q;
}

struct Parser {
  LineReader lines;
  std::string name;
  TableError* error;
  std::string line;

  bool fail(uint64_t at, std::string message) {
    // A faulty last line that the file cuts off before its line end is most
    // likely a table whose writing stopped short; say so, not what the
    // stump looks like.
    if (at != 0 && at == lines.number() && lines.unterminated()) {
      message = "truncated table: the file ends in the middle of this line";
    }
    *error = TableError{name, at, std::move(message)};
    return false;
  }

  // Reads the next line; what names what should have come, for the message
  // when the file ends first.
  bool next(const char* what) {
    switch (lines.next(line)) {
      case LineReader::kLine:
        return true;
      case LineReader::kEnd:
        return fail(lines.number() + 1,
                    std::string("truncated table: the file ends before ") + what);
      case LineReader::kTooLong:
        return fail(lines.number() + 1, "not a division table: the line is far too long");
      case LineReader::kReadError:
        return fail(0, std::string("cannot read: ") + std::strerror(lines.error_number()));
    }
    return false;
  }

  bool expect_text(std::string_view expected, const char* what) {
    if (!next(what)) return false;
    if (line != expected) {
      return fail(lines.number(), "not a division table: expected " + quoted(expected));
    }
    return true;
  }

  bool expect_count(std::string_view prefix, std::string_view suffix, const char* what,
                    uint64_t* value) {
    if (!next(what)) return false;
    if (!match_count_line(line, prefix, suffix, value)) {
      return fail(lines.number(),
                  "not a division table: expected " +
                      quoted(std::string(prefix) + "<count>" + std::string(suffix)));
    }
    return true;
  }

  bool read_header(DivisionTable* table) {
    uint64_t divisions = 0, total = 0, letters = 0, numbers = 0;
    if (!next("the first line")) return false;
    if (!match_count_line(line, "DATA FOR ", " DIVISION TWO PLATE VERNIER", &divisions)) {
      return fail(lines.number(),
                  "not a division table: it does not begin with \"DATA FOR <N> DIVISION TWO "
                  "PLATE VERNIER\"");
    }
    if (divisions < 2 || divisions > UINT32_MAX) {
      return fail(lines.number(), "a table of " + std::to_string(divisions) +
                                      " divisions: the planner divides a turn into 2 to " +
                                      std::to_string(UINT32_MAX) + " divisions");
    }
    if (!expect_text("", "the number of holes")) return false;
    if (!expect_count("Total number of holes = ", "", "the number of holes", &total)) return false;
    const uint64_t total_line = lines.number();
    if (!expect_text("", "the plate sizes")) return false;
    // "Assume holes in plate with %lu holes are labeled with LETTERS." and
    // its NUMBERS twin, each a plate of 2 to 2^32 - 1 holes.
    auto expect_plate = [&](const char* labels, const char* plate, uint64_t* holes) {
      if (!expect_count("Assume holes in plate with ",
                        std::string(" holes are labeled with ") + labels + ".", "the plate sizes",
                        holes)) {
        return false;
      }
      if (*holes < 2 || *holes > UINT32_MAX) {
        return fail(lines.number(), std::string("a ") + plate + " plate of " +
                                        std::to_string(*holes) + " holes: a plate has 2 to " +
                                        std::to_string(UINT32_MAX) + " holes");
      }
      return true;
    };
    if (!expect_plate("LETTERS", "letter", &letters)) return false;
    if (!expect_plate("NUMBERS", "number", &numbers)) return false;
    if (total != letters + numbers) {
      return fail(total_line, "the table gives " + std::to_string(total) +
                                  " holes in all, but its plates have " + std::to_string(letters) +
                                  " + " + std::to_string(numbers));
    }
    if (!expect_text("Either plate can be the movable plate.", "the column heads") ||
        !expect_text("Assume 'A' and '1' holes are aligned initially.", "the column heads") ||
        !expect_text("To reverse the direction of rotation, read the list backwards.",
                     "the column heads") ||
        !expect_text("", "the column heads") ||
        !expect_text("Division  Angle(deg)  Holes to Align", "the column heads") ||
        !expect_text("", "the rows")) {
      return false;
    }
    table->divisions = static_cast<uint32_t>(divisions);
    table->letter_holes = letters;
    table->number_holes = numbers;
    return true;
  }

  // The rows, up to the blank line before the totals.
  bool read_rows(DivisionTable* table) {
    const PlatePitches pitches =
        plate_pitches(table->divisions, table->letter_holes, table->number_holes);
    bool any = false;
    uint64_t previous = 0;
    for (;;) {
      if (!next("the totals")) return false;
      if (line.empty()) return true;
      const uint64_t at = lines.number();
      std::vector<std::string_view> fields = split_fields(line);
      uint64_t division = 0;
      if (fields.size() != 3 || !parse_count(fields[0], &division)) {
        return fail(at,
                    "not a row of the table: expected a division, its angle and a pair of "
                    "holes, as \"1  60.0000  B2\"");
      }
      if (division > table->divisions) {
        return fail(at, "division " + std::to_string(division) + " is beyond the table's " +
                            std::to_string(table->divisions) + " divisions");
      }
      if (any && division <= previous) {
        return fail(at, "division " + std::to_string(division) + " comes after division " +
                            std::to_string(previous) + ": the rows must ascend");
      }
      const double theta = division_angle(pitches, division);
      const std::string expected_angle = angle_text(theta);
      if (fields[1] != expected_angle) {
        return fail(at, "angle " + std::string(fields[1]) + " is not the angle of division " +
                            std::to_string(division) + " (" + expected_angle + ")");
      }
      std::optional<LabelledPair> pair = parse_pair_label(fields[2]);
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
      if (!holes_aligned(pitches, theta, pair->letter, pair->number)) {
        return fail(at, "holes " + std::string(fields[2]) + " are not in line at division " +
                            std::to_string(division) + " (" + expected_angle + " deg)");
      }
      table->rows.push_back(TableRow{division, pair->letter, pair->number});
      if ((division & (PROGRESS_STRIDE - 1)) == 0)
        progress_rows(division + 1, table->divisions + uint64_t{1}, 0);
      previous = division;
      any = true;
    }
  }

  bool read_totals(DivisionTable* table) {
    if (!expect_count("Total holes to drill on letter plate = ", "", "the totals",
                      &table->letter_total)) {
      return false;
    }
    const uint64_t letter_line = lines.number();
    if (!expect_count("Total holes to drill on number plate = ", "", "the totals",
                      &table->number_total)) {
      return false;
    }
    const uint64_t number_line = lines.number();
    // Blank lines may follow; nothing else may.
    for (;;) {
      switch (lines.next(line)) {
        case LineReader::kLine:
          if (!line.empty()) {
            return fail(lines.number(), "not a division table: text after the totals");
          }
          continue;
        case LineReader::kEnd:
          break;
        case LineReader::kTooLong:
          return fail(lines.number() + 1, "not a division table: text after the totals");
        case LineReader::kReadError:
          return fail(0, std::string("cannot read: ") + std::strerror(lines.error_number()));
      }
      break;
    }
    return check_totals(*table, letter_line, number_line);
  }

  bool check_totals(const DivisionTable& table, uint64_t letter_line, uint64_t number_line) {
    const uint64_t letters = holes_used(table, Plate::letter).size();
    const uint64_t numbers = holes_used(table, Plate::number).size();
    if (letters != table.letter_total) {
      return fail(letter_line, "the table gives " + std::to_string(table.letter_total) +
                                   " holes to drill on the letter plate, but its rows use " +
                                   std::to_string(letters));
    }
    if (numbers != table.number_total) {
      return fail(number_line, "the table gives " + std::to_string(table.number_total) +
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
    holes.push_back(plate == Plate::letter ? row.letter : row.number);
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

bool parse_division_table(std::FILE* in, const std::string& name, DivisionTable* table,
                          TableError* error) {
  *table = DivisionTable{};
  Parser parser{LineReader(in), name, error, {}};
  return parser.read_header(table) && parser.read_rows(table) && parser.read_totals(table);
}

bool read_division_table(const std::string& path, DivisionTable* table, TableError* error) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    *error = TableError{path, 0, std::string("cannot open: ") + std::strerror(errno)};
    return false;
  }
  bool ok = parse_division_table(in, path, table, error);
  std::fclose(in);
  return ok;
}
