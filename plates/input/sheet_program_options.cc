// The step sheet's and the drilling programs' options: see
// sheet_program_options.h.
#include "plates/input/sheet_program_options.h"

#include <cctype>

#include "plates/input/drilling_setup.h"

using plates::units::LengthUnit;
using plates::units::parse_length;

namespace plates::input {

std::optional<std::string> check_sheet_program_options(const SheetProgramGiven& args,
                                                       LengthUnit unit,
                                                       SheetProgramSettings* settings) {
  for (const std::string& option : args.sheet_only) {
    if (!args.pdf) return option + " needs --pdf";
  }
  for (const std::string& option : args.program_only) {
    if (!args.gcode) return option + " needs --gcode";
  }
  for (const std::string& option : args.rotary_only) {
    if (args.gcode && !args.rotary) return option + " needs --rotary";
  }
  SheetProgramSettings s{};
  if (auto complaint = parse_paper(args.paper, &s.paper)) return complaint;
  GivenProgramValues values;
  values.rotary = args.rotary;
  const std::string& axis = args.rotary_axis;
  if (axis.size() != 1 || std::string("ABCabc").find(axis[0]) == std::string::npos) {
    return "--rotary-axis " + axis + ": the rotary axis is A, B or C";
  }
  values.rotary_axis = static_cast<char>(std::toupper(static_cast<unsigned char>(axis[0])));
  if (args.rotary_positive == "cw" || args.rotary_positive == "CW") {
    values.rotary_clockwise = true;
  } else if (args.rotary_positive != "ccw" && args.rotary_positive != "CCW") {
    return "--rotary-positive " + args.rotary_positive +
           ": positive turns the plate ccw (anticlockwise) or cw (clockwise), seen from the "
           "spindle";
  }
  const std::pair<const char*, std::pair<const std::optional<std::string>*, std::optional<double>*>>
      numbers[] = {{"--depth", {&args.program.depth, &values.depth}},
                   {"--peck", {&args.program.peck, &values.peck}},
                   {"--feed", {&args.program.feed, &values.feed}},
                   {"--safe-height", {&args.program.safe_height, &values.safe_height}},
                   {"--retract", {&args.program.retract, &values.retract}},
                   {"--change-height", {&args.program.change_height, &values.change_height}},
                   {"--spindle", {&args.program.spindle, &values.spindle}}};
  for (const auto& [option, text_and_value] : numbers) {
    const auto& [text, value] = text_and_value;
    if (!*text) continue;
    *value = parse_length(**text);
    if (!*value) return not_a_length(option, **text);
  }
  if (auto complaint = make_program_options(values, unit, &s.program)) return complaint;
  *settings = s;
  return std::nullopt;
}

}  // namespace plates::input
