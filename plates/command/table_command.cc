// vernier-plates' table command: from a division table to the drill press.
// Here too is the program's main(), which sends plan, chart, design, heads
// and completion to their own commands and runs this one otherwise.
//
// Reads the VERNIER.OUT that vernier wrote, checks every row against the
// alignment rule, and gives what a machinist needs to make the two plates:
// a summary on the console, a drilling list (--csv), a drawing of both
// plates at 1:1 (--svg), a step sheet to tick off at the dividing head
// (--pdf) and a drilling program for a CNC mill (--gcode). Input that is not a sound table, lengths
// and names that make no sense, and a drill too wide for the holes, are refused with one message on
// standard error and exit status 2 before anything is written; an output file that cannot be
// written gives status 1.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "console/console_io.h"
#include "io/atomic_output.h"
#include "io/progress.h"
#include "plates/command/chart_command.h"
#include "plates/command/command_line.h"
#include "plates/command/design_command.h"
#include "plates/command/heads_command.h"
#include "plates/command/plan_command.h"
#include "plates/command/shell_completion.h"
#include "plates/command/write_outputs.h"
#include "plates/input/drilling_setup.h"
#include "plates/input/output_file.h"
#include "plates/input/outside_text.h"
#include "plates/input/sheet_program_options.h"
#include "plates/pdf/step_sheet_pdf.h"
#include "plates/reader/drilling_summary.h"
#include "plates/reader/table_analysis.h"
#include "plates/reader/table_reader.h"
#include "plates/reader/table_sheet.h"
#include "plates/render/drilling_list.h"
#include "plates/render/drilling_program.h"
#include "plates/render/plate_drawing.h"
#include "plates/render/step_sheet.h"
#include "table/table_format.h"

using console::con_output_errno;
using console::con_output_failed;
using console::con_printf;
using console::con_write;
using io::progress_begin_rows;
using io::progress_begin_run;
using io::progress_end;
using plates::command::output_shown;
using plates::command::parse_command_line;
using plates::fault::Fault;
using plates::fault::Hint;
using plates::fault::Result;
using plates::fault::Status;
using plates::input::DrillingSetup;
using plates::input::make_drilling_setup;
using plates::input::make_step_range;
using plates::input::not_a_length;
using plates::input::output_path_fault;
using plates::input::printable_text;
using plates::input::read_sheet_program_options;
using plates::input::same_output_fault;
using plates::input::same_output_file;
using plates::input::SheetProgramSettings;
using plates::input::STANDARD_OUTPUT_NAME;
using plates::input::StepRange;
using plates::pdf::write_step_sheet_pdf;
using plates::reader::describe_table_fault;
using plates::reader::DivisionTable;
using plates::reader::TableAnalysis;
using plates::render::PieceSink;
using plates::render::StepSheet;
using plates::units::parse_length;
using table::TABLE_FILE_NAME;

namespace {

constexpr int EXIT_BAD_INPUT = 2;
constexpr const char* PROGRAM = "vernier-plates";

// One message on standard error, whatever bytes the table or the arguments
// put into it, and exit status 2; a mistake in the options is followed by
// where to find them.
int refuse(const std::string& message, Hint hint = Hint::NONE) {
  std::fprintf(stderr, "%s: %s\n%s", PROGRAM, printable_text(message).c_str(),
               hint == Hint::HELP ? "Run vernier-plates --help for the options.\n" : "");
  return EXIT_BAD_INPUT;
}
int refuse(const Fault& fault) {
  return refuse(describe(fault), fault.hint);
}

int cannot_write(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "%s: cannot write %s: %s\n", PROGRAM, output_shown(path).c_str(),
               printable_text(why).c_str());
  return EXIT_FAILURE;
}

enum class OutputKind { DRILLING_LIST, DRAWING, STEP_SHEET, DRILLING_PROGRAM };

struct Output {
  OutputKind kind;
  const char* option;
  std::string path;
  std::string text;
};

