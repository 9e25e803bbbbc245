// The format of the division table VERNIER.OUT: the one description of it
// that the planner writes by and vernier-plates reads by.
//
// A table is a header, one row for each division from 0 to N that has a
// pair of holes in line, and a footer:
//
//   DATA FOR 6 DIVISION TWO PLATE VERNIER
//
//   Total number of holes = 5
//   ...                                        (TABLE_HEADER)
//   Division  Angle(deg)  Holes to Align
//
//          0      0.0000              A1       (the rows)
//          1     60.0000              B2
//   ...
//
//   Total holes to drill on letter plate = 2   (TABLE_FOOTER)
//   Total holes to drill on number plate = 3
//
// The header and the footer are lists of TableLine: a fixed text, or a text
// with one count in it. The writer prints the lists and the reader matches
// its input against the same lists, so a change of wording is made here
// once; a table of another kind is another list of lines.
//
// The workshop planner's tables for a dividing head are such a kind
// (PLANNED_TABLE_HEADER): their header names the head's ratio and the
// largest error of a pair at the work, and each row has one more column,
// the whole crank turns from the previous division:
//
//   Division  Angle(deg)  Turns  Holes to Align
//
//          0      0.0000      0              A1
//          1      0.0167      0              H8
//
// The angle is the work's. A plan for the plates on the spindle (ratio 1)
// that is exact is written as the planner writes its own tables.
//
// A row is what printf writes for "%8lu  %10.4f  %14s\n": the division, its
// angle in degrees with four decimals, and the label of its pair of holes,
// each right-aligned in its column (a longer one written whole) and the
// columns two blanks apart. row_format.h writes rows fast to this layout.
//
// Letter-plate hole j is called by letter j mod 52 of LABEL_ALPHABET and one
// apostrophe for each full cycle of 52 (A, ..., z, A', ..., z', A'', ...);
// number-plate hole k by the number k + 1. A pair is the two labels
// together, letter first: B2, A'54.
#ifndef TABLE_TABLE_FORMAT_H_
#define TABLE_TABLE_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace table {

// The planner writes its table to this file; vernier-plates reads it.
constexpr char TABLE_FILE_NAME[] = "VERNIER.OUT";

// Labels.

// The letters of the letter plate, in order; hole 52 starts the next cycle.
constexpr char LABEL_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr uint64_t LABEL_CYCLE = sizeof LABEL_ALPHABET - 1;

// "B''" for letter-plate hole j = 105.
std::string letter_label(uint64_t j);
// "518" for number-plate hole k = 517.
std::string number_label(uint64_t k);
// Appends the label of the pair of letter-plate hole j and number-plate
// hole k ("A'54") to out; a string reused from row to row keeps a loop over
// the rows from allocating. The planners' pair of holes (HolePair) is named
// by plates/render/hole_label.h with these.
void append_pair_label(uint64_t j, uint64_t k, std::string& out);
std::string pair_label(uint64_t j, uint64_t k);

// The letter-plate hole j and number-plate hole k that a pair's label
// names. False, and j and k as they were, when the text is not a label: no
// letter of the alphabet first, no number after the apostrophes, a number
// with a leading zero or of 0, anything after the number, or a hole beyond
// 64 bits.
bool parse_pair_label(std::string_view text, uint64_t& j, uint64_t& k);

// Counts, in the rows (the division) and in the header and footer: decimal
// digits only, as printf's %lu writes them; no sign, no blanks. Empty when
// the text is not one or the count does not fit 64 bits.
std::optional<uint64_t> parse_count(std::string_view text);

// A whole number as a user types it (N, a ratio): decimal digits only, as
// many leading zeros as typed, within [low, high]. Empty for anything else.
std::optional<uint64_t> parse_whole_number(std::string_view text, uint64_t low, uint64_t high);

// Rows: the width of each column and the gap between columns. Shorter text
// is right-aligned in its column, longer text written whole.
constexpr size_t DIVISION_WIDTH = 8;
constexpr size_t ANGLE_WIDTH = 10;
constexpr int ANGLE_DECIMALS = 4;
constexpr size_t LABEL_COLUMN_WIDTH = 14;
constexpr std::string_view COLUMN_GAP = "  ";
// The crank turns of a planned table's row, and what they mean, as its
// header and the step sheet say it.
constexpr size_t TURNS_WIDTH = 5;
constexpr std::string_view TURNS_MEANING =
    "Turns: the whole turns the crank makes from the previous row's pair, after which it turns "
    "on, less than one more turn, to the first place where this row's pair comes into line.";
// The line that stood there in tables of earlier versions, whose Turns
// counted how often the crank passes its zero: such a table is not read as
// one of today's, and the planner is asked for it again.
constexpr std::string_view EARLIER_TURNS_MEANING =
    "Turns counts the whole crank turns from the previous row's pair before turning on to "
    "this row's pair.";

