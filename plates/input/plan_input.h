// What vernier-plates plan is asked, read and checked: the options as the
// command line gives them (PlanArgs, filled by add_plan_options), as named
// texts (option_texts.h), and the complete request made of them (PlanInput)
// by read_plan_input, which says every fault it finds in the words the
// command prints. The web page hands its fields to the same reader, so that
// a fault is said alike in both. The output paths are checked here too,
// before any search starts, so that a name that cannot be a file is bad
// input and not a failed write after minutes.
#ifndef PLATES_INPUT_PLAN_INPUT_H_
#define PLATES_INPUT_PLAN_INPUT_H_

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plates/input/drilling_setup.h"
#include "plates/input/head_options.h"
#include "plates/input/option_texts.h"
#include "plates/input/sheet_program_options.h"
#include "plates/input/sheet_options.h"
#include "workshop/plan_search.h"

// The options as given: the texts and numbers the command line read into,
// and the options themselves, to ask whether each was given.
struct PlanArgs {
  // With a head or a method named, every method is planned, and N (with
  // --angle) and --diameter (for the drilled plates only) may be left out.
  bool methods = false;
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
  SheetProgramArgs sheet_program;
  HeadArgs head_args;
};

// Adds the plan's options to app, to be read into args; args->methods says
// which mode (wants_methods) and so which options are required.
void add_plan_options(CLI::App* app, PlanArgs* args);

// A request checked whole: what to plan, how it is shown, what to write.
struct PlanInput {
  bool methods = false;
  PlanRequest request{};  // N, the ratio, the lengths in mm, the tolerance, the circles
  DrillingSetup setup{};  // the lengths in the user's unit
  SheetProgramSettings settings{};
  StepRange range{};  // the steps of the sheet
  HeadChoice choice;  // with a head: the head, the angle, the method forced
  bool diameter_given = false;
  bool json = false;
  // The outputs, "" for those not asked for; the table's is its default
  // unless given or left out with --no-table.
  std::string table_path, csv_path, svg_path, pdf_path, gcode_path, steps_path;
  bool table_given = false;
};

// The options args holds that were given, as named texts; the step sheet's
// and the programs' settings stay in args.sheet_program.
OptionTexts plan_option_texts(const PlanArgs& args);

// Whether a request writes files: the command's does (a table by default),
// the page's none (it offers its texts for download), and the options that
// name files are not looked at.
enum class PlanOutputs { FILES, NONE };

// Reads and checks the options given. sheet_program holds the step sheet's
// and the programs' settings as the command line read them, or is null for
// none (the page). Returns every fault found, each field's checked on its
// own as far as it can be, in the order the command checks them: the
// command prints the first. Without faults, the request is whole in *input.
std::vector<InputFault> read_plan_input(const OptionTexts& texts,
                                        const SheetProgramArgs* sheet_program, PlanOutputs outputs,
                                        PlanInput* input);

#endif  // PLATES_INPUT_PLAN_INPUT_H_
