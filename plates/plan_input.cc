// vernier-plates plan's input: see plan_input.h.
#include "plates/plan_input.h"

#include <cstddef>
#include <filesystem>
#include <utility>
#include <vector>

#include "plates/output_file.h"
#include "table/table_format.h"
#include "workshop/index_circles.h"

namespace {

constexpr double DEFAULT_WEB_MM = 1.0;
// The pitch circle the lengths are checked against when none is given with
// a head: no drilled plate is planned then.
constexpr double DEFAULT_METHODS_DIAMETER_MM = 100.0;
// After a message about an option's value that is no value of its kind.
constexpr const char* HELP_HINT = "\nRun vernier-plates plan --help for the options.";

// A text in a message: "" when it is empty, so that the message still reads.
std::string shown(const std::string& text) {
  return text.empty() ? "\"\"" : text;
}

// N, the pitch circle and the lengths: what the plan is for.
void add_plan_numbers(CLI::App* app, PlanArgs* args) {
  args->divisions_option = app->add_option("N", args->divisions_text,
                                           "the divisions of a turn of the work, 2 to 4294967295");
  args->diameter_option =
      app->add_option("-d,--diameter", args->diameter_text,
                      "pitch-circle diameter of both plates, in mm (in inches with --inch); with "
                      "--head and the like, leaving it out leaves out the drilled plates")
          ->type_name("FLOAT");
  if (!args->methods) {
    args->divisions_option->required();
    args->diameter_option->required();
  }
  args->ratio_option =
      app->add_option("--ratio", args->ratio_text,
                      "crank turns for one turn of the work (40 on most heads); 1 puts the plates "
                      "on the spindle; with --head, the head's unless given")
          ->capture_default_str();
  args->drill_option =
      app->add_option("--drill", args->drill_text, "the drill, default 3 mm")->type_name("FLOAT");
  args->web_option = app->add_option("--web", args->web_text,
                                     "the least metal between two drilled holes, default 1 mm")
                         ->type_name("FLOAT");
  args->tolerance_option =
      app->add_option("--tolerance", args->tolerance_text,
                      "seconds of arc at the work a division may be off; exact if not given")
          ->type_name("S");
  args->have_option =
      app->add_option("--have", args->have_text,
                      "the index circles you own: hole counts, bs, cincinnati, comma-separated, or "
                      "none (default bs,cincinnati); with --head, the plates: 15,16,17/21,23,27")
          ->type_name("LIST");
  app->add_flag("--inch", args->inch, "lengths in inches: those given and those shown");
}

// The files to write, and how the plan is printed.
void add_plan_outputs(CLI::App* app, PlanArgs* args) {
  args->table_option =
      app->add_option("--table", args->table_path,
                      "write the division table of a pair of plates to FILE (by default only up "
                      "to 1 GB)")
          ->type_name("FILE")
          ->capture_default_str();
  app->add_flag("--no-table", args->no_table, "write no division table");
  args->csv_option = app->add_option("--csv", args->csv_path, "write the drilling list to FILE")
                         ->type_name("FILE");
  args->svg_option =
      app->add_option("--svg", args->svg_path, "write a 1:1 drawing of both plates to FILE")
          ->type_name("FILE");
  args->steps_option =
      app->add_option("--steps", args->steps_path,
                      "write the steps at the dividing head to FILE, one line a division (any "
                      "method)")
          ->type_name("FILE");
  add_sheet_program_options(app, &args->sheet_program);
  app->add_flag("--json", args->json, "print the plan as one JSON object instead of the text");
  add_head_options(app, &args->head_args);
}

// The head, the angle and the method, with a head or a method named; N
// from the angle, the ratio the head's. *divisions_text and *diameter are
// the command line's, changed where the head decides them.
std::optional<std::string> read_head_choice(const PlanArgs& args, std::string* divisions_text,
                                            double* diameter, PlanInput* input) {
  HeadChoice& choice = input->choice;
  if (auto complaint = resolve_head(
          args.head_args,
          *args.ratio_option ? std::optional<std::string>(args.ratio_text) : std::nullopt,
          *args.have_option ? std::optional<std::string>(args.have_text) : std::nullopt, &choice)) {
    return complaint;
  }
  if (choice.angle && *args.divisions_option) {
    return "N " + shown(args.divisions_text) + " and --angle: give one, not both";
  }
  if (!choice.angle && !*args.divisions_option) {
    return "N is required (or --angle)\nRun vernier-plates plan --help for the options.";
  }
  if (choice.angle) *divisions_text = std::to_string(choice.angle->positions);
  // A pitch circle only for the drilled plates: without one they are left out.
  if (!*args.diameter_option) {
    *diameter = args.inch ? DEFAULT_METHODS_DIAMETER_MM / 25.4 : DEFAULT_METHODS_DIAMETER_MM;
  }
  return std::nullopt;
}

// The drill, the web and the pitch circle: lengths that leave room for the
// holes.
std::optional<std::string> read_lengths(const PlanArgs& args, double diameter, PlanInput* input) {
  DrillingSetup& setup = input->setup;
  std::optional<double> given_drill;
  if (*args.drill_option) {
    given_drill = parse_length(args.drill_text);
    if (!given_drill) return "Could not convert: --drill = " + args.drill_text + HELP_HINT;
  }
  if (auto complaint = make_drilling_setup(diameter, given_drill, args.inch, &setup)) {
    return complaint;
  }
  // The default web is 1 mm in either unit; a web given is in the unit given.
  double web = DEFAULT_WEB_MM;
  if (*args.web_option) {
    const std::optional<double> given = parse_length(args.web_text);
    if (!given) return "Could not convert: --web = " + args.web_text + HELP_HINT;
    web = *given;
  }
  const double web_mm =
      args.inch && *args.web_option ? web * static_cast<double>(MM_PER_INCH) : web;
  if (!(web_mm >= 0 && web_mm <= static_cast<double>(MAX_DRILL_MM))) {
    return "--web " + fixed_text(web, 3) + ": the web must be 0 or more and at most " +
           format_length(MAX_DRILL_MM, setup.unit, 0);
  }
  const auto diameter_mm = static_cast<double>(setup.diameter_mm);
  const auto drill_mm = static_cast<double>(setup.drill_mm);
  if (drill_mm + web_mm > diameter_mm) {
    return "a drill of " + format_length(setup.drill_mm, setup.unit, 3) + " and a web of " +
           format_length(web_mm, setup.unit, 3) + " leave no room for two holes on a " +
           format_length(setup.diameter_mm, setup.unit, 3) + " pitch circle";
  }
  input->request.spacing = {diameter_mm, drill_mm, web_mm};
  return std::nullopt;
}

// N, the ratio, the lengths and the tolerance.
std::optional<std::string> read_numbers(const PlanArgs& args, const std::string& divisions_text,
                                        const std::string& ratio_text, double diameter,
                                        PlanInput* input) {
  const std::optional<uint64_t> divisions = parse_whole_number(divisions_text, 2, DIVISIONS_MAX);
  if (!divisions) {
    return "N " + shown(divisions_text) + ": the divisions must be a whole number from 2 to " +
           std::to_string(DIVISIONS_MAX);
  }
  const std::optional<uint64_t> ratio = parse_whole_number(ratio_text, 1, RATIO_MAX);
  if (!ratio) {
    return "--ratio " + shown(ratio_text) + ": the ratio must be a whole number from 1 to " +
           std::to_string(RATIO_MAX);
  }
  input->request.divisions = *divisions;
  input->request.ratio = *ratio;
  if (auto complaint = read_lengths(args, diameter, input)) return complaint;
  input->request.tolerance = EXACT_ONLY;
  // Given empty, they are refused like any other text that is not one.
  if (*args.tolerance_option) {
    const std::optional<ArcSeconds> t = parse_arcseconds(args.tolerance_text);
    if (!t) {
      return "--tolerance " + shown(args.tolerance_text) +
             ": the tolerance must be seconds of arc from 0 to " +
             std::to_string(TOLERANCE_MAX_ARCSEC) + " with at most " +
             std::to_string(TOLERANCE_MAX_DECIMALS) + " decimals, as 10 or 2.5";
    }
    input->request.tolerance = *t;
  }
  return std::nullopt;
}

// The index circles owned: the head's, those of --have, or the default.
std::optional<std::string> read_circles(const PlanArgs& args, PlanInput* input) {
  std::vector<uint64_t>& circles = input->request.circles;
  circles = default_index_circles();
  if (args.methods) {
    circles = head_circles(input->choice.head);
  } else if (*args.have_option) {
    if (args.have_text.empty()) {
      return "--have \"\": no circles named; give hole counts, bs or cincinnati, "
             "separated by commas, or none";
    }
    CircleList list = parse_index_circles(args.have_text);
    if (!list.complaint.empty()) return list.complaint;
    circles = std::move(list.circles);
  }
  return std::nullopt;
}

// The files to write: each a name that can be a file, and no two the same.
std::optional<std::string> read_outputs(const PlanArgs& args, PlanInput* input) {
  const SheetProgramArgs& sheet = args.sheet_program;
  if (args.no_table && args.table_option->count() > 0) {
    return "--no-table and --table " + shown(args.table_path) + ": write a table or none";
  }
  input->table_path = args.no_table ? std::string() : args.table_path;
  input->csv_path = args.csv_path;
  input->svg_path = args.svg_path;
  input->pdf_path = sheet.pdf_path;
  input->gcode_path = sheet.gcode_path;
  input->steps_path = args.steps_path;
  input->table_given = args.table_option->count() > 0;
  constexpr size_t OUTPUTS = 6;
  const std::string* paths[] = {&input->table_path, &input->csv_path,   &input->svg_path,
                                &input->pdf_path,   &input->gcode_path, &input->steps_path};
  const char* names[] = {"--table", "--csv", "--svg", "--pdf", "--gcode", "--steps"};
  const bool given[] = {input->table_given,
                        args.csv_option->count() > 0,
                        args.svg_option->count() > 0,
                        sheet.pdf_option->count() > 0,
                        sheet.gcode_option->count() > 0,
                        args.steps_option->count() > 0};
  for (size_t i = 0; i < OUTPUTS; ++i) {
    // Before the search, which can take a while: a name that cannot be a
    // file is bad input, not a failed write.
    if (given[i] || !paths[i]->empty()) {
      if (auto fault = output_path_fault(names[i], *paths[i])) {
        return !paths[i]->empty() && (*paths[i])[0] == '-' ? *fault + HELP_HINT : *fault;
      }
    }
  }
  for (size_t i = 0; i < OUTPUTS; ++i) {
    for (size_t k = i + 1; k < OUTPUTS; ++k) {
      if (!paths[i]->empty() && !paths[k]->empty() && same_output_file(*paths[i], *paths[k])) {
        return std::string(names[i]) + " and " + names[k] + " name the same file, " + *paths[k];
      }
    }
  }
  return std::nullopt;
}

}  // namespace

