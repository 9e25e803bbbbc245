// vernier-plates chart run as a user runs it: each line's plan is the one
// vernier-plates plan gives for that N on its own (the plan command is the
// oracle), and the printed chart holds every line of the chart, read back
// with poppler.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

ProgramRun plates(const std::vector<std::string>& args) {
  return run_command({.program = PLATES_BINARY,
                      .args = args,
                      .environment = {{"XDG_CONFIG_HOME", "/nonexistent-vernier-config"}}});
}

struct ChartCase {
  std::vector<std::string> head;  // the head's options, as both commands take them
  std::string divisions;
  std::vector<std::string> angles;
};

class ChartAgainstPlan : public testing::TestWithParam<ChartCase> {};

// Every row's plan is plan --json's for that N (or angle), field for field.
TEST_P(ChartAgainstPlan, EachRowIsThePlanOfItsN) {
  const ChartCase& c = GetParam();
  std::vector<std::string> args = {"chart", "--divisions", c.divisions, "--json"};
  args.insert(args.end(), c.head.begin(), c.head.end());
  std::string angles;
  for (const std::string& a : c.angles) angles += (angles.empty() ? "" : ",") + a;
  if (!angles.empty()) args.insert(args.end(), {"--angles", angles});
  const ProgramRun chart = plates(args);
  ASSERT_EQ(chart.status, 0) << chart.errors;
  const Json j = Json::parse(chart.output);
  const Json& rows = j.at("rows");
  size_t served = 0;
  size_t i = 0;
  for (; i < rows.size(); ++i) {
    const Json& row = rows[i];
    std::vector<std::string> plan_args = {"plan"};
    if (row.contains("angle")) {
      plan_args.insert(plan_args.end(),
                       {"--angle", c.angles.at(i - (rows.size() - c.angles.size()))});
    } else {
      plan_args.push_back(std::to_string(row.at("n").get<uint64_t>()));
    }
    plan_args.insert(plan_args.end(), c.head.begin(), c.head.end());
    plan_args.insert(plan_args.end(), {"--json", "--no-table"});
    const ProgramRun plan = plates(plan_args);
    ASSERT_EQ(plan.status, 0) << plan.errors;
    const Json expected = Json::parse(plan.output);
    const Json& got = row.at("plan");
    EXPECT_EQ(got, expected) << "row " << i;
    served += row.at("plan").at("method").is_null() ? 0 : 1;
  }
  EXPECT_EQ(j.at("served").get<size_t>(), served);
  EXPECT_EQ(j.at("unserved").get<size_t>(), rows.size() - served);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, ChartAgainstPlan,
    testing::Values(ChartCase{{"--head", "bs"}, "2-60,69,97,127,383", {"7.5", "37d30m", "0d28m"}},
                    ChartCase{{"--head", "cincinnati"}, "61-90,211", {}},
                    // The dial's lines: rotary90's 240 marks and a vernier of 6.
                    ChartCase{{"--head", "rotary90"}, "2-30,61", {"7.5", "0d28m"}},
                    // No head: the ratio and plates given, and no gears (--gears puts plan
                    // in the methods' mode without a head).
                    ChartCase{{"--ratio", "90", "--have", "26,27", "--gears", "none"}, "2-40", {}},
                    ChartCase{{"--head", "bs", "--method", "compound"}, "2-10,69,77", {}}));

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The printed chart, read back by pdftotext, has a line for each row of
// the CSV written in the same run: its N, turns, holes and circle, side by
// side in columns, several a page.
TEST(ChartPdf, PrintsEveryLineInColumns) {
  if (!fs::exists("/usr/bin/pdftotext") || !fs::exists("/usr/bin/pdfinfo")) {
    GTEST_SKIP() << "poppler-utils is not installed";
  }
  const ProgramRun run = plates({"chart", "--head", "bs", "--divisions", "2-1000", "--angles",
                                 "7.5,37d30m", "--csv", "chart.csv", "--pdf", "chart.pdf"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string pdf = run.directory + "/chart.pdf";
  const std::string text =
      run_command({.program = "/usr/bin/pdftotext", .args = {"-layout", pdf, "-"}}).output;
  const std::string info = run_command({.program = "/usr/bin/pdfinfo", .args = {pdf}}).output;
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages: +([0-9]+)")));
  const std::vector<std::string> rows = lines_of(read_file(run.directory + "/chart.csv"));
  ASSERT_EQ(rows.size(), 1 + 999 + 2);
  // Two columns a page at the least: fewer pages than one column would need.
  EXPECT_LT(std::stoul(pages[1]), (rows.size() - 1) / 60);
  size_t found = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    std::vector<std::string> cells;
    std::istringstream in(rows[i]);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 2u);
    std::string pattern = "(^| )" + cells[0] + " +[a-z]+";
    if (cells[1] != "none") pattern += " +" + cells[2] + " +" + cells[3] + " +" + cells[4];
    pattern += "( |$)";
    if (std::regex_search(text, std::regex(pattern, std::regex::multiline))) {
      ++found;
    } else {
      ADD_FAILURE() << "no line in the PDF for " << rows[i];
    }
  }
  EXPECT_EQ(found, rows.size() - 1);
}

}  // namespace
