// What vernier-plates plan refuses before any search, as the table command
// refuses the same faults: lengths in decimal only, names that cannot be
// files (an option taken for a name, a missing folder, a FIFO), and what the
// user typed shown with its unprintable bytes escaped. Nothing is written.
#include "plates/input/plan_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

using plates::fault::Fault;
using plates::fault::Hint;
using plates::input::OptionTexts;
using plates::input::PlanInput;
using plates::input::PlanOutputs;
using plates::input::step_sheet_size_fault;
using plates::input::STEP_SHEET_STEPS_MAX;

namespace fs = std::filesystem;

namespace {

constexpr const char* HELP = "Run vernier-plates plan --help for the options.\n";

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

TEST(PlanInput, RefusesWhatCannotBeReadBeforeTheSearch) {
  struct Case {
    std::vector<std::string> args;
    std::string errors;
  };
  const std::string plan = "vernier-plates plan: ";
  const Case cases[] = {
      // Decimal numbers only, as the table command reads them.
      {{"360", "--diameter", "0x50"},
       plan +
           "--diameter 0x50: not a decimal number; give one as 80, 3.5 or 1e2, never "
           "hexadecimal\n" +
           HELP},
      {{"360", "-d", "0x1p6"},
       plan +
           "--diameter 0x1p6: not a decimal number; give one as 80, 3.5 or 1e2, never "
           "hexadecimal\n" +
           HELP},
      {{"360", "-d", "150", "--drill", "0x3"},
       plan + "--drill 0x3: not a decimal number; give one as 80, 3.5 or 1e2, never hexadecimal\n" +
           HELP},
      {{"360", "-d", "150", "--web", "0X1"},
       plan + "--web 0X1: not a decimal number; give one as 80, 3.5 or 1e2, never hexadecimal\n" +
           HELP},
      {{"360", "-d", ""},
       plan + "--diameter \"\": no number given; give a decimal number, as 80, 3.5 or 1e2\n" +
           HELP},
      // The decimals a tolerance may have are said.
      {{"127", "-d", "150", "--tolerance", "1e-9"},
       plan +
           "--tolerance 1e-9: the tolerance must be seconds of arc from 0 to 3600, to hundredths "
           "at the finest, as 10 or 2.5\n"},
      // Bytes a terminal would act on reach it escaped.
      {{"127", "-d", "150", "--tolerance", "1\x1b[2J"},
       plan + "--tolerance 1\\x1b[2J: the tolerance must be seconds of arc from 0 to 3600, to "
              "hundredths at the finest, as 10 or 2.5\n"},
      {{"3\x07"
        "60",
        "-d", "150"},
       plan + "N 3\\x0760: the divisions must be a whole number from 2 to 4294967295\n"},
      // Names that cannot be files.
      {{"360", "-d", "150", "--csv", "--svg"},
       plan +
           "--csv --svg: a file name, not an option, was expected (for a file of that name, give "
           "./--svg)\n" +
           HELP},
      {{"360", "-d", "150", "--svg", "no/such/folder/s.svg"},
       plan + "--svg no/such/folder/s.svg: there is no folder no/such/folder to write it in\n"},
      {{"360", "-d", "150", "--table", "fifo"},
       plan + "--table fifo: that is a FIFO, which would hold the run until something reads it; "
              "name a file to write\n"},
      {{"360", "-d", "150", "--csv", "x\x1b]0;t\a.csv", "--svg", "x\x1b]0;t\a.csv"},
       plan + "--csv and --svg name the same file, x\\x1b]0;t\\x07.csv\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"plan"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramRun run = run_plates(
        args, [](const std::string& dir) { ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0); });
    EXPECT_EQ(run.status, 2) << c.errors;
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(files_in(run.directory), std::vector<std::string>{"fifo"}) << c.errors;
  }
}

// N with leading zeros is the number they lead, however many.
TEST(PlanInput, TakesNWithAnyLeadingZeros) {
  for (const std::string& n : {std::string("0360"), std::string(40, '0') + "360"}) {
    ProgramRun run = run_plates({"plan", n, "-d", "150", "--ratio", "40", "--json"});
    EXPECT_EQ(run.status, 0) << n << ": " << run.errors;
    EXPECT_NE(run.output.find("\"divisions\": 360"), std::string::npos) << run.output;
  }
}

std::vector<std::string> fields_of(const plates::fault::Status& read) {
  std::vector<std::string> fields;
  for (const Fault& f : read.faults()) fields.push_back(f.field);
  return fields;
}

