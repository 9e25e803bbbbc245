// vernier-plates plan: see plan_command.h.
#include "plates/command/plan_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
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
#include "plates/fault/fault.h"
#include "plates/input/drilling_setup.h"
#include "plates/input/head_options.h"
#include "plates/input/output_file.h"
#include "plates/input/outside_text.h"
#include "plates/input/plan_input.h"
#include "plates/input/sheet_program_options.h"
#include "plates/pdf/step_sheet_pdf.h"
#include "plates/render/output_bounds.h"
#include "plates/render/plan_json.h"
#include "plates/render/plan_outputs.h"
#include "plates/render/plan_table.h"
#include "workshop/plan_search.h"

using console::con_output_errno;
using console::con_output_failed;
using console::con_printf;
using console::con_write;
using io::progress_begin_pair_search;
using io::progress_begin_run;
using io::progress_end;
using io::progress_search_pairs;
using plates::input::PlanInput;
using workshop::crank_steps;
using workshop::PlanRequest;
using workshop::SearchCount;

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

// Before the search, which for a large N takes a while: a table not asked
// for that is too large to want, or to fit, is not written, and the plan is
// shown all the same. (One asked for by name that would not fit is refused
// with the other outputs.) Returns why it is left out.
std::optional<std::string> skip_large_table(PlanInput* input) {
  if (input->table_path.empty() || input->table_given) return std::nullopt;
  std::optional<std::string> why;
  if (input->count != 0) {
    // The first K steps only: a table, which has every division's row, is
    // not theirs.
    why =
        "No table written: a division table has a row for every division "
        "of a turn, and this plan serves the first " +
        std::to_string(input->count) + " steps only.";
  } else {
    const PlanRequest& request = input->request;
    const uint64_t bytes = render::plan_table_bytes_at_most(
        crank_steps(request.divisions, request.ratio), plate_holes_limit(request.spacing),
        request.ratio != 1 || request.tolerance.num != 0);
    why = table_too_large(input->table_path, bytes, false);
  }
  if (why) input->table_path.clear();
  return why;
}

