// The options of vernier-plates as the command line gives them, read with
// CLI11 and declared from their table (input/plan_options.h): those of the
// table command's step sheet and programs, and those of vernier-plates plan. CLI11 is this layer's
// alone: what it read is handed on as the command's input takes it (input/), named texts and the
// settings given, so that the page, which has no command line, is read
// alike.
#ifndef PLATES_COMMAND_COMMAND_LINE_H_
#define PLATES_COMMAND_COMMAND_LINE_H_

#include <CLI/CLI.hpp>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plates/input/option_texts.h"
#include "plates/input/plan_options.h"

namespace plates::command {

// What the command line read for options declared in a table
// (input/plan_options.h): the text of each, and the options themselves, to
// ask whether each was given.
class GivenOptions {
 public:
  // The named texts of the options given (a flag's is "").
  [[nodiscard]] input::OptionTexts texts() const;
  // The option of the field, or null when there is none.
  [[nodiscard]] CLI::Option* option(std::string_view field) const;
  [[nodiscard]] bool given(std::string_view field) const;
  // The text read for the option (its default, or "", when not given).
  [[nodiscard]] const std::string& text(std::string_view field) const;
  // The text given for the option; nothing when it was not given.
  [[nodiscard]] std::optional<std::string> given_text(std::string_view field) const;
  // Takes the option out of app and out of these.
  void remove(CLI::App* app, std::string_view field);

 private:
  friend void add_options(CLI::App* app, std::span<const input::OptionRow> rows,
                          GivenOptions* given);
  struct Entry {
    const input::OptionRow* row;
    CLI::Option* option;
    std::string* text;
  };
  std::vector<Entry> entries_;
  // Where CLI11 reads into: a deque, so that what it holds stays put.
  std::deque<std::string> texts_;
  std::deque<bool> flags_;
};

// Adds the options of the rows to app, in their order, to be read into
// given.
void add_options(CLI::App* app, std::span<const input::OptionRow> rows, GivenOptions* given);

// Adds --pdf, --paper, --from, --to, --gcode and the program's settings to
// app (input::sheet_program_options()), to be read into given.
void add_sheet_program_options(CLI::App* app, GivenOptions* given);

// The options of plan (input::plan_options()), as the command line read them.
using PlanArgs = GivenOptions;

// Adds the plan's options to app, to be read into args.
void add_plan_options(CLI::App* app, PlanArgs* args);

// The options args holds that were given, as named texts.
input::OptionTexts plan_option_texts(const PlanArgs& args);

// Reads the arguments into app, as each command of vernier-plates does. A
// call for --help (or --version) is answered here, and the run ends with the
// status returned; a bad argument is told by refuse, whose status is
// returned, in the command's own words: an option that is none of app's
// named with the nearest that is ("--hed: no such option; did you mean
// --head?"), before anything else is said of the arguments. Nothing when
// the command goes on.
std::optional<int> parse_command_line(CLI::App& app, int argc, char** argv,
                                      const std::function<int(const std::string&)>& refuse);

}  // namespace plates::command

#endif  // PLATES_COMMAND_COMMAND_LINE_H_