// The page marks every bad field at once: the reader checks each on its
// own (the drill against a pitch circle that passes, beside a bad one), in
// the order the command checks them, so that the first is the one the
// command prints; a value that is no value of its kind points to --help.
TEST(PlanInput, FindsEveryFaultEachWithItsField) {
  const OptionTexts texts = {{"n", "12.5"},    {"ratio", "0"}, {"diameter", "0x50"},
                             {"drill", "200"}, {"web", "-1"},  {"tolerance", "x"},
                             {"have", "12,x"}};
  PlanInput input;
  const std::vector<Fault> faults = read_plan_input(texts, PlanOutputs::NONE, &input).faults();
  EXPECT_EQ(fields_of(faults), (std::vector<std::string>{"diameter", "n", "ratio", "drill", "web",
                                                         "tolerance", "have"}));
  ASSERT_FALSE(faults.empty());
  EXPECT_EQ(faults[0].hint, Hint::HELP);
  for (size_t i = 1; i < faults.size(); ++i)
    EXPECT_EQ(faults[i].hint, Hint::NONE) << faults[i].field;

  // A head's options too, each on its own.
  const OptionTexts head = {
      {"n", "127"}, {"head", "bs"}, {"gears", "24,x"}, {"method", "turbo"}, {"angle", "0"}};
  EXPECT_EQ(fields_of(read_plan_input(head, PlanOutputs::NONE, &input)),
            (std::vector<std::string>{"gears", "method", "angle"}));
  // A head not found is the one fault: the rest is checked as without one.
  EXPECT_EQ(fields_of(read_plan_input({{"n", "127"}, {"head", "Nosuch"}, {"gears", "24"}},
                                      PlanOutputs::NONE, &input)),
            std::vector<std::string>{"head"});
  // Missing, both are said.
  EXPECT_EQ(fields_of(read_plan_input({}, PlanOutputs::NONE, &input)),
            (std::vector<std::string>{"n", "diameter"}));
}

// Each fault of the step range and of the outputs is the option's own, so
// that --json and the page name the one that is wrong; a name taken from the
// next option points to --help.
TEST(PlanInput, RangeAndOutputFaultsNameTheirOption) {
  struct Case {
    OptionTexts extra;
    const char* field;
    Hint hint;
  };
  const Case cases[] = {
      {{{"pdf", "s.pdf"}, {"from", "361"}}, "from", Hint::NONE},
      {{{"pdf", "s.pdf"}, {"to", "x"}}, "to", Hint::NONE},
      {{{"pdf", "s.pdf"}, {"from", "10"}, {"to", "5"}}, "from", Hint::NONE},
      {{{"pdf", "--svg"}}, "pdf", Hint::HELP},
      {{{"csv", ""}}, "csv", Hint::NONE},
      {{{"n", "4294967295"}, {"pdf", "s.pdf"}}, "pdf", Hint::NONE},
  };
  for (const Case& c : cases) {
    OptionTexts texts = {{"n", "360"}, {"diameter", "150"}};
    for (const auto& [field, text] : c.extra) texts[field] = text;
    PlanInput input;
    const plates::fault::Status read = read_plan_input(texts, PlanOutputs::FILES, &input);
    ASSERT_FALSE(read) << c.field;
    EXPECT_EQ(fields_of(read), std::vector<std::string>{c.field}) << read.fault().message;
    EXPECT_EQ(read.fault().hint, c.hint) << read.fault().message;
  }
}

// The page asks for no files: no table by default, and a name that could
// not be one is not looked at; the command's request names the table.
TEST(PlanInput, ARequestWithoutFilesNamesNone) {
  const OptionTexts texts = {{"n", "360"}, {"diameter", "150"}, {"csv", "--svg"}};
  PlanInput input;
  EXPECT_TRUE(read_plan_input(texts, PlanOutputs::NONE, &input).ok());
  EXPECT_EQ(input.table_path, "");
  EXPECT_EQ(input.csv_path, "");
  EXPECT_EQ(input.request.divisions, 360u);
  EXPECT_EQ(fields_of(read_plan_input(texts, PlanOutputs::FILES, &input)),
            std::vector<std::string>{"csv"});
  EXPECT_EQ(input.table_path, "VERNIER.OUT");
}

// A step sheet holds at most so many steps, so that one is made in bounded
// memory however large N is; a larger range is refused before any search.
TEST(PlanInput, AStepSheetPrintsAtMostItsLimitOfSteps) {
  EXPECT_TRUE(step_sheet_size_fault({0, STEP_SHEET_STEPS_MAX - 1}));
  EXPECT_TRUE(step_sheet_size_fault({1, STEP_SHEET_STEPS_MAX}));
  EXPECT_FALSE(step_sheet_size_fault({0, STEP_SHEET_STEPS_MAX}));
  EXPECT_FALSE(step_sheet_size_fault({0, 4294967295}));
}

}  // namespace