// The most each output asked for can take, and whether they fit: before
// the search, so that an output that would fill the disk is refused at
// once. The table is among them unless it was left out above.
fault::Status outputs_too_large(const PlanInput& input) {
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

// The outputs asked for, with their paths, in the order they are written.
struct AskedOutput {
  render::PlanOutputKind kind;
  const std::string* path;
};

std::vector<AskedOutput> outputs_asked(const PlanInput& input) {
  using render::PlanOutputKind;
  const AskedOutput all[] = {
      {PlanOutputKind::TABLE, &input.table_path}, {PlanOutputKind::CSV, &input.csv_path},
      {PlanOutputKind::SVG, &input.svg_path},     {PlanOutputKind::SHEET, &input.pdf_path},
      {PlanOutputKind::GCODE, &input.gcode_path}, {PlanOutputKind::STEPS, &input.steps_path}};
  std::vector<AskedOutput> asked;
  for (const AskedOutput& out : all) {
    if (!out.path->empty()) asked.push_back(out);
  }
  return asked;
}

// A plan made, and what is written of it.
struct PlanRun {
  render::MadePlan made;
  // The outputs asked for that the plan cannot give, as refusals with their
  // field; and the outputs to write.
  std::vector<fault::Fault> cannot;
  std::vector<OutputText> outputs;
};

// The search, or with a head every method; or, before it, the fault of the
// outputs that cannot be written.
fault::Status run_plan(PlanInput* input, PlanRun* run) {
  std::optional<std::string> table_skipped = skip_large_table(input);
  if (fault::Status fit = outputs_too_large(*input); !fit) return fit;
  // From here the work can take seconds (a table of millions of rows):
  // long enough, the terminal shows progress.
  progress_begin_run();
  render::PlanMaking making{input, std::move(table_skipped), {}};
  if (!input->methods) {
    // On a large circle the search takes seconds: the terminal shows its
    // passes over the pairs of plates.
    progress_begin_pair_search(plate_holes_limit(input->request.spacing));
    making.progress = [](const SearchCount& count) {
      progress_search_pairs(count.pass, count.visited, count.pairs);
    };
  }
  render::make_plan(making, &run->made);
  return {};
}

// An output asked for that the plan cannot give is refused (a table only
// where it was asked for by name), in the order the command checks them.
std::vector<fault::Fault> outputs_cannot(const input::PlanInput& input, const PlanRun& run) {
  using render::PlanOutputKind;
  const std::pair<PlanOutputKind, const std::string*> order[] = {
      {PlanOutputKind::TABLE, input.table_given ? &input.table_path : nullptr},
      {PlanOutputKind::CSV, &input.csv_path},
      {PlanOutputKind::SVG, &input.svg_path},
      {PlanOutputKind::GCODE, &input.gcode_path},
      {PlanOutputKind::SHEET, &input.pdf_path},
      {PlanOutputKind::STEPS, &input.steps_path}};
  std::vector<fault::Fault> cannot;
  for (const auto& [kind, path] : order) {
    if (path == nullptr || path->empty()) continue;
    if (std::optional<fault::Fault> why = output_refused(run.made, kind)) {
      why->message = "--" + why->field + " " + *path + ": " + why->message;
      cannot.push_back(std::move(*why));
    }
  }
  return cannot;
}

// A sheet is made as it is written, page by page: a sheet of millions of
// steps is never held whole.
render::PieceWriter sheet_writer(const input::PlanInput& input, render::StepSheet sheet) {
  return [sheet = std::move(sheet), paper = input.settings.paper,
          action = "Writing " + output_shown(input.pdf_path)](const render::PieceSink& sink) {
    progress_begin_run();
    fault::Status written = pdf::write_step_sheet_pdf(sheet, paper, sink, action.c_str());
    progress_end();
    return written;
  };
}

// The outputs the plan gives; none when any asked for cannot be given, so
// that they are whole or absent, all of them.
void add_outputs(const input::PlanInput& input, PlanRun* run) {
  if (!run->cannot.empty()) return;
  const std::vector<AskedOutput> asked = outputs_asked(input);
  render::OutputsAsked kinds{
      {}, [&input](render::StepSheet sheet) { return sheet_writer(input, std::move(sheet)); }};
  for (const AskedOutput& out : asked) {
    // A table not asked for by name, where the plan has none, is not written.
    if (out.kind != render::PlanOutputKind::TABLE || !output_refused(run->made, out.kind)) {
      kinds.kinds.push_back(out.kind);
    }
  }
  render::make_plan_outputs(input, kinds, &run->made);
  for (render::PlanOutput& made : run->made.outputs) {
    const std::string& path = *std::find_if(asked.begin(), asked.end(), [&](const AskedOutput& a) {
                                 return a.kind == made.kind;
                               })->path;
    run->outputs.push_back({path, std::move(made.bytes->text), std::move(made.bytes->writer)});
    if (made.kind == render::PlanOutputKind::TABLE) run->made.context.table = path;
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
    con_write(render::refusal_json_text(run.cannot.front().field, run.cannot.front().message,
                                        EXIT_FAILURE)
                  .c_str());
    return;
  }
  if (input.json) {
    con_write(made_plan_json_text(run.made).c_str());
    return;
  }
  con_write(made_plan_console_text(run.made).c_str());
  for (const OutputText& out : run.outputs) {
    if (!run.made.context.table || out.path != *run.made.context.table) {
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
  const fault::Status failure = write_output_files(run.outputs, &written);
  progress_end();  // the search's line, where no output came after it
  if (!failure.ok()) return cannot_write(input, failure.fault().field, failure.fault().message);
  print_plan(input, run);
  if (!run.cannot.empty()) {
    for (const fault::Fault& why : run.cannot) {
      std::fprintf(stderr, "%s plan: %s\n", PROGRAM, input::printable_text(why.message).c_str());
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
  if (const fault::Status placed = written.place(); !placed.ok()) {
    return cannot_write(input, placed.fault().field, placed.fault().message);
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
  // A run that fails names no field in --json: the fields are for bad input.
  if (fault::Status ran = run_plan(&input, &run); !ran) {
    return refuse_with(std::nullopt, ran.fault().message, EXIT_FAILURE, false);
  }
  run.cannot = outputs_cannot(input, run);
  add_outputs(input, &run);
  return report(input, run);
}

}  // namespace plates::command
