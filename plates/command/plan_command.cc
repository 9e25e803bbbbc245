// vernier-plates plan: see plan_command.h.
#include "plates/command/plan_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_io.h"
#include "io/progress.h"
#include "plates/command/command_line.h"
#include "plates/command/output_budget.h"
#include "plates/command/table_budget.h"
#include "plates/command/write_outputs.h"
#include "plates/input/drilling_setup.h"
#include "plates/input/head_options.h"
#include "plates/input/output_file.h"
#include "plates/input/outside_text.h"
#include "plates/input/plan_input.h"
#include "plates/input/sheet_program_options.h"
#include "plates/pdf/step_sheet_pdf.h"
#include "plates/render/drilling_list.h"
#include "plates/render/method_report.h"
#include "plates/render/method_sheet.h"
#include "plates/render/output_bounds.h"
#include "plates/render/plan_report.h"
#include "plates/render/plan_sheet.h"
#include "plates/render/plan_steps.h"
#include "plates/render/plan_table.h"
#include "plates/render/plate_drawing.h"
#include "plates/render/steps_json.h"
#include "table/table_format.h"
#include "workshop/plan_search.h"

using console::con_output_errno;
using console::con_output_failed;
using console::con_printf;
using console::con_write;
using io::progress_begin_pair_search;
using io::progress_begin_rows;
using io::progress_begin_run;
using io::progress_end;
using io::progress_rows;
using io::progress_search_pairs;
using plates::input::PlanInput;
using plates::render::PlanContext;
using table::TABLE_FILE_NAME;
using workshop::AngleStep;
using workshop::crank_steps;
using workshop::CrankSteps;
using workshop::make_method_plans;
using workshop::Method;
using workshop::MethodOption;
using workshop::MethodPlans;
using workshop::PlanKind;
using workshop::PlanOption;
using workshop::PlanRequest;
using workshop::SearchCount;
using workshop::WorkshopPlan;

