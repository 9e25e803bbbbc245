// The division table reader: it must read back every table the planner
// writes, and refuse, with the right line, anything a machinist should not
// drill from.
#include "plates/reader/table_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/plates_tables.h"

using plates::fault::Fault;
using plates::fault::Status;
using plates::reader::describe_table_fault;
using plates::reader::DivisionTable;
using plates::reader::TableRow;
using plates::render::Plate;
using workshop::HolePair;

namespace {

struct Parsed {
  bool ok;
  DivisionTable table;
  std::vector<TableRow> rows;  // as the reader showed them
  Fault error;
};

// The field of a fault on line n of the test's table.
std::string on_line(uint64_t n) {
  return "T.OUT:" + std::to_string(n);
}

Parsed parse(const std::string& text) {
  Parsed p{false, {}, {}, {}};
  std::FILE* in = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), in);
  std::rewind(in);
  const Status read = parse_division_table(
      in, "T.OUT", &p.table,
      [&](const DivisionTable&, const TableRow& row) { p.rows.push_back(row); });
  std::fclose(in);
  p.ok = read.ok();
  if (!read) p.error = read.fault();
  return p;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const std::string& six() {
  static const std::string text = plates_data("n6.OUT");
  return text;
}

TEST(TableReader, ReadsTheSixDivisionTable) {
  Parsed p = parse(six());
  ASSERT_TRUE(p.ok) << describe_table_fault(p.error);
  EXPECT_EQ(p.table.divisions, 6u);
  EXPECT_EQ(p.table.letter_holes, 2u);
  EXPECT_EQ(p.table.number_holes, 3u);
  // A1 B2 A3 B1 A2 B3 A1, 0-based.
  const uint64_t letters[] = {0, 1, 0, 1, 0, 1, 0};
  const uint64_t numbers[] = {0, 1, 2, 0, 1, 2, 0};
  ASSERT_EQ(p.rows.size(), 7u);
  for (uint64_t d = 0; d < 7; ++d) {
    EXPECT_EQ(p.rows[d].division, d);
    EXPECT_EQ(p.rows[d].holes, (HolePair{letters[d], numbers[d]})) << "division " << d;
  }
  EXPECT_EQ(p.table.letter_total, 2u);
  EXPECT_EQ(p.table.number_total, 3u);
  EXPECT_EQ(holes_used(p.table, Plate::LETTER).holes(), (std::vector<uint64_t>{0, 1}));
  EXPECT_EQ(holes_used(p.table, Plate::NUMBER).holes(), (std::vector<uint64_t>{0, 1, 2}));
}

TEST(TableReader, ReadsEveryStoredTable) {
  struct Case {
    const char* file;
    size_t rows;
    uint64_t letter_total, number_total;
  };
  const Case cases[] = {{"n360.OUT", 361, 9, 40},
                        {"n851.OUT", 852, 23, 518},
                        {"n360_19_20.OUT", 21, 1, 20},
                        {"n12_1999_2003.OUT", 13, 12, 12},
                        {"n2403.OUT", 2404, 267, 27}};
  for (const Case& c : cases) {
    Parsed p = parse(plates_data(c.file));
    ASSERT_TRUE(p.ok) << c.file << ": " << describe_table_fault(p.error);
    EXPECT_EQ(p.rows.size(), c.rows) << c.file;
    EXPECT_EQ(p.table.letter_total, c.letter_total) << c.file;
    EXPECT_EQ(p.table.number_total, c.number_total) << c.file;
  }
}

TEST(TableReader, TakesWindowsLineEndsAMissingLastLineEndAndTrailingBlankLines) {
  std::string crlf;
  for (char c : six()) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::string unterminated = six().substr(0, six().size() - 1);
  for (const std::string& text : {crlf, unterminated, six() + "\n\n"}) {
    Parsed p = parse(text);
    EXPECT_TRUE(p.ok) << describe_table_fault(p.error);
    EXPECT_EQ(p.rows.size(), 7u);
  }
}

// Every way to cut the file short, at a line end or in the middle of a line,
// is refused, and the message names the line where the table stops.
TEST(TableReader, RefusesTheTableCutShortAnywhere) {
  const std::string& text = six();
  const size_t whole = text.size() - 1;  // the last line end alone may be missing
  for (size_t length = 0; length < whole; ++length) {
    std::string cut = text.substr(0, length);
    Parsed p = parse(cut);
    ASSERT_FALSE(p.ok) << "accepted the first " << length << " bytes";
    EXPECT_NE(p.error.message.find("truncated table"), std::string::npos)
        << length << " bytes: " << p.error.message;
    // A cut just before a line end leaves that line whole, so the table
    // stops at the line after it.
    uint64_t lines_read = static_cast<uint64_t>(std::count(cut.begin(), cut.end(), '\n'));
    bool whole_last_line = !cut.empty() && cut.back() != '\n' && text[length] == '\n';
    EXPECT_EQ(p.error.field, on_line(lines_read + (whole_last_line ? 2 : 1))) << length << " bytes";
  }
}

