// The kinds of plan vernier-plates plan --json gives, against the man page:
// plans of every method are run, plain and with a head, and the kinds they
// give, as the plan and as its options, must be exactly those the man page
// lists for that form, so that a kind renamed, added or dropped on one side
// only fails here. A new kind of plan needs its run in the table below.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

namespace {

using Json = nlohmann::json;
using Kinds = std::set<std::string>;

// The bold words of a man page line of .B, .BR or .RB, \- read as -.
std::vector<std::string> bold_words(const std::string& line) {
  std::istringstream in(line);
  std::string macro, word;
  in >> macro;
  std::vector<std::string> words;
  for (int i = 0; in >> word; ++i) {
    const bool bold =
        macro == ".B" || (macro == ".BR" && i % 2 == 0) || (macro == ".RB" && i % 2 == 1);
    if (!bold) continue;
    for (size_t at; (at = word.find("\\-")) != std::string::npos;) word.erase(at, 1);
    words.push_back(word);
  }
  return words;
}

// Each list of kinds the man page gives: the bold words after a line
// ".B kind", up to the list's closing parenthesis or the first line of
// words but "or" and "is one of".
std::vector<Kinds> man_page_kinds() {
  std::ifstream file(MAN_PAGE_FILE);
  EXPECT_TRUE(file) << MAN_PAGE_FILE;
  std::vector<Kinds> lists;
  std::string line;
  bool in_list = false;
  while (std::getline(file, line)) {
    if (line == ".B kind") {
      lists.emplace_back();
      in_list = true;
      continue;
    }
    if (!in_list || line == "or" || line == "is one of") continue;
    if (line.rfind(".B", 0) != 0 && line.rfind(".RB", 0) != 0) {
      in_list = false;
      continue;
    }
    const std::vector<std::string> words = bold_words(line);
    if (!words.empty()) lists.back().insert(words[0]);
    if (line.find(')') != std::string::npos) in_list = false;
  }
  return lists;
}

struct KindRun {
  std::vector<std::string> args;  // after "plan", before --json
  std::string kind;               // the plan's own
};

// The kinds the runs give, as the plan and as each of its options.
Kinds kinds_given(const std::vector<KindRun>& runs) {
  Kinds kinds;
  for (const KindRun& r : runs) {
    std::vector<std::string> args = {"plan"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    args.insert(args.end(), {"--no-table", "--json"});
    const ProgramRun run = run_plates(args);
    std::string what;
    for (const std::string& a : args) what += " " + a;
    EXPECT_EQ(run.status, 0) << what << "\n" << run.errors;
    const Json j = Json::parse(run.output, nullptr, false);
    if (j.is_discarded() || !j.contains("kind")) {
      ADD_FAILURE() << what << ": no plan\n" << run.output;
      continue;
    }
    EXPECT_EQ(j.at("kind"), r.kind) << what;
    kinds.insert(j.at("kind").get<std::string>());
    for (const Json& o : j.at("options")) kinds.insert(o.at("kind").get<std::string>());
  }
  return kinds;
}

TEST(PlanKinds, TheManPageListsExactlyTheKindsEachFormGives) {
  const std::vector<Kinds> listed = man_page_kinds();
  // The plain plan's list, in --json's paragraph, and that of --head.
  ASSERT_EQ(listed.size(), 2u);

  const Kinds plain = kinds_given({
      {{"40", "--ratio", "40", "-d", "150"}, "whole-turns"},
      {{"36", "--ratio", "40", "-d", "150"}, "standard-circle"},  // and pairs of plates
      {{"7", "-d", "150", "--have", "none"}, "single-plate"},
      {{"360", "-d", "150"}, "two-plate"},
      {{"127", "-d", "150"}, "none"},
  });
  EXPECT_EQ(plain, listed[0]);

  const Kinds head = kinds_given({
      {{"40", "--head", "bs"}, "whole-turns"},
      {{"36", "--head", "bs"}, "standard-circle"},
      {{"69", "--head", "bs"}, "differential"},  // and compound
      {{"69", "--head", "bs", "--method", "compound"}, "compound"},
      {{"7", "--head", "rotary90"}, "dial"},
      {{"7", "--head", "bs", "--have", "none", "--gears", "none", "-d", "150"}, "single-plate"},
      {{"7", "--head", "bs", "--have", "none", "--gears", "none", "-d", "150", "--method",
        "vernier"},
       "two-plate"},
      {{"701", "--head", "bs"}, "none"},
  });
  EXPECT_EQ(head, listed[1]);
}

}  // namespace