namespace plates::command {

namespace {

constexpr int EXIT_BAD_INPUT = 2;
constexpr const char* PROGRAM = "vernier-plates";

// Whether the plan is asked for as JSON, and so a refusal too: looked at
// before the arguments are read, which may be what is refused.
bool json_asked(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--json" || arg.substr(0, 7) == "--json=") return true;
  }
  return false;
}

bool json_refusals = false;

// A refusal: one message on standard error and, with --json, the same as
// one JSON object on standard output, naming the field; the status.
int refuse_with(const std::optional<std::string>& field, const std::string& message, int status,
                bool help_hint) {
  std::fprintf(stderr, "%s plan: %s\n%s", PROGRAM, input::printable_text(message).c_str(),
               help_hint ? "Run vernier-plates plan --help for the options.\n" : "");
  if (json_refusals) con_write(render::refusal_json_text(field, message, status).c_str());
  return status;
}

// Bad input: status 2, and for a mistake in the options themselves a
// pointer to --help after it. What the user gave in it is shown as
// printable text, so that no byte of it reaches the terminal raw (the
// reader's messages are so already; CLI11's are made so here).
int refuse(const std::optional<std::string>& field, const std::string& message, bool help_hint) {
  return refuse_with(field, message, EXIT_BAD_INPUT, help_hint);
}

// The field of the output written to path ("table", "csv", ...).
std::optional<std::string> output_field(const input::PlanInput& input, const std::string& path) {
  const std::pair<const char*, const std::string*> outputs[] = {
      {"table", &input.table_path}, {"csv", &input.csv_path},     {"svg", &input.svg_path},
      {"pdf", &input.pdf_path},     {"gcode", &input.gcode_path}, {"steps", &input.steps_path}};
  for (const auto& [field, name] : outputs) {
    if (!name->empty() && *name == path) return field;
  }
  return std::nullopt;
}

// The output an outputs_cannot() message is about: it begins with its
// option.
std::optional<std::string> cannot_field(const std::string& message) {
  if (message.rfind("--", 0) != 0) return std::nullopt;
  return message.substr(2, message.find(' ') - 2);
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
      case Method::DIAL:
        return "the crank's dial drills no holes";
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

// A plan made, and what is made of it. Its parts refer to each other (the
// methods' undrilled choice, the drilling a step sheet draws, the steps a
// step list is written from) until the outputs are written: it stays where
// it was made.
struct PlanRun {
  render::PlanContext context;
  std::optional<MethodPlans> method_plans;
  WorkshopPlan plan;
  // With a head: the method chosen where it drills nothing. The drilled
  // outputs are those of a drilled plan chosen (one plate or two), and only
  // then; a plan that drills nothing has its step sheet and step list.
  const MethodOption* undrilled = nullptr;
  // Kept here for the outputs made from them: the step sheet's drawing
  // refers to them as it is written.
  render::PlatesToDrill drilling{};
  render::PlateDrilling one_plate{};
  std::optional<render::StepPlan> steps;
  // The outputs asked for that the plan cannot give, said as they are
  // refused; and the outputs to write.
  std::vector<std::string> cannot;
  std::vector<OutputText> outputs;
};

render::MethodContext method_context(const input::PlanInput& input, const PlanRun& run) {
  const input::HeadChoice& choice = input.choice;
  return {run.context,   choice.head,          choice.name, choice.angle,
          choice.forced, input.diameter_given, input.count};
}

// Before the search, which for a large N takes a while: a table not asked
// for that is too large to want, or to fit, is not written, and the plan is
// shown all the same. (One asked for by name that would not fit is refused
// with the other outputs.)
void skip_large_table(PlanInput* input, PlanContext* context) {
  if (input->table_path.empty() || input->table_given) return;
  // The first K steps only: a table, which has every division's row, is
  // not theirs.
  if (input->count != 0) {
    context->table_skipped =
        "No table written: a division table has a row for every division "
        "of a turn, and this plan serves the first " +
        std::to_string(input->count) + " steps only.";
    input->table_path.clear();
    return;
  }
  const PlanRequest& request = input->request;
  const CrankSteps steps = crank_steps(request.divisions, request.ratio);
  const uint64_t bytes = render::plan_table_bytes_at_most(
      steps, plate_holes_limit(request.spacing), request.ratio != 1 || request.tolerance.num != 0);
  if (auto why = table_too_large(input->table_path, bytes, false)) {
    context->table_skipped = *why;
    input->table_path.clear();
  }
}

// The most each output asked for can take, and whether they fit: before
// the search, so that an output that would fill the disk is refused at
// once. The table is among them unless it was left out above.
std::optional<std::string> outputs_too_large(const PlanInput& input) {
  const PlanRequest& request = input.request;
  const uint64_t largest = plate_holes_limit(request.spacing);
  const render::OutputLimits limits{request.divisions, request.ratio, largest, input.methods,
                                    input.range.to - input.range.from + 1};
  std::vector<OutputSize> sizes;
  auto add = [&](const char* option, const std::string& path, const char* what, uint64_t bytes) {
    if (!path.empty()) sizes.push_back({option, path, what, bytes});
  };
  add("--table", input.table_path, "the division table",
      render::plan_table_bytes_at_most(crank_steps(request.divisions, request.ratio), largest,
                                       request.ratio != 1 || request.tolerance.num != 0));
  add("--csv", input.csv_path, "the drilling list", render::drilling_list_bytes_at_most(limits));
  add("--svg", input.svg_path, "the drawing", render::drawing_bytes_at_most(limits));
  add("--pdf", input.pdf_path, "the step sheet", render::step_sheet_bytes_at_most(limits));
  add("--gcode", input.gcode_path, "the drilling program",
      render::drilling_program_bytes_at_most(limits));
  add("--steps", input.steps_path, "the step list", render::step_list_bytes_at_most(limits));
  return outputs_do_not_fit(sizes);
}

// The search, or with a head every method; or, before it, why the outputs
// cannot be written.
std::optional<std::string> run_plan(PlanInput* input, PlanRun* run) {
  run->context = PlanContext{input->request, input->setup, {}, {}};
  skip_large_table(input, &run->context);
  if (auto why = outputs_too_large(*input)) return why;
  // From here the work can take seconds (a table of millions of rows):
  // long enough, the terminal shows progress.
  progress_begin_run();
  const input::HeadChoice& choice = input->choice;
  if (input->methods) {
    run->method_plans = make_method_plans(
        {run->context.request, choice.head, choice.angle ? choice.angle->laps : 1, choice.forced,
         input->diameter_given, choice.angle.has_value(), input->count});
    run->plan = run->method_plans->drilled;
    const std::optional<MethodOption>& chosen = run->method_plans->chosen;
    if (chosen && (chosen->method == Method::VERNIER || chosen->method == Method::PLATE)) {
      run->plan.chosen = chosen->drilled;
    } else {
      run->plan.chosen.kind = PlanKind::NONE;
      if (chosen) run->undrilled = &*chosen;
    }
  } else {
    // On a large circle the search takes seconds: the terminal shows its
    // passes over the pairs of plates.
    progress_begin_pair_search(plate_holes_limit(run->context.request.spacing));
    run->plan = make_workshop_plan(run->context.request, [](const SearchCount& count) {
      progress_search_pairs(count.pass, count.visited, count.pairs);
    });
  }
  // Only a pair of plates has a table to leave out.
  if (run->plan.chosen.kind != PlanKind::TWO_PLATE) run->context.table_skipped.reset();
  return std::nullopt;
}

// What the plan can give: a table and all the rest for a pair of plates;
// the drilling list, drawing, sheet and program of the one plate of a
// plan that needs no second; a sheet for simple indexing on a circle
// owned. An output asked for that the plan cannot give is refused.
std::vector<std::string> outputs_cannot(const input::PlanInput& input, const PlanRun& run) {
  const PlanKind kind = run.plan.chosen.kind;
  std::vector<std::string> cannot;
  auto cannot_make = [&](const char* option, const std::string& path, const char* what) {
    cannot.push_back(std::string(option) + " " + path + ": " +
                     plan_without(run.plan, run.undrilled) + ", so there is " + what + " to write");
  };
  if (kind != PlanKind::TWO_PLATE && input.table_given && !input.table_path.empty()) {
    cannot_make("--table", input.table_path, "no division table of two plates");
  }
  if (kind == PlanKind::STANDARD_CIRCLE || kind == PlanKind::NONE) {
    if (!input.csv_path.empty()) cannot_make("--csv", input.csv_path, "no drilling list");
    if (!input.svg_path.empty()) cannot_make("--svg", input.svg_path, "no drawing");
    if (!input.gcode_path.empty()) {
      cannot_make("--gcode", input.gcode_path, "no drilling program");
    }
  }
  if (kind == PlanKind::NONE && run.undrilled == nullptr && !input.pdf_path.empty()) {
    cannot_make("--pdf", input.pdf_path, "no step sheet");
  }
  if (kind == PlanKind::NONE && run.undrilled == nullptr && !input.steps_path.empty()) {
    cannot_make("--steps", input.steps_path, "no step list");
  }
  return cannot;
}

// A sheet is made as it is written, page by page: a sheet of millions of
// steps is never held whole. Its steps are measured first, for the
// columns, as it is made.
void begin_sheet(const input::PlanInput& input) {
  progress_begin_rows("Measuring the steps", input.range.to - input.range.from + 1);
}

void add_sheet(const input::PlanInput& input, render::StepSheet sheet,
               std::vector<OutputText>* outputs) {
  outputs->push_back(
      {input.pdf_path,
       {},
       [sheet = std::move(sheet), paper = input.settings.paper,
        action = "Writing " + output_shown(input.pdf_path)](const render::PieceSink& sink) {
         progress_begin_run();
         fault::Status written = pdf::write_step_sheet_pdf(sheet, paper, sink, action.c_str());
         progress_end();
         return written;
       }});
}

// The angle whose steps a drilled plan's sheet gives, with a head; none for
// the divisions of a turn.
const AngleStep* sheet_angle(const input::PlanInput& input) {
  return input.methods && input.choice.angle ? &*input.choice.angle : nullptr;
}

// The outputs of a pair of plates: the table and all the rest.
void add_two_plate_outputs(const input::PlanInput& input, PlanRun* run) {
  const CrankSteps steps = run->plan.steps;
  const PlanOption chosen = run->plan.chosen;
  const input::DrillingSetup& setup = input.setup;
  std::vector<OutputText>& outputs = run->outputs;
  if (!input.table_path.empty()) {
    outputs.push_back({input.table_path, {}, [steps, chosen](const render::PieceSink& sink) {
                         // Tables of millions of rows take seconds: the
                         // terminal shows how far the writing has got.
                         progress_begin_rows("Writing the table", steps.divisions + 1);
                         // A piece the sink refused is the file's own error.
                         render::write_plan_table(steps, chosen, sink,
                                                  [&](uint64_t rows, uint64_t bytes) {
                                                    progress_rows(rows, steps.divisions + 1, bytes);
                                                  });
                         progress_end();
                         return fault::Status{};
                       }});
    run->context.table = input.table_path;
  }
  if (!input.csv_path.empty()) {
    outputs.push_back({input.csv_path, drilling_list_csv(run->drilling, setup)});
  }
  if (!input.svg_path.empty()) {
    outputs.push_back({input.svg_path, plate_drawing_svg(TABLE_FILE_NAME, run->drilling, setup)});
  }
  if (!input.pdf_path.empty()) {
    begin_sheet(input);
    add_sheet(input,
              plan_step_sheet(run->plan, run->drilling, setup, input.range, sheet_angle(input)),
              &outputs);
  }
  if (!input.gcode_path.empty()) {
    outputs.push_back(
        {input.gcode_path, drilling_program_gcode(plan_program_job(run->plan, run->drilling), setup,
                                                  input.settings.program)});
  }
}

// The outputs of one plate drilled, or of simple indexing on a circle owned.
void add_one_plate_outputs(const input::PlanInput& input, PlanRun* run) {
  const WorkshopPlan& plan = run->plan;
  const input::DrillingSetup& setup = input.setup;
  std::vector<OutputText>& outputs = run->outputs;
  const bool plate = plan.chosen.kind == PlanKind::SINGLE_PLATE;
  if (plate) run->one_plate = render::one_plate_drilling(plan.chosen);
  if (plate && !input.csv_path.empty()) {
    outputs.push_back({input.csv_path, one_plate_list_csv(run->one_plate, setup)});
  }
  if (plate && !input.svg_path.empty()) {
    outputs.push_back({input.svg_path, one_plate_drawing_svg(plan.steps.divisions, plan.steps.ratio,
                                                             run->one_plate, setup)});
  }
  if (!input.pdf_path.empty()) {
    begin_sheet(input);
    add_sheet(input,
              indexing_step_sheet(plan, plate ? &run->one_plate : nullptr, setup, input.range,
                                  sheet_angle(input)),
              &outputs);
  }
  if (plate && !input.gcode_path.empty()) {
    outputs.push_back(
        {input.gcode_path, drilling_program_gcode(one_plate_program_job(plan, run->one_plate),
                                                  setup, input.settings.program)});
  }
}

// The outputs the plan gives; none when any asked for cannot be given, so
// that they are whole or absent, all of them.
void add_outputs(const input::PlanInput& input, PlanRun* run) {
  const PlanKind kind = run->plan.chosen.kind;
  const bool none_refused = run->cannot.empty();
  // A pair of plates' holes, which its outputs and its steps' drawing share:
  // worked out once, a walk over the positions.
  if (kind == PlanKind::TWO_PLATE)
    run->drilling = render::plan_drilling(run->plan.chosen, run->plan.steps);
  if (!none_refused) {
    // Nothing is written.
  } else if (kind == PlanKind::TWO_PLATE) {
    add_two_plate_outputs(input, run);
  } else if (kind == PlanKind::SINGLE_PLATE || kind == PlanKind::STANDARD_CIRCLE) {
    add_one_plate_outputs(input, run);
  }
  // A plan that drills nothing has its step sheet, and nothing else to write.
  if (none_refused && run->undrilled != nullptr && !input.pdf_path.empty()) {
    begin_sheet(input);
    add_sheet(input,
              method_step_sheet(*run->method_plans, method_context(input, *run), input.range),
              &run->outputs);
  }
  // The steps of any method; a two-plate plan's drilling is the drawing's.
  const input::HeadChoice& choice = input.choice;
  run->steps = input.methods ? method_steps(*run->method_plans, run->drilling,
                                            choice.angle ? choice.angle->laps : 1)
                             : plan_steps(run->plan, run->drilling);
  if (run->steps) run->steps->count = input.count;
  if (!input.steps_path.empty() && run->steps && none_refused) {
    const std::optional<render::StepPlan>* steps = &run->steps;
    run->outputs.push_back(
        {input.steps_path, {}, [steps, json = input.steps_json](const render::PieceSink& sink) {
           const auto piece = [&sink](const std::string& p) { return sink(p); };
           // A piece the sink refused is the file's own error.
           if (json) {
             write_steps_json(**steps, piece);
           } else {
             write_step_list(**steps, piece);
           }
           return fault::Status{};
         }});
  }
}

// Whether an output goes to standard output ("-"): then nothing else does,
// and the plan's text goes to standard error.
bool writes_standard_output(const input::PlanInput& input) {
  for (const std::string* path : {&input.table_path, &input.csv_path, &input.svg_path,
                                  &input.pdf_path, &input.gcode_path, &input.steps_path}) {
    if (*path == input::STANDARD_OUTPUT_NAME) return true;
  }
  return false;
}

// The plan's text: the plan and what was written, or the JSON object.
void print_plan(const input::PlanInput& input, const PlanRun& run) {
  if (input.json && !run.cannot.empty()) {
    // One object on standard output: the refusal, in place of the plan.
    con_write(render::refusal_json_text(cannot_field(run.cannot.front()), run.cannot.front(),
                                        EXIT_FAILURE)
                  .c_str());
    return;
  }
  if (input.json) {
    con_write((input.methods ? methods_json_text(*run.method_plans, method_context(input, run))
                             : plan_json_text(run.plan, run.context))
                  .c_str());
    return;
  }
  con_write((input.methods ? methods_console_text(*run.method_plans, method_context(input, run))
                           : plan_console_text(run.plan, run.context))
                .c_str());
  for (const OutputText& out : run.outputs) {
    if (!run.context.table || out.path != *run.context.table) {
      con_printf("Wrote %s\n", input::printable_text(out.path).c_str());
    }
  }
}

int cannot_write(const input::PlanInput& input, const std::string& path, const std::string& why) {
  return refuse_with(output_field(input, path), "cannot write " + output_shown(path) + ": " + why,
                     EXIT_FAILURE, false);
}

// Writes the outputs whole beside their names, prints the plan and what was
// written, or why nothing was, and only once that text is out puts the
// files in place: a run that cannot say what it wrote changes no file.
// Returns the status.
int report(const input::PlanInput& input, const PlanRun& run) {
  WrittenOutputs written;
  const std::optional<OutputFailure> failure = write_output_files(run.outputs, &written);
  progress_end();  // the search's line, where no output came after it
  if (failure) return cannot_write(input, run.outputs[failure->index].path, failure->why);
  print_plan(input, run);
  if (!run.cannot.empty()) {
    for (const std::string& why : run.cannot) {
      std::fprintf(stderr, "%s plan: %s\n", PROGRAM, input::printable_text(why).c_str());
    }
    std::fprintf(stderr, "%s plan: nothing was written\n", PROGRAM);
    return EXIT_FAILURE;
  }
  if (con_output_failed()) {
    // The files are dropped with written.
    std::fprintf(stderr, "%s plan: cannot write %s: %s; no file was written\n", PROGRAM,
                 writes_standard_output(input) ? "standard error" : "standard output",
                 std::strerror(con_output_errno()));
    return EXIT_FAILURE;
  }
  if (auto placed = written.place()) {
    return cannot_write(input, run.outputs[placed->index].path, placed->why);
  }
  return EXIT_SUCCESS;
}

}  // namespace

void declare_plan_command(CLI::App* app, PlanArgs* args) {
  app->description(
      "Plans the plates for N divisions on a dividing head: simple indexing on a circle you\n"
      "own, else the pair of plates (or the one plate) with the fewest holes to drill that\n"
      "the pitch circle allows, exact or within the tolerance. Writes the division table of\n"
      "a pair of plates, and its drilling list, drawing, step sheet and drilling program\n"
      "when asked. With --head (or --method, --angle, --gears), every method the head allows,\n"
      "ranked by the work at the machine: simple, differential and compound indexing, one\n"
      "drilled plate, two drilled plates.");
  add_plan_options(app, args);
  app->footer(
      "An output named - goes to standard output (one at most), the plan's text then to\n"
      "standard error.\n"
      "\n"
      "Exit status: 0 a plan or none, 1 an output could not be written, would not fit in the\n"
      "free space, or the plan has none of that kind (a drilling program where nothing is\n"
      "drilled), 2 bad input.");
}

int run_plan_command(int argc, char** argv) {
  CLI::App app{"", std::string(PROGRAM) + " plan"};
  json_refusals = json_asked(argc, argv);
  PlanArgs args;
  declare_plan_command(&app, &args);
  if (const std::optional<int> status = parse_command_line(
          app, argc - 1, argv + 1,
          [](const std::string& why) { return refuse(std::nullopt, why, true); })) {
    return *status;
  }
  input::PlanInput input;
  const fault::Status read =
      read_plan_input(plan_option_texts(args), input::PlanOutputs::FILES, &input);
  // The first, as the command says one thing at a time; the page shows all.
  if (!read) {
    return refuse(read.fault().field, read.fault().message, read.fault().hint == fault::Hint::HELP);
  }
  if (writes_standard_output(input)) console::con_set_streams(stdin, stderr);
  PlanRun run;
  if (auto why = run_plan(&input, &run))
    return refuse_with(std::nullopt, *why, EXIT_FAILURE, false);
  run.cannot = outputs_cannot(input, run);
  add_outputs(input, &run);
  return report(input, run);
}

}  // namespace plates::command