struct Refusal {
  const char* what;
  size_t line;  // 1-based line of the N = 6 table to replace
  const char* replacement;
  const char* message;  // what the complaint must contain
};

class TableRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(TableRefusal, NamesTheLineAndTheFault) {
  const Refusal& r = GetParam();
  std::vector<std::string> lines = split_lines(six());
  lines.at(r.line - 1) = r.replacement;
  Parsed p = parse(join_lines(lines));
  ASSERT_FALSE(p.ok) << r.what;
  EXPECT_EQ(p.error.field, on_line(r.line)) << r.what;
  EXPECT_NE(p.error.message.find(r.message), std::string::npos)
      << r.what << ": " << p.error.message;
  EXPECT_EQ(describe_table_fault(p.error),
            "T.OUT:" + std::to_string(r.line) + ": " + p.error.message);
}

const Refusal kRefusals[] = {
    {"another first line", 1, "DATA FOR SIX DIVISION TWO PLATE VERNIER", "not a division table"},
    {"a signed count", 1, "DATA FOR +6 DIVISION TWO PLATE VERNIER", "not a division table"},
    {"one division", 1, "DATA FOR 1 DIVISION TWO PLATE VERNIER", "2 to 4294967295"},
    {"divisions past 32 bits", 1, "DATA FOR 4294967296 DIVISION TWO PLATE VERNIER",
     "2 to 4294967295"},
    {"a count past 64 bits", 1, "DATA FOR 99999999999999999999 DIVISION TWO PLATE VERNIER",
     "not a division table"},
    {"a wrong total", 3, "Total number of holes = 6", "6 holes in all"},
    {"a letter plate of no holes", 5,
     "Assume holes in plate with 0 holes are labeled with LETTERS.", "a letter plate of 0"},
    {"a one-hole number plate", 6, "Assume holes in plate with 1 holes are labeled with NUMBERS.",
     "a number plate of 1"},
    {"a changed line of the header", 9, "To reverse, read backwards.",
     "expected \"To reverse the direction"},
    {"a row in place of the blank line", 12, "       0      0.0000              A1",
     "expected \"\""},
    {"a row of two fields", 14, "       1     60.0000", "not a row of the table"},
    {"a row of four fields", 14, "       1     60.0000  B2  B2", "not a row of the table"},
    {"a negative division", 14, "      -1     60.0000              B2", "not a row of the table"},
    {"a division past N", 19, "       7    420.0000              B2",
     "beyond the table's 6 divisions"},
    {"a division twice", 15, "       1     60.0000              B2", "the rows must ascend"},
    {"rows out of order", 15, "       0      0.0000              A1", "the rows must ascend"},
    {"an angle that is not the division's", 14, "       1     60.0001              B2",
     "is not the angle of division 1 (60.0000)"},
    {"an angle in another form", 14, "       1     60.00              B2",
     "is not the angle of division 1"},
    {"a label without a number", 14, "       1     60.0000               B", "not a pair of holes"},
    {"a label with a leading zero", 14, "       1     60.0000             B02",
     "not a pair of holes"},
    {"a label of hole 0", 14, "       1     60.0000              B0", "not a pair of holes"},
    {"a label without a letter", 14, "       1     60.0000              12", "not a pair of holes"},
    {"a letter past the plate", 14, "       1     60.0000              C2",
     "hole C of C2 is not on a letter plate of 2 holes"},
    {"a cycle past the plate", 14, "       1     60.0000             A'2",
     "hole A' of A'2 is not on a letter plate"},
    {"a number past the plate", 14, "       1     60.0000              B4",
     "hole 4 of B4 is not on a number plate of 3 holes"},
    {"holes not in line", 14, "       1     60.0000              A2",
     "holes A2 are not in line at division 1 (60.0000 deg)"},
    {"holes of another division", 16, "       3    180.0000              A1",
     "holes A1 are not in line at division 3"},
    {"a letter-plate total the rows do not use", 21, "Total holes to drill on letter plate = 3",
     "3 holes to drill on the letter plate, but its rows use 2"},
    {"a number-plate total the rows do not use", 22, "Total holes to drill on number plate = 2",
     "2 holes to drill on the number plate, but its rows use 3"},
    {"a negative total", 22, "Total holes to drill on number plate = -3", "not a division table"},
};