// Why the outputs cannot be written as named: an empty name, an option
// taken for a name, the table itself, or one file named twice, and whether
// to point to --help.
Status check_outputs(const std::vector<Output>& outputs, const std::string& table_path) {
  for (const Output& out : outputs) {
    // Said as its message alone: the message names the option.
    if (Status path = output_path_fault(out.option, out.path); !path) {
      return Fault{"", path.fault().message, path.fault().hint};
    }
  }
  for (const Output& out : outputs) {
    if (same_output_file(out.path, table_path)) {
      return Fault{std::string(out.option) + " " + out.path,
                   "that is the table being read, and would be overwritten"};
    }
  }
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = i + 1; j < outputs.size(); ++j) {
      if (same_output_file(outputs[i].path, outputs[j].path)) {
        return Fault{"", same_output_fault(outputs[i].option, outputs[j].option, outputs[i].path)};
      }
    }
  }
  return {};
}

// What the outputs of a table that passed its checks are made from.
struct CheckedTable {
  const std::string& path;
  const DivisionTable& table;
  const TableAnalysis& analysis;
  const DrillingSetup& setup;
  const SheetProgramSettings& settings;
  StepRange steps;
};

// The step sheet, made as it is written, and the words of its progress line.
struct SheetToWrite {
  StepSheet sheet;
  std::string action;
};

// The text of each output, or for the step sheet its writer, which uses
// *sheet. Returns why the table could not be read again for the sheet.
Result<std::vector<plates::command::OutputText>> make_outputs(std::vector<Output>* outputs,
                                                              const CheckedTable& checked,
                                                              SheetToWrite* sheet) {
  const std::string& table_path = checked.path;
  const TableAnalysis& analysis = checked.analysis;
  const DrillingSetup& setup = checked.setup;
  std::vector<plates::command::OutputText> texts;
  for (Output& out : *outputs) {
    switch (out.kind) {
      case OutputKind::DRILLING_LIST:
        out.text = drilling_list_csv(analysis.plates, setup);
        break;
      case OutputKind::DRAWING:
        out.text = plate_drawing_svg(table_path, analysis.plates, setup);
        break;
      case OutputKind::STEP_SHEET: {
        // The sheet reads the rows of its range again, to size its columns
        // now and to print them as it is written: the reader keeps none.
        progress_begin_run();
        progress_begin_rows("Measuring the steps", 0);
        Status reread = step_sheet_for_table(table_path, checked.table, analysis, setup,
                                             checked.steps, &sheet->sheet);
        progress_end();
        if (!reread) return reread.faults();
        sheet->action = "Writing " + output_shown(out.path);
        texts.push_back(
            {out.path, {}, [sheet, paper = checked.settings.paper](const PieceSink& sink) {
               progress_begin_run();
               Status written =
                   write_step_sheet_pdf(sheet->sheet, paper, sink, sheet->action.c_str());
               progress_end();
               return written;
             }});
        continue;
      }
      case OutputKind::DRILLING_PROGRAM:
        out.text = drilling_program_gcode(table_program_job(table_path, analysis.plates), setup,
                                          checked.settings.program);
        break;
    }
    texts.push_back({out.path, std::move(out.text)});
  }
  return texts;
}

// The table command's options as given, and CLI11's record of which were.
struct TableArgs {
  std::string table_path = TABLE_FILE_NAME;
  // The lengths are taken as text and read here, as decimal numbers only:
  // CLI11 would take 0x50 for 80.
  std::string diameter_text, drill_text;
  bool inch = false;
  std::string csv_path, svg_path;
  CLI::Option* drill_option = nullptr;
  CLI::Option* csv_option = nullptr;
  CLI::Option* svg_option = nullptr;
  plates::command::GivenOptions sheet_program;
};

