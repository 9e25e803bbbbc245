// vernier-plates plan: see plan_command.h.
#include "plates/plan_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console_io.h"
#include "plates/drilling_list.h"
#include "plates/drilling_setup.h"
#include "plates/head_options.h"
#include "plates/method_report.h"
#include "plates/method_sheet.h"
#include "plates/output_file.h"
#include "plates/plan_report.h"
#include "plates/plan_sheet.h"
#include "plates/plan_steps.h"
#include "plates/plan_table.h"
#include "plates/plate_drawing.h"
#include "plates/sheet_program_options.h"
#include "plates/step_sheet_pdf.h"
#include "plates/table_budget.h"
#include "vernier/progress.h"
#include "vernier/table_format.h"
#include "workshop/plan_search.h"

namespace {

constexpr int EXIT_BAD_INPUT = 2;
constexpr const char* PROGRAM = "vernier-plates";
constexpr double DEFAULT_WEB_MM = 1.0;
// The pitch circle the lengths are checked against when none is given with
// a head: no drilled plate is planned then.
constexpr double DEFAULT_METHODS_DIAMETER_MM = 100.0;

int refuse(const std::string& message) {
  std::fprintf(stderr, "%s plan: %s\n", PROGRAM, message.c_str());
  return EXIT_BAD_INPUT;
}

// A whole number in [low, high] as typed: digits only.
std::optional<uint64_t> whole_number(const std::string& text, uint64_t low, uint64_t high) {
  const std::optional<uint64_t> n = parse_count(text);
  if (!n || *n < low || *n > high) return std::nullopt;
  return n;
}

// A text in a message: "" when it is empty, so that the message still reads.
std::string shown(const std::string& text) {
  return text.empty() ? "\"\"" : text;
}

// Whether path names a folder, through any symlinks.
bool is_folder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

// What the plan is, for a message on what it cannot give: "simple
// indexing on the 18-hole circle drills no holes". With a head, undrilled is
// the method chosen where it drills nothing.
std::string plan_without(const WorkshopPlan& plan, const MethodOption* undrilled) {
  if (undrilled != nullptr) {
    switch (undrilled->method) {
      case Method::SIMPLE:
        return "simple indexing on the " + std::to_string(undrilled->crank.circle) +
               "-hole circle drills no holes";
      case Method::DIFFERENTIAL:
        return "differential indexing drills no holes";
      case Method::COMPOUND:
        return "compound indexing drills no holes";
      case Method::PLATE:
      case Method::VERNIER:
        break;
    }
  }
  switch (plan.chosen.kind) {
    case PlanKind::STANDARD_CIRCLE:
      return "simple indexing on the " + std::to_string(plan.chosen.indexing.circle) +
             "-hole circle drills no holes";
    case PlanKind::SINGLE_PLATE:
      return "the plan is one plate of " + std::to_string(plan.chosen.indexing.circle) +
             " holes, not a pair";
    case PlanKind::TWO_PLATE:
      break;
    case PlanKind::NONE:
      return "no plan fits";
  }
  return "the plan is a pair of plates";
}

}  // namespace