// The header and the footer.

// What the count in a line of the header or footer states.
enum class TableField {
  NONE,                  // a line of fixed text
  DIVISIONS,             // N
  TOTAL_HOLES,           // A + B
  LETTER_HOLES,          // A
  NUMBER_HOLES,          // B
  LETTER_HOLES_DRILLED,  // the letter-plate holes that the rows name
  NUMBER_HOLES_DRILLED,  // the number-plate holes that the rows name
  RATIO,                 // R: crank turns per turn of the work
  LARGEST_ERROR,         // in hundredths of a second of arc, written "9.31"
};

// One line: before, then for a field its count in decimal, then after.
struct TableLine {
  std::string_view before;
  TableField field;
  std::string_view after;
  // The part of the table the line belongs to, or for a blank line the part
  // it leads to, as a reader names what is missing when the file ends there.
  std::string_view part;
};

constexpr TableLine TABLE_HEADER[] = {
    {"DATA FOR ", TableField::DIVISIONS, " DIVISION TWO PLATE VERNIER", "the first line"},
    {"", TableField::NONE, "", "the number of holes"},
    {"Total number of holes = ", TableField::TOTAL_HOLES, "", "the number of holes"},
    {"", TableField::NONE, "", "the plate sizes"},
    {"Assume holes in plate with ", TableField::LETTER_HOLES, " holes are labeled with LETTERS.",
     "the plate sizes"},
    {"Assume holes in plate with ", TableField::NUMBER_HOLES, " holes are labeled with NUMBERS.",
     "the plate sizes"},
    {"Either plate can be the movable plate.", TableField::NONE, "", "the column heads"},
    {"Assume 'A' and '1' holes are aligned initially.", TableField::NONE, "", "the column heads"},
    {"To reverse the direction of rotation, read the list backwards.", TableField::NONE, "",
     "the column heads"},
    {"", TableField::NONE, "", "the column heads"},
    {"Division  Angle(deg)  Holes to Align", TableField::NONE, "", "the column heads"},
    {"", TableField::NONE, "", "the rows"},
};

// A planned table's header: the first PLANNED_HEADER_SHARED lines are those
// of TABLE_HEADER, then its own.
constexpr TableLine PLANNED_TABLE_HEADER[] = {
    TABLE_HEADER[0],
    TABLE_HEADER[1],
    TABLE_HEADER[2],
    TABLE_HEADER[3],
    TABLE_HEADER[4],
    TABLE_HEADER[5],
    {"The plates turn with the crank of a dividing head: ", TableField::RATIO,
     " crank turns make one turn of the work.", "the dividing head"},
    {"Largest error of a pair at the work: ", TableField::LARGEST_ERROR, " seconds of arc.",
     "the dividing head"},
    {TURNS_MEANING, TableField::NONE, "", "the dividing head"},
    TABLE_HEADER[6],
    TABLE_HEADER[7],
    TABLE_HEADER[8],
    TABLE_HEADER[9],
    {"Division  Angle(deg)  Turns  Holes to Align", TableField::NONE, "", "the column heads"},
    TABLE_HEADER[11],
};
constexpr size_t PLANNED_HEADER_SHARED = 6;

// Its first line is blank, as no row is: it ends the rows.
constexpr TableLine TABLE_FOOTER[] = {
    {"", TableField::NONE, "", "the totals"},
    {"Total holes to drill on letter plate = ", TableField::LETTER_HOLES_DRILLED, "", "the totals"},
    {"Total holes to drill on number plate = ", TableField::NUMBER_HOLES_DRILLED, "", "the totals"},
};

// The counts a table's header and footer state.
struct TableCounts {
  uint64_t divisions = 0;
  uint64_t total_holes = 0;
  uint64_t letter_holes = 0;
  uint64_t number_holes = 0;
  uint64_t letter_holes_drilled = 0;
  uint64_t number_holes_drilled = 0;
  uint64_t ratio = 0;
  uint64_t largest_error = 0;  // hundredths of a second of arc
};

// The member of counts that holds the field's count; nullptr for NONE.
const uint64_t* table_count(const TableCounts& counts, TableField field);
uint64_t* table_count(TableCounts& counts, TableField field);

// The lines, each ended by "\n", with the counts filled in.
std::string table_lines_text(std::span<const TableLine> lines, const TableCounts& counts);

// The count of text when it is the line (0 for a line of fixed text); empty
// when it is not.
std::optional<uint64_t> match_table_line(const TableLine& line, std::string_view text);

// The line as a message shows what was expected: the count as <N> for the
// divisions, <seconds> for the error, else as <count>.
std::string table_line_pattern(const TableLine& line);

}  // namespace table

#endif  // TABLE_TABLE_FORMAT_H_