INSTANTIATE_TEST_SUITE_P(Faults, TableRefusal, testing::ValuesIn(kRefusals));

// A planned table's stated error beyond what the planner allows is quoted
// as the header gives it, not rounded to the whole second.
TEST(TableReader, QuotesTheStatedErrorAsGiven) {
  for (const char* error : {"3600.01", "3601.00", "99999.99"}) {
    std::vector<std::string> lines = split_lines(plates_data("n127_ratio40.OUT"));
    ASSERT_EQ(lines.at(7).rfind("Largest error of a pair at the work: ", 0), 0u);
    lines.at(7) = std::string("Largest error of a pair at the work: ") + error + " seconds of arc.";
    Parsed p = parse(join_lines(lines));
    ASSERT_FALSE(p.ok) << error;
    EXPECT_EQ(p.error.field, on_line(8));
    EXPECT_EQ(p.error.message, std::string("a largest error of ") + error +
                                   " seconds of arc: the planner allows at most 3600");
  }
}

// The planner writes a row for every division its plates reach. A row gone,
// the totals as they were, is a damaged table where the plates reach that
// division: at either end, in the middle, in a table that reaches every
// division and in one that reaches few. The message names the line where
// the row should be and the pair the plates have there.
TEST(TableReader, RefusesATableWithARowGone) {
  struct Case {
    const char* file;
    uint64_t division;
  };
  const Case cases[] = {{"n360.OUT", 0},        {"n360.OUT", 1},   {"n360.OUT", 100},
                        {"n360.OUT", 360},      {"n851.OUT", 425}, {"n360_19_20.OUT", 18},
                        {"n360_19_20.OUT", 360}};
  for (const Case& c : cases) {
    std::vector<std::string> lines = split_lines(plates_data(c.file));
    // The rows begin on line 13, but for the 19 and 20 hole plates every
    // 18th division alone has one.
    size_t index = 12;
    while (std::stoull(lines[index]) != c.division) ++index;
    const std::string label = lines[index].substr(lines[index].find_last_of(' ') + 1);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    Parsed p = parse(join_lines(lines));
    ASSERT_FALSE(p.ok) << c.file << " without division " << c.division;
    EXPECT_EQ(p.error.field, on_line(index + 1)) << c.file << " " << c.division;
    EXPECT_EQ(p.error.message, "the table is damaged: it has no row for division " +
                                   std::to_string(c.division) + ", though holes " + label +
                                   " are in line there")
        << c.file;
  }
  // What the 19 and 20 hole plates do not reach has no row, rightly.
  EXPECT_TRUE(parse(plates_data("n360_19_20.OUT")).ok);
  EXPECT_EQ(planned_table(360, 19, 20), plates_data("n360_19_20.OUT"));
}

TEST(TableReader, RefusesTextAfterTheTotalsAndEndlessLines) {
  Parsed after = parse(six() + "\nTotal holes to drill on number plate = 3\n");
  ASSERT_FALSE(after.ok);
  EXPECT_EQ(after.error.field, on_line(24));
  EXPECT_NE(after.error.message.find("text after the totals"), std::string::npos);

  // A file with no line end at all, such as a binary file, is not read whole
  // into memory as one line.
  Parsed endless = parse(std::string(3 << 20, 'x'));
  ASSERT_FALSE(endless.ok);
  EXPECT_EQ(endless.error.field, on_line(1));
  EXPECT_NE(endless.error.message.find("far too long"), std::string::npos);

  Parsed binary = parse(std::string("DATA FOR 6\0 DIVISION TWO PLATE VERNIER\n", 40));
  ASSERT_FALSE(binary.ok);
  EXPECT_EQ(binary.error.field, on_line(1));
}

TEST(TableReader, NamesTheFileItCannotOpenOrRead) {
  DivisionTable table;
  const Status missing = read_division_table("/nonexistent/VERNIER.OUT", &table);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.fault().field, "/nonexistent/VERNIER.OUT");
  EXPECT_EQ(describe_table_fault(missing.fault()),
            "/nonexistent/VERNIER.OUT: cannot open: No such file or directory");

  const std::string dir = std::filesystem::temp_directory_path().string();
  const Status directory = read_division_table(dir, &table);
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(describe_table_fault(directory.fault()), dir + ": cannot read: Is a directory");

  // A table named "" is still named, as the command always said it.
  const Status unnamed = read_division_table("", &table);
  ASSERT_FALSE(unnamed.ok());
  EXPECT_EQ(describe_table_fault(unnamed.fault()), ": cannot open: No such file or directory");
}

}  // namespace
