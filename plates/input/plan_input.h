// What vernier-plates plan is asked, read and checked: the options as named
// texts (option_texts.h; the command line's are gathered by
// command/command_line.h, as plan_options.h declares them), and the complete request made of them
// (PlanInput) by read_plan_input, which says every fault it finds in the
// words the command prints. The web page hands its fields to the same reader, so that
// a fault is said alike in both. The output paths are checked here too,
// before any search starts, so that a name that cannot be a file is bad
// input and not a failed write after minutes.
#ifndef PLATES_INPUT_PLAN_INPUT_H_
#define PLATES_INPUT_PLAN_INPUT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plates/fault/fault.h"
#include "plates/input/drilling_setup.h"
#include "plates/input/head_options.h"
#include "plates/input/option_texts.h"
#include "plates/input/sheet_options.h"
#include "plates/input/sheet_program_options.h"
#include "workshop/plan_search.h"

namespace plates::input {

// A request checked whole: what to plan, how it is shown, what to write.
struct PlanInput {
  bool methods = false;
  workshop::PlanRequest request{};  // N, the ratio, the lengths in mm, the tolerance, the circles
  DrillingSetup setup{};            // the lengths in the user's unit
  SheetProgramSettings settings{};
  StepRange range{};   // the steps of the sheet
  uint64_t count = 0;  // --count K: the first K steps only; 0 for the whole turn
  HeadChoice choice;   // with a head: the head, the angle, the method forced
  // k: the work turns k/N a step, the laps of the angle's steps (the
  // angle's own, worked out once here); 1 for the divisions of a turn.
  uint64_t laps = 1;
  bool diameter_given = false;
  bool json = false;
  // The outputs, "" for those not asked for; the table's is its default
  // unless given or left out with --no-table.
  std::string table_path, csv_path, svg_path, pdf_path, gcode_path, steps_path;
  bool table_given = false;
  // The steps as one JSON object (--steps-format json, or a steps file
  // named .json), else one line a step.
  bool steps_json = false;
};

// Whether a request writes files: the command's does (a table by default),
// the page's none (it offers its texts for download), and the options that
// name files are not looked at.
enum class PlanOutputs { FILES, NONE };

// Reads and checks the options given (plan_options.h declares them and
// their defaults). Returns every fault found, each field's checked on its
// own as far as it can be, in the order the command checks them: the
// command prints the first. Without faults, the request is whole in *input.
fault::Status read_plan_input(const OptionTexts& texts, PlanOutputs outputs, PlanInput* input);

}  // namespace plates::input

#endif  // PLATES_INPUT_PLAN_INPUT_H_
