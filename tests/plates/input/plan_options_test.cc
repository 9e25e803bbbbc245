// The table of plan's options: each field once, each place on the page
// once, a name for every value in --help, the command line's names made
// from the field; and its defaults are the ones the readers take.
#include "plates/input/plan_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plates/input/sheet_program_options.h"

using plates::input::command_line_names;
using plates::input::find_option;
using plates::input::OptionKind;
using plates::input::OptionRow;
using plates::input::Paper;
using plates::input::plan_options;
using plates::input::read_sheet_program_options;
using plates::input::sheet_program_options;
using plates::units::LengthUnit;

namespace {

TEST(PlanOptions, EachFieldAndEachPlaceOnThePageIsTakenOnce) {
  std::set<std::string_view> fields;
  std::vector<int> places;
  for (const OptionRow& row : plan_options()) {
    EXPECT_TRUE(fields.insert(row.field).second) << row.field;
    EXPECT_EQ(row.kind == OptionKind::TEXT, !row.value_name.empty()) << row.field;
    EXPECT_TRUE(!row.default_in_help || !row.default_text.empty()) << row.field;
    if (row.page_place != 0) places.push_back(row.page_place);
  }
  std::sort(places.begin(), places.end());
  for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], static_cast<int>(i) + 1);
  EXPECT_EQ(sheet_program_options().front().field, "pdf");
  EXPECT_EQ(sheet_program_options().back().field, "rotary-positive");
  // The names the command line takes, made from the field.
  const std::pair<const char*, const char*> names[] = {
      {"n", "N"}, {"diameter", "-d,--diameter"}, {"rotary-axis", "--rotary-axis"}};
  for (const auto& [field, expected] : names) {
    ASSERT_NE(find_option(field), nullptr) << field;
    EXPECT_EQ(command_line_names(*find_option(field)), expected);
  }
  EXPECT_EQ(find_option("nosuch"), nullptr);
}

// Left out, the sheet's and the programs' settings are the table's
// defaults, read as a value given would be.
TEST(SheetProgramOptions, LeftOutTheyTakeTheTablesDefaults) {
  const auto settings = read_sheet_program_options({}, LengthUnit::MM);
  ASSERT_TRUE(settings.ok()) << settings.fault().message;
  EXPECT_EQ(settings->paper, Paper::A4);
  EXPECT_EQ(settings->program.rotary_axis, 'C');
  EXPECT_FALSE(settings->program.rotary_clockwise);
  EXPECT_FALSE(settings->program.rotary);

  const auto given = read_sheet_program_options({{"pdf", "s.pdf"},
                                                 {"paper", "Letter"},
                                                 {"gcode", "p.nc"},
                                                 {"rotary", ""},
                                                 {"rotary-axis", "a"},
                                                 {"rotary-positive", "CW"}},
                                                LengthUnit::MM);
  ASSERT_TRUE(given.ok()) << given.fault().message;
  EXPECT_EQ(given->paper, Paper::LETTER);
  EXPECT_EQ(given->program.rotary_axis, 'A');
  EXPECT_TRUE(given->program.rotary_clockwise);
  EXPECT_TRUE(given->program.rotary);

  const auto bad = read_sheet_program_options(
      {{"gcode", "p.nc"}, {"rotary", ""}, {"rotary-axis", "D"}}, LengthUnit::MM);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.fault().field, "sheet");
  EXPECT_EQ(bad.fault().message, "--rotary-axis D: the rotary axis is A, B or C");
}

}  // namespace
