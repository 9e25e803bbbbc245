// The step sheet's and the drilling programs' options: see
// sheet_program_options.h.
#include "plates/input/sheet_program_options.h"

#include <cctype>

void add_sheet_program_options(CLI::App* app, SheetProgramArgs* args) {
  args->pdf_option =
      app->add_option("--pdf", args->pdf_path,
                      "write a printable step sheet to FILE: the plan, the plates, and every step "
                      "with a box to tick")
          ->type_name("FILE");
  // Each of these means something only with its output; CLI11's needs()
  // would say so on every line of --help, so the check is below.
  args->sheet_only = {
      app->add_option("--paper", args->paper, "the step sheet's paper: a4 or letter")
          ->capture_default_str(),
      app->add_option("--from", args->from, "the first step the step sheet prints (default 0)")
          ->type_name("FIRST"),
      app->add_option("--to", args->to,
                      "the last step the step sheet prints (default N, the full turn)")
          ->type_name("LAST")};
  args->gcode_option = app->add_option("--gcode", args->gcode_path,
                                       "write a drilling program (G-code) for both plates to FILE")
                           ->type_name("FILE");
  // The numbers are taken as text and read as decimal numbers only, as the
  // lengths of the job are: CLI11 would take 0x50 for 80.
  SheetProgramArgs::ProgramText& p = args->program;
  args->program_only = {
      app->add_flag("--rotary", args->rotary,
                    "the program for a rotary axis parallel to the spindle (a rotary table lying "
                    "flat): its word turns each hole under the spindle"),
      app->add_option("--depth", p.depth, "depth of the holes below the top face (default 6 mm)")
          ->type_name("D"),
      app->add_option("--peck", p.peck, "drill in pecks of Q with G83, not G81")->type_name("Q"),
      app->add_option("--feed", p.feed, "drilling feed per minute (default 100 mm/min)")
          ->type_name("F"),
      app->add_option("--safe-height", p.safe_height,
                      "height above the top face for moves between holes (default 5 mm)")
          ->type_name("H"),
      app->add_option("--retract", p.retract,
                      "height above the top face where the feed begins, G81's R (default 1 mm)")
          ->type_name("R"),
      app->add_option("--spindle", p.spindle,
                      "spindle speed, 0 to leave the spindle to the operator (default 1000 rpm)")
          ->type_name("RPM")};
  args->rotary_only = {
      app->add_option("--rotary-axis", args->rotary_axis,
                      "the rotary axis's letter: A, B or C (default A, as hobby controls name a "
                      "rotary table)")
          ->type_name("AXIS"),
      app->add_option("--rotary-positive", args->rotary_positive,
                      "which way a positive move of the rotary axis turns the plate, seen from "
                      "the spindle: ccw (anticlockwise, the default) or cw")
          ->type_name("ccw|cw")};
  for (CLI::Option* option : args->rotary_only) args->program_only.push_back(option);
}

std::optional<std::string> check_sheet_program_options(const SheetProgramArgs& args,
                                                       LengthUnit unit,
                                                       SheetProgramSettings* settings) {
  for (const CLI::Option* option : args.sheet_only) {
    if (*option && !*args.pdf_option) return option->get_name() + " needs --pdf";
  }
  for (const CLI::Option* option : args.program_only) {
    if (*option && !*args.gcode_option) return option->get_name() + " needs --gcode";
  }
  for (const CLI::Option* option : args.rotary_only) {
    if (*option && *args.gcode_option && !args.rotary)
      return option->get_name() + " needs --rotary";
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
