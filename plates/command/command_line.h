// The options of vernier-plates as the command line gives them, read with
// CLI11: those of the table command's step sheet and programs, and those of
// vernier-plates plan. CLI11 is this layer's alone: what it read is handed
// on as the command's input takes it (input/), named texts and the
// settings given, so that the page, which has no command line, is read
// alike.
#ifndef PLATES_COMMAND_COMMAND_LINE_H_
#define PLATES_COMMAND_COMMAND_LINE_H_

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plates/input/option_texts.h"
#include "plates/input/sheet_program_options.h"

namespace plates::command {

// What the command line said, and its record of the options given.
struct SheetProgramArgs {
  CLI::Option* pdf_option = nullptr;  // given, if only with an empty name
  CLI::Option* gcode_option = nullptr;
  std::string pdf_path;
  std::string paper = "a4";
  std::optional<std::string> from, to;
  std::string gcode_path;
  bool rotary = false;
  std::string rotary_axis = "C";
  std::string rotary_positive = "ccw";
  // The options that need --rotary.
  std::vector<CLI::Option*> rotary_only;
  // The program's numbers as given, in the user's unit.
  struct ProgramText {
    std::optional<std::string> depth, peck, feed, safe_height, retract, change_height, spindle;
  } program;
  // The options that mean something only with --pdf, and only with --gcode.
  std::vector<CLI::Option*> sheet_only;
  std::vector<CLI::Option*> program_only;
};

// Adds --pdf, --paper, --from, --to, --gcode and the program's settings to
// app, to be read into args.
void add_sheet_program_options(CLI::App* app, SheetProgramArgs* args);

// What args holds, as the check of the settings takes it
// (check_sheet_program_options(), sheet_program_options.h).
input::SheetProgramGiven sheet_program_given(const SheetProgramArgs& args);

// The settings args holds, checked as sheet_program_options.h checks them.
std::optional<std::string> check_sheet_program_options(const SheetProgramArgs& args,
                                                       units::LengthUnit unit,
                                                       input::SheetProgramSettings* settings);

// The options of plan that name a dividing head and the methods
// (input/head_options.h).
struct HeadArgs {
  std::string head, heads_path, gears, dial, method, angle, count;
  CLI::Option* head_option = nullptr;
  CLI::Option* heads_option = nullptr;
  CLI::Option* gears_option = nullptr;
  CLI::Option* dial_option = nullptr;
  CLI::Option* method_option = nullptr;
  CLI::Option* angle_option = nullptr;
  CLI::Option* count_option = nullptr;
};

void add_head_options(CLI::App* app, HeadArgs* args);

// The options as given: the texts and numbers the command line read into,
// and the options themselves, to ask whether each was given.
struct PlanArgs {
  std::string divisions_text, ratio_text = "1", tolerance_text, have_text, table_path;
  std::string csv_path, svg_path, steps_path;
  // The lengths are taken as text and read as decimal numbers only, as the
  // table command reads them: CLI11 would take 0x50 for 80.
  std::string diameter_text, drill_text, web_text;
  bool inch = false, json = false, no_table = false;
  CLI::Option* divisions_option = nullptr;
  CLI::Option* diameter_option = nullptr;
  CLI::Option* ratio_option = nullptr;
  CLI::Option* drill_option = nullptr;
  CLI::Option* web_option = nullptr;
  CLI::Option* tolerance_option = nullptr;
  CLI::Option* have_option = nullptr;
  CLI::Option* table_option = nullptr;
  CLI::Option* csv_option = nullptr;
  CLI::Option* svg_option = nullptr;
  CLI::Option* steps_option = nullptr;
  std::string steps_format;
  CLI::Option* steps_format_option = nullptr;
  SheetProgramArgs sheet_program;
  HeadArgs head_args;
};

// Adds the plan's options to app, to be read into args.
void add_plan_options(CLI::App* app, PlanArgs* args);

// The options args holds that were given, as named texts; the step sheet's
// and the programs' settings stay in args.sheet_program.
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
