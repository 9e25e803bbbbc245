// The options that ask for the step sheet (--pdf) and the drilling programs
// (--gcode), and their settings, as both forms of vernier-plates take them:
// the table read and the plan. One place adds them to a command line and
// checks them, so that both forms read them alike and say the same.
#ifndef PLATES_INPUT_SHEET_PROGRAM_OPTIONS_H_
#define PLATES_INPUT_SHEET_PROGRAM_OPTIONS_H_

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "plates/input/program_options.h"
#include "plates/input/drilling_setup.h"
#include "plates/input/sheet_options.h"

// What the command line said.
struct SheetProgramArgs {
  CLI::Option* pdf_option = nullptr;  // given, if only with an empty name
  CLI::Option* gcode_option = nullptr;
  std::string pdf_path;
  std::string paper = "a4";
  std::optional<std::string> from, to;
  std::string gcode_path;
  bool rotary = false;
  std::string rotary_axis = "A";
  std::string rotary_positive = "ccw";
  // The options that need --rotary.
  std::vector<CLI::Option*> rotary_only;
  // The program's numbers as given, in the user's unit.
  struct ProgramText {
    std::optional<std::string> depth, peck, feed, safe_height, retract, spindle;
  } program;
  // The options that mean something only with --pdf, and only with --gcode.
  std::vector<CLI::Option*> sheet_only;
  std::vector<CLI::Option*> program_only;
};

// Adds --pdf, --paper, --from, --to, --gcode and the program's settings to
// app, to be read into args.
void add_sheet_program_options(CLI::App* app, SheetProgramArgs* args);

struct SheetProgramSettings {
  Paper paper;
  ProgramOptions program;
};

// Checks all but the range of steps, which needs N (make_step_range): a
// setting without its output, a paper that is not one, program settings
// that make no sense. Returns the complaint, or nothing.
std::optional<std::string> check_sheet_program_options(const SheetProgramArgs& args,
                                                       LengthUnit unit,
                                                       SheetProgramSettings* settings);

#endif  // PLATES_INPUT_SHEET_PROGRAM_OPTIONS_H_
