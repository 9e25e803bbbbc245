// The tables of plan's, chart's and design's options: each field once,
// each place on the page once and labelled, a name for every value in
// --help, the command line's names made from the field; design's options
// split between its readers; and the defaults are the ones the readers
// take.
#include "plates/input/plan_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plates/input/sheet_program_options.h"
#include "plates/input/tool_options.h"

using plates::input::chart_options;
using plates::input::command_line_names;
using plates::input::design_json_option;
using plates::input::design_options;
using plates::input::find_option;
using plates::input::OptionKind;
using plates::input::OptionRow;
using plates::input::page_rows;
using plates::input::Paper;
using plates::input::plan_options;
using plates::input::read_sheet_program_options;
using plates::input::sheet_program_options;
using plates::units::LengthUnit;

namespace {

// In each command's table: each field once, each place on the page once
// and from 1 without a gap, a label for every field the page shows and
// none for another, a name for every value in --help.
TEST(PlanOptions, EachFieldAndEachPlaceOnThePageIsTakenOnce) {
  std::vector<OptionRow> design(design_options().begin(), design_options().end());
  design.push_back(design_json_option());
  const std::pair<const char*, std::vector<OptionRow>> tables[] = {
      {"plan", {plan_options().begin(), plan_options().end()}},
      {"chart", {chart_options().begin(), chart_options().end()}},
      {"design", design}};
  for (const auto& [command, rows] : tables) {
    std::set<std::string_view> fields;
    std::vector<int> places;
    for (const OptionRow& row : rows) {
      EXPECT_TRUE(fields.insert(row.field).second) << command << " " << row.field;
      EXPECT_EQ(row.kind == OptionKind::TEXT, !row.value_name.empty()) << row.field;
      EXPECT_TRUE(!row.default_in_help || !row.default_text.empty()) << row.field;
      EXPECT_EQ(row.page_place != 0, !row.label.empty()) << command << " " << row.field;
      if (row.page_place != 0) places.push_back(row.page_place);
    }
    std::sort(places.begin(), places.end());
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(places[i], static_cast<int>(i) + 1) << command;
    }
    std::vector<const OptionRow*> shown = page_rows(rows);
    ASSERT_EQ(shown.size(), places.size()) << command;
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i]->page_place, places[i]);
  }
}

// design hands the chart's reader only options the chart has, which it
// reads; the rest go to the plate's reader.
TEST(DesignOptions, WhatIsReadAsTheChartIsAnOptionOfTheChart) {
  std::set<std::string_view> chart;
  for (const OptionRow& row : chart_options()) chart.insert(row.field);
  for (const OptionRow& row : design_options()) {
    if (row.read_as_chart) {
      EXPECT_TRUE(chart.count(row.field) != 0) << row.field;
    }
  }
}

// The names the command line takes, made from the field.
TEST(PlanOptions, CommandLineNamesAreMadeFromTheField) {
  EXPECT_EQ(sheet_program_options().front().field, "pdf");
  EXPECT_EQ(sheet_program_options().back().field, "rotary-positive");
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
