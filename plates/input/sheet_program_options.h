// The options that ask for the step sheet (--pdf) and the drilling programs
// (--gcode), and their settings, as both forms of vernier-plates take them:
// the table read and the plan. One place checks them (and one adds them to
// the command line, command/command_line.h), so that both forms read them
// alike and say the same.
#ifndef PLATES_INPUT_SHEET_PROGRAM_OPTIONS_H_
#define PLATES_INPUT_SHEET_PROGRAM_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

#include "plates/input/program_options.h"
#include "plates/input/sheet_options.h"
#include "plates/units/length_text.h"

namespace plates::input {

// What the options said: whether the outputs were asked for, the texts
// given, and the options given that mean something only with --pdf, only
// with --gcode, and only with --rotary, by their names, in the order of
// --help.
struct SheetProgramGiven {
  bool pdf = false;
  bool gcode = false;
  std::string paper = "a4";
  std::optional<std::string> from, to;
  bool rotary = false;
  std::string rotary_axis = "C";
  std::string rotary_positive = "ccw";
  // The program's numbers as given, in the user's unit.
  struct ProgramText {
    std::optional<std::string> depth, peck, feed, safe_height, retract, change_height, spindle;
  } program;
  std::vector<std::string> sheet_only;
  std::vector<std::string> program_only;  // the rotary axis's among them
  std::vector<std::string> rotary_only;
};

struct SheetProgramSettings {
  Paper paper;
  ProgramOptions program;
};

// Checks all but the range of steps, which needs N (make_step_range): a
// setting without its output, a paper that is not one, program settings
// that make no sense. Returns the complaint, or nothing.
std::optional<std::string> check_sheet_program_options(const SheetProgramGiven& args,
                                                       units::LengthUnit unit,
                                                       SheetProgramSettings* settings);

}  // namespace plates::input

#endif  // PLATES_INPUT_SHEET_PROGRAM_OPTIONS_H_