// The table command as CLI11 declares it: what the run parses and the
// shells' completion is made from.
void declare_table_command(CLI::App* app, TableArgs* a) {
  app->description(
      "Reads the division table that vernier wrote (VERNIER.OUT), checks it, and gives the\n"
      "drilling summary of both plates, a drilling list, a 1:1 drawing, a step sheet to print\n"
      "and a drilling program.");
  app->add_option("TABLE", a->table_path, "the division table to read")
      ->type_name("FILE")
      ->capture_default_str();
  app->add_option("-d,--diameter", a->diameter_text,
                  "pitch-circle diameter of both plates, in mm (in inches with --inch)")
      ->type_name("FLOAT")
      ->required();
  a->drill_option = app->add_option("--drill", a->drill_text,
                                    "the drill's diameter, for the clearance check and the "
                                    "drawing (default 3 mm)")
                        ->type_name("FLOAT");
  app->add_flag("--inch", a->inch, "lengths in inches: those given and those shown");
  a->csv_option =
      app->add_option("--csv", a->csv_path, "write the drilling list, one row per hole, to FILE")
          ->type_name("FILE");
  a->svg_option =
      app->add_option("--svg", a->svg_path, "write a 1:1 drawing of both plates to FILE")
          ->type_name("FILE");
  add_sheet_program_options(app, &a->sheet_program);
  app->set_version_flag("--version", std::string(PROGRAM) + " " + VERNIER_VERSION);
  app->footer(
      "To plan plates for a dividing head: vernier-plates plan N --diameter D ...\n"
      "(vernier-plates plan --help shows its options); vernier-plates heads lists the\n"
      "dividing heads that plan --head knows; vernier-plates chart prints a head's index\n"
      "chart, and vernier-plates design the plate of hole circles you lack (each with --help).\n"
      "\n"
      "An output named - goes to standard output (one at most), the summary then to\n"
      "standard error.\n"
      "\n"
      "Exit status: 0 done, 1 an output could not be written, 2 bad input or options.");
}

// The outputs asked for, in the order they are written and reported.
std::vector<Output> outputs_asked(const TableArgs& args) {
  std::vector<Output> outputs;
  if (*args.csv_option) outputs.push_back({OutputKind::DRILLING_LIST, "--csv", args.csv_path, {}});
  if (*args.svg_option) outputs.push_back({OutputKind::DRAWING, "--svg", args.svg_path, {}});
  const plates::command::GivenOptions& sheet_program = args.sheet_program;
  if (sheet_program.given("pdf")) {
    outputs.push_back({OutputKind::STEP_SHEET, "--pdf", sheet_program.text("pdf"), {}});
  }
  if (sheet_program.given("gcode")) {
    outputs.push_back({OutputKind::DRILLING_PROGRAM, "--gcode", sheet_program.text("gcode"), {}});
  }
  return outputs;
}

// Writes the files whole beside their names, prints the summary and what
// was written, and only once that text is out puts the files in place: a
// run that cannot say what it wrote changes no file. Returns the status.
int write_and_report(const std::vector<plates::command::OutputText>& texts,
                     const std::string& summary, const std::vector<Output>& outputs,
                     bool to_standard_output) {
  plates::command::WrittenOutputs written;
  if (const plates::fault::Status failure = write_output_files(texts, &written); !failure.ok()) {
    return cannot_write(failure.fault().field, failure.fault().message);
  }
  con_write(summary.c_str());
  for (const Output& out : outputs) con_printf("Wrote %s\n", printable_text(out.path).c_str());
  if (con_output_failed()) {
    std::fprintf(stderr, "%s: cannot write %s: %s; no file was written\n", PROGRAM,
                 to_standard_output ? "standard error" : "standard output",
                 std::strerror(con_output_errno()));
    return EXIT_FAILURE;
  }
  if (const plates::fault::Status placed = written.place(); !placed.ok()) {
    return cannot_write(placed.fault().field, placed.fault().message);
  }
  return EXIT_SUCCESS;
}