void add_plan_options(CLI::App* app, PlanArgs* args) {
  args->table_path = TABLE_FILE_NAME;
  add_plan_numbers(app, args);
  add_plan_outputs(app, args);
}

std::optional<std::string> read_plan_input(const PlanArgs& args, PlanInput* input) {
  input->methods = args.methods;
  input->json = args.json;
  input->diameter_given = args.diameter_option->count() > 0;
  std::string divisions_text = args.divisions_text;
  std::string ratio_text = args.ratio_text;
  double diameter = 0;
  if (*args.diameter_option) {
    const std::optional<double> given = parse_length(args.diameter_text);
    if (!given) return "Could not convert: --diameter = " + args.diameter_text + HELP_HINT;
    diameter = *given;
  }
  if (args.methods) {
    if (auto complaint = read_head_choice(args, &divisions_text, &diameter, input)) {
      return complaint;
    }
    ratio_text = std::to_string(input->choice.head.ratio);
  }
  if (auto complaint = read_numbers(args, divisions_text, ratio_text, diameter, input)) {
    return complaint;
  }
  if (auto complaint = read_circles(args, input)) return complaint;
  if (auto complaint =
          check_sheet_program_options(args.sheet_program, input->setup.unit, &input->settings)) {
    return complaint;
  }
  if (auto complaint = make_step_range(args.sheet_program.from, args.sheet_program.to,
                                       input->request.divisions, &input->range)) {
    return complaint;
  }
  return read_outputs(args, input);
}