int run_plan_command(int argc, char** argv) {
  CLI::App app{
      "Plans the plates for N divisions on a dividing head: simple indexing on a circle you\n"
      "own, else the pair of plates (or the one plate) with the fewest holes to drill that\n"
      "the pitch circle allows, exact or within the tolerance. Writes the division table of\n"
      "a pair of plates, and its drilling list, drawing, step sheet and drilling program\n"
      "when asked. With --head (or --method, --angle, --gears), every method the head allows,\n"
      "ranked by the work at the machine: simple, differential and compound indexing, one\n"
      "drilled plate, two drilled plates.",
      std::string(PROGRAM) + " plan"};
  // With a head or a method named, every method is planned and N (with
  // --angle) and --diameter (for the drilled plates only) may be left out.
  const bool methods = wants_methods(argc, argv);
  std::string divisions_text, ratio_text = "1", tolerance_text, have_text,
                              table_path = TABLE_FILE_NAME;
  std::string csv_path, svg_path, steps_path;
  double diameter = 0, drill = 0, web = DEFAULT_WEB_MM;
  bool inch = false, json = false;
  CLI::Option* divisions_option =
      app.add_option("N", divisions_text, "the divisions of a turn of the work, 2 to 4294967295");
  CLI::Option* diameter_option =
      app.add_option("-d,--diameter", diameter,
                     "pitch-circle diameter of both plates, in mm (in inches with --inch); with "
                     "--head and the like, leaving it out leaves out the drilled plates");
  if (!methods) {
    divisions_option->required();
    diameter_option->required();
  }
  CLI::Option* ratio_option =
      app.add_option("--ratio", ratio_text,
                     "crank turns for one turn of the work (40 on most heads); 1 puts the plates "
                     "on the spindle; with --head, the head's unless given")
          ->capture_default_str();
  CLI::Option* drill_option = app.add_option("--drill", drill, "the drill, default 3 mm");
  CLI::Option* web_option =
      app.add_option("--web", web, "the least metal between two drilled holes, default 1 mm");
  CLI::Option* tolerance_option =
      app.add_option("--tolerance", tolerance_text,
                     "seconds of arc at the work a division may be off; exact if not given")
          ->type_name("S");
  CLI::Option* have_option =
      app.add_option("--have", have_text,
                     "the index circles you own: hole counts, bs, cincinnati, comma-separated, or "
                     "none (default bs,cincinnati); with --head, the plates: 15,16,17/21,23,27")
          ->type_name("LIST");
  app.add_flag("--inch", inch, "lengths in inches: those given and those shown");
  CLI::Option* table_option =
      app.add_option("--table", table_path,
                     "write the division table of a pair of plates to FILE (by default only up "
                     "to 1 GB)")
          ->type_name("FILE")
          ->capture_default_str();
  bool no_table = false;
  app.add_flag("--no-table", no_table, "write no division table");
  CLI::Option* csv_option =
      app.add_option("--csv", csv_path, "write the drilling list to FILE")->type_name("FILE");
  CLI::Option* svg_option =
      app.add_option("--svg", svg_path, "write a 1:1 drawing of both plates to FILE")
          ->type_name("FILE");
  CLI::Option* steps_option =
      app.add_option("--steps", steps_path,
                     "write the steps at the dividing head to FILE, one line a division (any "
                     "method)")
          ->type_name("FILE");
  SheetProgramArgs sheet_program;
  add_sheet_program_options(&app, &sheet_program);
  app.add_flag("--json", json, "print the plan as one JSON object instead of the text");
  HeadArgs head_args;
  add_head_options(&app, &head_args);
  app.footer(
      "Exit status: 0 a plan or none, 1 an output could not be written or the plan has none of\n"
      "that kind (a drilling program where nothing is drilled), 2 bad input.");

  try {
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::CallForHelp&) {
    con_write(app.help().c_str());
    return con_output_failed() ? EXIT_FAILURE : EXIT_SUCCESS;
  } catch (const CLI::ParseError& e) {
    return refuse(std::string(e.what()) + "\nRun vernier-plates plan --help for the options.");
  }

  HeadChoice choice;
  if (methods) {
    if (auto complaint = resolve_head(
            head_args, *ratio_option ? std::optional<std::string>(ratio_text) : std::nullopt,
            *have_option ? std::optional<std::string>(have_text) : std::nullopt, &choice)) {
      return refuse(*complaint);
    }
    if (choice.angle && *divisions_option) {
      return refuse("N " + shown(divisions_text) + " and --angle: give one, not both");
    }
    if (!choice.angle && !*divisions_option) {
      return refuse("N is required (or --angle)\nRun vernier-plates plan --help for the options.");
    }
    if (choice.angle) divisions_text = std::to_string(choice.angle->positions);
    ratio_text = std::to_string(choice.head.ratio);
    // A pitch circle only for the drilled plates: without one they are left out.
    if (!*diameter_option)
      diameter = inch ? DEFAULT_METHODS_DIAMETER_MM / 25.4 : DEFAULT_METHODS_DIAMETER_MM;
  }
  const std::optional<uint64_t> divisions = whole_number(divisions_text, 2, DIVISIONS_MAX);
  if (!divisions) {
    return refuse("N " + shown(divisions_text) +
                  ": the divisions must be a whole number from 2 to " +
                  std::to_string(DIVISIONS_MAX));
  }
  const std::optional<uint64_t> ratio = whole_number(ratio_text, 1, RATIO_MAX);
  if (!ratio) {
    return refuse("--ratio " + shown(ratio_text) + ": the ratio must be a whole number from 1 to " +
                  std::to_string(RATIO_MAX));
  }
  DrillingSetup setup;
  std::optional<double> given_drill;
  if (*drill_option) given_drill = drill;
  if (auto complaint = make_drilling_setup(diameter, given_drill, inch, &setup)) {
    return refuse(*complaint);
  }
  // The default web is 1 mm in either unit; a web given is in the unit given.
  const double web_mm = inch && *web_option ? web * static_cast<double>(MM_PER_INCH) : web;
  if (!(web_mm >= 0 && web_mm <= static_cast<double>(MAX_DRILL_MM))) {
    return refuse("--web " + fixed_text(web, 3) + ": the web must be 0 or more and at most " +
                  format_length(MAX_DRILL_MM, setup.unit, 0));
  }
  const auto diameter_mm = static_cast<double>(setup.diameter_mm);
  const auto drill_mm = static_cast<double>(setup.drill_mm);
  if (drill_mm + web_mm > diameter_mm) {
    return refuse("a drill of " + format_length(setup.drill_mm, setup.unit, 3) + " and a web of " +
                  format_length(web_mm, setup.unit, 3) + " leave no room for two holes on a " +
                  format_length(setup.diameter_mm, setup.unit, 3) + " pitch circle");
  }
  ArcSeconds tolerance = EXACT_ONLY;
  // Given empty, they are refused like any other text that is not one.
  if (*tolerance_option) {
    const std::optional<ArcSeconds> t = parse_arcseconds(tolerance_text);
    if (!t) {
      return refuse("--tolerance " + shown(tolerance_text) +
                    ": the tolerance must be seconds of arc from 0 to " +
                    std::to_string(TOLERANCE_MAX_ARCSEC) + ", as 10 or 2.5");
    }
    tolerance = *t;
  }
  std::vector<uint64_t> circles = default_index_circles();
  if (methods) {
    circles = head_circles(choice.head);
  } else if (*have_option) {
    if (have_text.empty()) {
      return refuse(
          "--have \"\": no circles named; give hole counts, bs or cincinnati, "
          "separated by commas, or none");
    }
    CircleList list = parse_index_circles(have_text);
    if (!list.complaint.empty()) return refuse(list.complaint);
    circles = std::move(list.circles);
  }
  SheetProgramSettings settings;
  if (auto complaint = check_sheet_program_options(sheet_program, setup.unit, &settings)) {
    return refuse(*complaint);
  }
  StepRange range{};
  if (auto complaint = make_step_range(sheet_program.from, sheet_program.to, *divisions, &range)) {
    return refuse(*complaint);
  }
  if (no_table && table_option->count() > 0) {
    return refuse("--no-table and --table " + shown(table_path) + ": write a table or none");
  }
  if (no_table) table_path.clear();
  constexpr size_t OUTPUTS = 6;
  const std::string* paths[] = {
      &table_path, &csv_path, &svg_path, &sheet_program.pdf_path, &sheet_program.gcode_path,
      &steps_path};
  const char* names[] = {"--table", "--csv", "--svg", "--pdf", "--gcode", "--steps"};
  const bool given[] = {table_option->count() > 0,
                        csv_option->count() > 0,
                        svg_option->count() > 0,
                        sheet_program.pdf_option->count() > 0,
                        sheet_program.gcode_option->count() > 0,
                        steps_option->count() > 0};
  for (size_t i = 0; i < OUTPUTS; ++i) {
    // Before the search, which can take a while: a name that cannot be a
    // file is bad input, not a failed write.
    if (given[i] && paths[i]->empty()) return refuse(std::string(names[i]) + ": no file named");
    if (!paths[i]->empty() && is_folder(*paths[i])) {
      return refuse(std::string(names[i]) + " " + *paths[i] +
                    ": that is a folder; name a file to write");
    }
  }
  for (size_t i = 0; i < OUTPUTS; ++i) {
    for (size_t k = i + 1; k < OUTPUTS; ++k) {
      if (!paths[i]->empty() && !paths[k]->empty() && same_output_file(*paths[i], *paths[k])) {
        return refuse(std::string(names[i]) + " and " + names[k] + " name the same file, " +
                      *paths[k]);
      }
    }
  }

  PlanContext context{
      {*divisions, *ratio, {diameter_mm, drill_mm, web_mm}, tolerance, circles}, setup, {}, {}};
  // Before the search, which for a large N takes a while: a table too large
  // to want is not written, and the plan is shown all the same.
  if (!table_path.empty()) {
    const CrankSteps steps = crank_steps(*divisions, *ratio);
    const uint64_t bytes = plan_table_bytes_at_most(
        steps, plate_holes_limit(context.request.spacing), *ratio != 1 || tolerance.num != 0);
    if (auto why = table_too_large(table_path, bytes, table_option->count() > 0)) {
      context.table_skipped = *why;
      table_path.clear();
    }
  }
  // From here the work can take seconds (a table of millions of rows):
  // long enough, the terminal shows progress.
  progress_begin_run();
  std::optional<MethodPlans> method_plans;
  WorkshopPlan plan;
  // With a head: the method chosen. The drilled outputs are those of a
  // drilled plan chosen (one plate or two), and only then; a plan that
  // drills nothing has its step sheet and step list.
  const MethodOption* undrilled = nullptr;
  if (methods) {
    method_plans =
        make_method_plans({context.request, choice.head, choice.angle ? choice.angle->laps : 1,
                           choice.forced, diameter_option->count() > 0});
    plan = method_plans->drilled;
    const std::optional<MethodOption>& chosen = method_plans->chosen;
    if (chosen && (chosen->method == Method::VERNIER || chosen->method == Method::PLATE)) {
      plan.chosen = chosen->drilled;
    } else {
      plan.chosen.kind = PlanKind::NONE;
      if (chosen) undrilled = &*chosen;
    }
  } else {
    // On a large circle the search takes seconds: the terminal shows its
    // passes over the pairs of plates.
    progress_begin_pair_search(plate_holes_limit(context.request.spacing));
    plan = make_workshop_plan(context.request, [](const SearchCount& count) {
      progress_search_pairs(count.pass, count.visited, count.pairs);
    });
  }

  // What the plan can give: a table and all the rest for a pair of plates;
  // the drilling list, drawing, sheet and program of the one plate of a
  // plan that needs no second; a sheet for simple indexing on a circle
  // owned. An output asked for that the plan cannot give is refused.
  const PlanKind kind = plan.chosen.kind;
  // Only a pair of plates has a table to leave out.
  if (kind != PlanKind::TWO_PLATE) context.table_skipped.reset();
  std::vector<std::string> cannot;
  auto cannot_make = [&](const char* option, const std::string& path, const char* what) {
    cannot.push_back(std::string(option) + " " + path + ": " + plan_without(plan, undrilled) +
                     ", so there is " + what + " to write");
  };
  if (kind != PlanKind::TWO_PLATE && table_option->count() > 0 && !table_path.empty()) {
    cannot_make("--table", table_path, "no division table of two plates");
  }
  if (kind == PlanKind::STANDARD_CIRCLE || kind == PlanKind::NONE) {
    if (!csv_path.empty()) cannot_make("--csv", csv_path, "no drilling list");
    if (!svg_path.empty()) cannot_make("--svg", svg_path, "no drawing");
    if (!sheet_program.gcode_path.empty()) {
      cannot_make("--gcode", sheet_program.gcode_path, "no drilling program");
    }
  }
  if (kind == PlanKind::NONE && undrilled == nullptr && !sheet_program.pdf_path.empty()) {
    cannot_make("--pdf", sheet_program.pdf_path, "no step sheet");
  }
  if (kind == PlanKind::NONE && undrilled == nullptr && !steps_path.empty()) {
    cannot_make("--steps", steps_path, "no step list");
  }

  std::vector<OutputText> outputs;
  // Kept here for the outputs made from them: the step sheet's drawing
  // refers to them as it is written.
  TableAnalysis drilling{};
  PlateDrilling one_plate{};
  // A sheet is made as it is written, page by page: a sheet of millions of
  // steps is never held whole. Its steps are measured first, for the
  // columns, as it is made.
  const uint64_t sheet_steps = range.to - range.from + 1;
  auto add_sheet = [&](StepSheet sheet) {
    outputs.push_back(
        {sheet_program.pdf_path,
         {},
         [sheet = std::move(sheet), paper = settings.paper,
          action = "Writing " + sheet_program.pdf_path](const PieceSink& sink, std::string* why) {
           progress_begin_run();
           const bool written = write_step_sheet_pdf(sheet, paper, sink, action.c_str(), why);
           progress_end();
           return written;
         }});
  };
  if (!cannot.empty()) {
    // Nothing is written: the outputs are whole or absent, all of them.
  } else if (kind == PlanKind::TWO_PLATE) {
    const CrankSteps steps = plan.steps;
    const PlanOption chosen = plan.chosen;
    if (!table_path.empty()) {
      outputs.push_back({table_path, {}, [steps, chosen](const PieceSink& sink, std::string*) {
                           // Tables of millions of rows take seconds: the
                           // terminal shows how far the writing has got.
                           progress_begin_rows("Writing the table", steps.divisions + 1);
                           const bool written = write_plan_table(
                               steps, chosen, sink, [&](uint64_t rows, uint64_t bytes) {
                                 progress_rows(rows, steps.divisions + 1, bytes);
                               });
                           progress_end();
                           return written;
                         }});
      context.table = table_path;
    }
    drilling = plan_drilling(chosen, steps);
    if (!csv_path.empty()) outputs.push_back({csv_path, drilling_list_csv(drilling, setup)});
    if (!svg_path.empty()) {
      DivisionTable table{};
      table.divisions = static_cast<uint32_t>(steps.divisions);
      table.letter_holes = chosen.plates.letter_holes;
      table.number_holes = chosen.plates.number_holes;
      outputs.push_back({svg_path, plate_drawing_svg(TABLE_FILE_NAME, table, drilling, setup)});
    }
    if (!sheet_program.pdf_path.empty()) {
      progress_begin_rows("Measuring the steps", sheet_steps);
      add_sheet(plan_step_sheet(plan, drilling, setup, range));
    }
    if (!sheet_program.gcode_path.empty()) {
      outputs.push_back(
          {sheet_program.gcode_path,
           drilling_program_gcode(plan_program_job(plan, drilling), setup, settings.program)});
    }
  } else if (kind == PlanKind::SINGLE_PLATE || kind == PlanKind::STANDARD_CIRCLE) {
    const bool plate = kind == PlanKind::SINGLE_PLATE;
    if (plate) one_plate = one_plate_drilling(plan.chosen);
    if (plate && !csv_path.empty()) {
      outputs.push_back({csv_path, one_plate_list_csv(one_plate, setup)});
    }
    if (plate && !svg_path.empty()) {
      outputs.push_back({svg_path, one_plate_drawing_svg(plan.steps.divisions, plan.steps.ratio,
                                                         one_plate, setup)});
    }
    if (!sheet_program.pdf_path.empty()) {
      progress_begin_rows("Measuring the steps", sheet_steps);
      add_sheet(indexing_step_sheet(plan, plate ? &one_plate : nullptr, setup, range));
    }
    if (plate && !sheet_program.gcode_path.empty()) {
      outputs.push_back(
          {sheet_program.gcode_path, drilling_program_gcode(one_plate_program_job(plan, one_plate),
                                                            setup, settings.program)});
    }
  }
  // A plan that drills nothing has its step sheet, and nothing else to write.
  if (cannot.empty() && undrilled != nullptr && !sheet_program.pdf_path.empty()) {
    const MethodContext sheet_context{context,      choice.head,   choice.name,
                                      choice.angle, choice.forced, diameter_option->count() > 0};
    progress_begin_rows("Measuring the steps", sheet_steps);
    add_sheet(method_step_sheet(*method_plans, sheet_context, range));
  }
  // The steps of any method; a two-plate plan's drilling is the drawing's.
  const TableAnalysis step_drilling = plan.chosen.kind == PlanKind::TWO_PLATE
                                          ? plan_drilling(plan.chosen, plan.steps)
                                          : TableAnalysis{};
  std::optional<StepPlan> steps =
      methods ? method_steps(*method_plans, step_drilling, choice.angle ? choice.angle->laps : 1)
              : plan_steps(plan, step_drilling);
  if (!steps_path.empty() && steps && cannot.empty()) {
    outputs.push_back({steps_path, {}, [&steps](const PieceSink& sink, std::string*) {
                         return write_step_list(
                             *steps, [&sink](const std::string& piece) { return sink(piece); });
                       }});
  }
  const std::optional<OutputFailure> failure = write_output_files(outputs);
  progress_end();  // the search's line, where no output came after it
  if (failure) {
    std::fprintf(stderr, "%s plan: cannot write %s: %s\n", PROGRAM,
                 outputs[failure->index].path.c_str(), failure->why.c_str());
    return EXIT_FAILURE;
  }

  const MethodContext method_context{context,      choice.head,   choice.name,
                                     choice.angle, choice.forced, diameter_option->count() > 0};
  if (json) {
    con_write(
        (methods ? methods_json_text(*method_plans, method_context) : plan_json_text(plan, context))
            .c_str());
  } else {
    con_write((methods ? methods_console_text(*method_plans, method_context)
                       : plan_console_text(plan, context))
                  .c_str());
    for (const OutputText& out : outputs) {
      if (!context.table || out.path != *context.table) {
        con_printf("Wrote %s\n", out.path.c_str());
      }
    }
  }
  if (!cannot.empty()) {
    for (const std::string& why : cannot) {
      std::fprintf(stderr, "%s plan: %s\n", PROGRAM, why.c_str());
    }
    std::fprintf(stderr, "%s plan: nothing was written\n", PROGRAM);
    return EXIT_FAILURE;
  }
  return con_output_failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}