// The table command: read, check, summarise and write what was asked.
int run_table_command(int argc, char** argv) {
  CLI::App app{"", PROGRAM};
  TableArgs args;
  declare_table_command(&app, &args);
  std::string& table_path = args.table_path;
  const plates::command::GivenOptions& sheet_program = args.sheet_program;

  if (const std::optional<int> status = parse_command_line(
          app, argc, argv, [](const std::string& why) { return refuse(why, Hint::HELP); })) {
    return *status;
  }

  const std::optional<double> diameter = parse_length(args.diameter_text);
  if (!diameter) return refuse(not_a_length("--diameter", args.diameter_text), Hint::HELP);
  std::optional<double> given_drill;
  if (*args.drill_option) {
    given_drill = parse_length(args.drill_text);
    if (!given_drill) return refuse(not_a_length("--drill", args.drill_text), Hint::HELP);
  }
  const Result<DrillingSetup> made_setup = make_drilling_setup(*diameter, given_drill, args.inch);
  if (!made_setup) return refuse(made_setup.fault().message);
  const DrillingSetup& setup = *made_setup;

  const plates::fault::Result<SheetProgramSettings> read_settings =
      read_sheet_program_options(sheet_program.texts(), setup.unit);
  if (!read_settings) return refuse(read_settings.fault().message);
  const SheetProgramSettings& settings = *read_settings;

  std::vector<Output> outputs = outputs_asked(args);
  if (Status named = check_outputs(outputs, table_path); !named) return refuse(named.fault());
  // An output piped to standard output has it to itself: the summary goes
  // to standard error.
  const bool to_standard_output =
      std::any_of(outputs.begin(), outputs.end(),
                  [](const Output& out) { return out.path == STANDARD_OUTPUT_NAME; });
  if (to_standard_output) console::con_set_streams(stdin, stderr);

  DivisionTable table;
  TableAnalysis analysis;
  progress_begin_run();
  progress_begin_rows("Checking the table", 0);
  const Status read = read_and_analyse_table(table_path, &table, &analysis);
  progress_end();
  if (!read) return refuse(describe_table_fault(read.fault()));
  if (Status clear = check_drill_clearance(analysis.plates, setup); !clear) {
    return refuse(clear.fault().message);
  }
  const Result<StepRange> made_range = make_step_range(
      sheet_program.given_text("from"), sheet_program.given_text("to"), table.divisions);
  if (!made_range) return refuse(made_range.fault().message);
  const StepRange steps = *made_range;
  if (sheet_program.given("pdf")) {
    if (Status size = step_sheet_size_fault(steps); !size) return refuse(size.fault().message);
  }

  // Made as it is written, page by page: a sheet of millions of steps is
  // never held whole. Its drawing refers to the analysis.
  SheetToWrite sheet;
  const Result<std::vector<plates::command::OutputText>> texts =
      make_outputs(&outputs, {table_path, table, analysis, setup, settings, steps}, &sheet);
  if (!texts) return refuse(texts.fault());
  return write_and_report(*texts,
                          drilling_summary(printable_text(table_path), table, analysis, setup),
                          outputs, to_standard_output);
}
// vernier-plates completion bash|zsh|fish: the shell's completion script,
// made from the commands' own declarations. Not in --help: the build makes
// the scripts and cmake --install puts each where its shell looks.
int run_completion_command(int argc, char** argv) {
  CLI::App table{"", PROGRAM}, plan{"", PROGRAM}, heads{"", PROGRAM}, chart{"", PROGRAM},
      design{"", PROGRAM};
  TableArgs table_args;
  plates::command::PlanArgs plan_args;
  std::string heads_path;
  plates::command::ChartArgs chart_args;
  plates::command::DesignArgs design_args;
  declare_table_command(&table, &table_args);
  plates::command::declare_plan_command(&plan, &plan_args);
  plates::command::declare_heads_command(&heads, &heads_path);
  plates::command::declare_chart_command(&chart, &chart_args);
  plates::command::declare_design_command(&design, &design_args);
  const std::optional<std::string> script =
      argc == 3 ? plates::command::completion_script(argv[2], PROGRAM,
                                                     {{"", &table},
                                                      {"plan", &plan},
                                                      {"heads", &heads},
                                                      {"chart", &chart},
                                                      {"design", &design}})
                : std::nullopt;
  if (!script) {
    std::fprintf(stderr, "%s completion: give the shell: bash, zsh or fish\n", PROGRAM);
    return EXIT_BAD_INPUT;
  }
  con_write(script->c_str());
  return con_output_failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader of standard output that has gone is a write that fails, said
  // on standard error with status 1 and no file changed, not a silent end.
  io::take_broken_pipes_as_errors();
  // "plan" is a command of its own; anything else is the table reader as
  // it always was, its options and help untouched.
  try {
    if (argc >= 2 && std::string(argv[1]) == "plan")
      return plates::command::run_plan_command(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "chart")
      return plates::command::run_chart_command(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "design")
      return plates::command::run_design_command(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "heads")
      return plates::command::run_heads_command(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "completion")
      return run_completion_command(argc, argv);
    return run_table_command(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: insufficient memory\n", PROGRAM);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, e.what());
  }
  return EXIT_FAILURE;
}
