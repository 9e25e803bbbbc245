// Every line of tests/bad_inputs.tsv against the real commands: the plan
// command and, where the option is one of its own, the table command refuse
// the value with the line's message, status 2 and nothing written. The web
// page's test reads the same file, so that one fault is said alike by all
// three. A value with a NUL, which no command line can hold, is handed to
// the plan command's reader, whose message the command and the page share.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plates/input/plan_input.h"
#include "tests/support/process_runner.h"

using plates::fault::Fault;
using plates::input::OptionTexts;
using plates::input::PlanInput;
using plates::input::PlanOutputs;

namespace fs = std::filesystem;

namespace {

struct BadInput {
  int line;
  std::string option, value;
  std::vector<std::pair<std::string, std::string>> with;  // the other options, by field
  std::vector<std::string> where;
  std::string message;

  bool asks(const std::string& who) const {
    return std::find(where.begin(), where.end(), who) != where.end();
  }
  std::string field() const { return option == "N" ? "n" : option.substr(2); }
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// \xNN as its byte, \\ as a backslash.
std::string unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<BadInput> bad_inputs() {
  std::ifstream file(BAD_INPUTS_FILE);
  EXPECT_TRUE(file) << BAD_INPUTS_FILE;
  std::vector<BadInput> inputs;
  std::string text;
  for (int line = 1; std::getline(file, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    const std::vector<std::string> columns = split(text, '\t');
    EXPECT_EQ(columns.size(), 5u) << BAD_INPUTS_FILE << ":" << line;
    if (columns.size() != 5) continue;
    BadInput input{line, columns[0], unescaped(columns[1]), {}, split(columns[3], ','), columns[4]};
    for (const std::string& pair : split(columns[2] == "-" ? "" : columns[2], '&')) {
      const size_t equals = pair.find('=');
      input.with.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    }
    inputs.push_back(std::move(input));
  }
  EXPECT_GT(inputs.size(), 10u);
  return inputs;
}

// The options that take no value: inch=1 in the other options, and as the
// line's option, nothing after it.
bool is_flag(const std::string& field) {
  return field == "inch" || field == "rotary";
}

// The arguments of a command, the line's option last; the table command
// takes no N.
std::vector<std::string> arguments(const BadInput& input, bool plan) {
  std::vector<std::string> args;
  if (plan) args.emplace_back("plan");
  for (const auto& [field, text] : input.with) {
    if (field == "n") {
      if (plan) args.push_back(text);
    } else if (is_flag(field)) {
      args.push_back("--" + field);
    } else {
      args.push_back("--" + field);
      args.push_back(text);
    }
  }
  if (input.option != "N") args.push_back(input.option);
  if (!is_flag(input.field())) {
    args.push_back(input.value);
  } else {
    EXPECT_EQ(input.value, "") << BAD_INPUTS_FILE << ":" << input.line << ": a flag takes no value";
  }
  return args;
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the command on the line's input in a folder holding a FIFO named
// fifo and, for the table command, the table of 360 divisions; checks that
// it refuses it as the line says and writes nothing.
void expect_refused(const BadInput& input, bool plan) {
  const std::string where = std::string(BAD_INPUTS_FILE) + ":" + std::to_string(input.line);
  ProgramRun run = run_plates(arguments(input, plan), [plan](const std::string& dir) {
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    if (!plan) fs::copy_file(std::string(PLATES_DATA_DIR) + "/n360.OUT", dir + "/VERNIER.OUT");
  });
  EXPECT_EQ(run.status, 2) << where << "\n" << run.errors;
  const std::string prefix = plan ? "vernier-plates plan: " : "vernier-plates: ";
  const std::string help = plan ? "Run vernier-plates plan --help for the options."
                                : "Run vernier-plates --help for "
                                  "the options.";
  std::string errors = run.errors;
  if (!errors.empty() && errors.back() == '\n') errors.pop_back();
  const std::vector<std::string> lines = split(errors, '\n');
  ASSERT_FALSE(lines.empty()) << where;
  EXPECT_EQ(lines[0], prefix + input.message) << where;
  // After the message, at most the pointer to --help.
  EXPECT_TRUE(lines.size() == 1 || (lines.size() == 2 && lines[1] == help)) << where << "\n"
                                                                            << run.errors;
  EXPECT_EQ(run.output, "") << where;
  const std::vector<std::string> left =
      plan ? std::vector<std::string>{"fifo"} : std::vector<std::string>{"VERNIER.OUT", "fifo"};
  EXPECT_EQ(files_in(run.directory), left) << where;
}

TEST(BadInputs, ThePlanCommandRefusesEachWithItsMessage) {
  for (const BadInput& input : bad_inputs()) {
    if (!input.asks("plan")) continue;
    if (input.value.find('\0') == std::string::npos) {
      expect_refused(input, true);
      continue;
    }
    OptionTexts texts;
    for (const auto& [field, text] : input.with) texts[field] = text;
    texts[input.field()] = input.value;
    PlanInput request;
    const std::vector<Fault> faults = read_plan_input(texts, PlanOutputs::FILES, &request).faults();
    ASSERT_FALSE(faults.empty()) << BAD_INPUTS_FILE << ":" << input.line;
    EXPECT_EQ(faults[0].message, input.message) << BAD_INPUTS_FILE << ":" << input.line;
    EXPECT_EQ(faults[0].field, input.field()) << BAD_INPUTS_FILE << ":" << input.line;
  }
}

TEST(BadInputs, TheTableCommandRefusesItsOwnOptionsWithTheSameMessage) {
  int asked = 0;
  for (const BadInput& input : bad_inputs()) {
    if (!input.asks("table")) continue;
    EXPECT_TRUE(input.asks("plan")) << "line " << input.line << ": the plan command takes it too";
    expect_refused(input, false);
    ++asked;
  }
  EXPECT_GT(asked, 5);
}

}  // namespace
