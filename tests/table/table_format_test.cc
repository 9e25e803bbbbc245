// The division table's format: labels spelt and read back, counts, and the
// header and footer lines that the writer prints and the reader matches.
#include "table/table_format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plates/render/hole_label.h"

namespace {

// Letter indices run in cycles of 52, A to Z and then a to z, with one apostrophe for each full
// cycle, and the number is spelt one higher than its index. Letter 321 is 6 * 52 + 9, so J with
// six apostrophes, and number 517 becomes 518.
TEST(TableFormat, LabelsSpellLetterApostrophesAndNumber) {
  const struct {
    uint64_t letter, number;
    const char* label;
  } cases[] = {
      {0, 0, "A1"},
      {1, 1, "B2"},
      {25, 9, "Z10"},
      {26, 0, "a1"},
      {51, 52, "z53"},
      {52, 53, "A'54"},
      {105, 0, "B''1"},
      {321, 517, "J''''''518"},
      {52 * 12 + 2, 998, "C''''''''''''999"},  // longer than the column
      {0, UINT64_MAX - 1, "A18446744073709551615"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pair_label(c.letter, c.number), c.label);
    EXPECT_EQ(letter_label(c.letter) + number_label(c.number), c.label);
    // No case has 7 as its letter or number, so a parse that reports success without storing both
    // shows up.
    uint64_t j = 7, k = 7;
    EXPECT_TRUE(parse_pair_label(c.label, j, k)) << c.label;
    EXPECT_EQ(j, c.letter) << c.label;
    EXPECT_EQ(k, c.number) << c.label;
  }
  // Appending keeps what the string already holds, so a caller that reuses one must clear it
  // first; the second label here lands straight after the first.
  std::string reused = "stale text";
  reused.clear();
  append_pair_label(52, 53, reused);
  append_pair_label(1, 1, reused);
  EXPECT_EQ(reused, "A'54B2");
}

// The planners' pair of holes by the same labels, as vernier-plates names
// the pairs of a table's rows and of its steps.
TEST(TableFormat, PairsOfHolesAreNamedByTheirLabels) {
  EXPECT_EQ(pair_label(HolePair{52, 53}), "A'54");
  EXPECT_EQ(parse_pair_label("A'54"), (HolePair{52, 53}));
  // A leading zero is refused, so a pair has one spelling and equal pairs have equal text.
  EXPECT_EQ(parse_pair_label("A'054"), std::nullopt);
  // Failure messages show the indices counted from zero, not the label, which would be B2 here.
  EXPECT_EQ(testing::PrintToString(HolePair{1, 1}), "(letter 1, number 1)");
}

TEST(TableFormat, EveryLabelReadsBackAsItsPair) {
  std::mt19937_64 rng(52);
  for (int trial = 0; trial < 20000; ++trial) {
    // The letters reach up to 39 apostrophes, and the random shift gives numbers of every bit
    // length instead of nearly all huge ones.
    const HolePair pair{rng() % (LABEL_CYCLE * 40), rng() >> (rng() % 64)};
    if (pair.number == UINT64_MAX) continue;  // its label would be 2^64
    ASSERT_EQ(parse_pair_label(pair_label(pair)), pair) << pair_label(pair);
  }
}

TEST(TableFormat, TextThatIsNotALabelIsNoPair) {
  // Elements are std::string so that the zero byte can be held with an explicit length. The split
  // literals keep the digit 2 from being read as part of the escape before it. The number
  // 18446744073709551617 is 2^64 + 1: wrapped to 64 bits it would be 1 and pass for A1.
  const std::string not_labels[] = {
      "",
      "B",
      "B'",
      "12",
      "B0",
      "B02",
      "B2x",
      "B 2",
      "'2",
      "-B2",
      "B-2",
      "B+2",
      "\xc3\x89"
      "2",  // a letter outside the alphabet
      std::string("\0"
                  "2",
                  2),
      "A18446744073709551617",
      "A99999999999999999999999",
  };
  for (const std::string& text : not_labels) {
    // A failed parse must leave both outputs alone, even when the letter part was good, as in B0.
    // Two different values also expose a swap.
    uint64_t j = 7, k = 9;
    EXPECT_FALSE(parse_pair_label(text, j, k)) << text;
    EXPECT_EQ(j, 7u) << text;
    EXPECT_EQ(k, 9u) << text;
  }
}

TEST(TableFormat, CountsAreDigitsOnly) {
  EXPECT_EQ(parse_count("0"), 0u);
  EXPECT_EQ(parse_count("360"), 360u);
  EXPECT_EQ(parse_count("18446744073709551615"), UINT64_MAX);
  // 18446744073709551616 is 2^64, which would wrap to 0. The last text has the value 1 and is
  // still refused, whereas parse_whole_number below accepts forty leading zeros.
  for (const char* text : {"", "+1", "-1", " 1", "1 ", "0x10", "1e3", "18446744073709551616",
                           "000000000000000000001"}) {
    EXPECT_EQ(parse_count(text), std::nullopt) << text;
  }
}

// What a user types: any leading zeros, digits only, within the bounds.
TEST(TableFormat, WholeNumbersAsTyped) {
  EXPECT_EQ(parse_whole_number("360", 2, 4294967295), 360u);
  EXPECT_EQ(parse_whole_number(std::string(40, '0') + "360", 2, 4294967295), 360u);
  EXPECT_EQ(parse_whole_number("4294967295", 2, 4294967295), 4294967295u);
  // "1" and "000" are plain digits but fall below the lower bound of 2; 4294967296 is one past the
  // upper bound, which is itself accepted.
  for (const std::string text : {"", "1", "000", "4294967296", "0x10", "+5", "3.5", " 5"}) {
    EXPECT_EQ(parse_whole_number(text, 2, 4294967295), std::nullopt) << text;
  }
}

TEST(TableFormat, HeaderAndFooterLines) {
  TableCounts counts;
  counts.divisions = 6;
  counts.total_holes = 5;
  counts.letter_holes = 2;
  counts.number_holes = 3;
  counts.letter_holes_drilled = 2;
  counts.number_holes_drilled = 3;
  EXPECT_EQ(table_lines_text(TABLE_HEADER, counts),
            "DATA FOR 6 DIVISION TWO PLATE VERNIER\n"
            "\n"
            "Total number of holes = 5\n"
            "\n"
            "Assume holes in plate with 2 holes are labeled with LETTERS.\n"
            "Assume holes in plate with 3 holes are labeled with NUMBERS.\n"
            "Either plate can be the movable plate.\n"
            "Assume 'A' and '1' holes are aligned initially.\n"
            "To reverse the direction of rotation, read the list backwards.\n"
            "\n"
            "Division  Angle(deg)  Holes to Align\n"
            "\n");
  EXPECT_EQ(table_lines_text(TABLE_FOOTER, counts),
            "\n"
            "Total holes to drill on letter plate = 2\n"
            "Total holes to drill on number plate = 3\n");
  // The pattern puts a placeholder where the count would stand, and a line without a count comes
  // back as it is. Blank lines are entries of the header too, so the total is at index 2.
  EXPECT_EQ(table_line_pattern(TABLE_HEADER[0]), "DATA FOR <N> DIVISION TWO PLATE VERNIER");
  EXPECT_EQ(table_line_pattern(TABLE_HEADER[2]), "Total number of holes = <count>");
  EXPECT_EQ(table_line_pattern(TABLE_HEADER[6]), "Either plate can be the movable plate.");
}

// What the writer prints for any counts, the reader matches, count and all;
// the same line with anything around or in place of its count it does not.
TEST(TableFormat, EveryLineMatchesWhatItPrints) {
  std::vector<TableLine> lines(std::begin(TABLE_HEADER), std::end(TABLE_HEADER));
  lines.insert(lines.end(), std::begin(TABLE_FOOTER), std::end(TABLE_FOOTER));
  for (const TableLine& line : lines) {
    for (uint64_t count : {uint64_t{0}, uint64_t{7}, uint64_t{4294967295}, UINT64_MAX}) {
      TableCounts counts;
      // A line without a count has no slot, and table_count gives null for it.
      if (uint64_t* slot = table_count(counts, line.field)) *slot = count;
      std::string text = table_lines_text({&line, 1}, counts);
      ASSERT_EQ(text.back(), '\n');
      // The matcher takes a line without its newline.
      text.pop_back();
      // A matching line that carries no count yields 0, so a caller must tell a match from a
      // mismatch by whether there is a value, not by the value being zero.
      const uint64_t expected = line.field == TableField::NONE ? 0 : count;
      EXPECT_EQ(match_table_line(line, text), expected) << text;
      EXPECT_EQ(match_table_line(line, text + " "), std::nullopt) << text;
      EXPECT_EQ(match_table_line(line, "x" + text), std::nullopt) << text;
    }
    if (line.field != TableField::NONE) {
      const std::string before(line.before), after(line.after);
      // The count itself must be there, digits only and within 64 bits, even when the text on both
      // sides of it is right.
      for (const char* count : {"", "+7", "7 ", "-1", "18446744073709551616"}) {
        EXPECT_EQ(match_table_line(line, before + count + after), std::nullopt)
            << before << count << after;
      }
    }
  }
}

}  // namespace
