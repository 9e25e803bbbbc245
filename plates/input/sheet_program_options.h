// The options that ask for the step sheet (--pdf) and the drilling programs
// (--gcode), and their settings, as every form of vernier-plates takes them:
// the table read, the plan and the design. They come as named texts, as
// every option does (option_texts.h), declared once with their defaults
// (plan_options.h); one place reads them, so that all forms read them
// alike and say the same.
#ifndef PLATES_INPUT_SHEET_PROGRAM_OPTIONS_H_
#define PLATES_INPUT_SHEET_PROGRAM_OPTIONS_H_

#include "plates/fault/fault.h"
#include "plates/input/drilling_setup.h"
#include "plates/input/option_texts.h"
#include "plates/input/program_options.h"
#include "plates/input/sheet_options.h"
#include "plates/units/length_text.h"

namespace plates::input {

struct SheetProgramSettings {
  Paper paper;
  ProgramOptions program;
};

// Reads the step sheet's and the programs' options among the texts given
// (plan_options.h's sheet_program_options(); those left out take their
// defaults there), all but the range of steps, which needs N
// (make_step_range): a setting without its output, a paper that is not
// one, program settings that make no sense are the fault, in the field
// "sheet" and the words the commands print, what the user typed unescaped.
fault::Result<SheetProgramSettings> read_sheet_program_options(const OptionTexts& texts,
                                                               units::LengthUnit unit);

}  // namespace plates::input

#endif  // PLATES_INPUT_SHEET_PROGRAM_OPTIONS_H_
