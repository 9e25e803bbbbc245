// The options of vernier-plates chart and design, declared once as rows of
// the table plan's options are (plan_options.h): each one's name, the kind
// of its value, its help, its place and label on the page's view of the
// command. The commands (command/chart_command.h, design_command.h)
// declare their options, --help and completion from these rows, and the
// page (web/planner_binding.cc) its fields, labels and query strings.
#ifndef PLATES_INPUT_TOOL_OPTIONS_H_
#define PLATES_INPUT_TOOL_OPTIONS_H_

#include <span>

#include "plates/input/plan_options.h"

namespace plates::input {

// Every option of chart, in the order of --help.
std::span<const OptionRow> chart_options();

// The options of design, in the order of --help, but for the step sheet's
// and programs' settings it takes as plan does (sheet_program_options()),
// which --help shows between the last of these and --json.
std::span<const OptionRow> design_options();

// design's --json, the last of its options.
const OptionRow& design_json_option();

}  // namespace plates::input

#endif  // PLATES_INPUT_TOOL_OPTIONS_H_
