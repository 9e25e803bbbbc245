// vernier-plates chart: see chart_command.h.
#include "plates/command/chart_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console_io.h"
#include "plates/command/command_line.h"
#include "plates/command/write_outputs.h"
#include "plates/input/chart_input.h"
#include "plates/input/outside_text.h"
#include "plates/input/tool_options.h"
#include "plates/pdf/index_chart_pdf.h"
#include "plates/render/index_chart_text.h"

using console::con_output_failed;
using console::con_printf;
using console::con_write;
using workshop::ChartEntry;

namespace plates::command {

namespace {

constexpr int EXIT_BAD_INPUT = 2;
constexpr const char* PROGRAM = "vernier-plates";

// Tells the fault on standard error and gives back the status, so a caller can refuse and return
// in one statement. The message can quote what the user typed, so it goes through printable_text()
// first.
int refuse(const std::string& message, bool help_hint) {
  std::fprintf(stderr, "%s chart: %s\n%s", PROGRAM, input::printable_text(message).c_str(),
               help_hint ? "Run vernier-plates chart --help for the options.\n" : "");
  return EXIT_BAD_INPUT;
}

}  // namespace

void declare_chart_command(CLI::App* app, ChartArgs* args) {
  app->description(
      "The index chart of a dividing head: for each N (and each angle), the first method that\n"
      "serves and its setting, as plan ranks them: the crank's turns and holes on a circle and\n"
      "the sector arms; for differential indexing the gears, idlers and the plate's way; for\n"
      "compound indexing the plate's move. No drilled plates unless --diameter is given.");
  add_options(app, input::chart_options(), args);
  app->footer(
      "Exit status: 0 the chart (lines no method serves say so), 1 an output could not be\n"
      "written, 2 bad input.");
}

int run_chart_command(int argc, char** argv) {
  CLI::App app{"", std::string(PROGRAM) + " chart"};
  // The options are bound to strings inside args, which parsing fills in, so args has to outlive
  // the parse.
  ChartArgs args;
  declare_chart_command(&app, &args);
  // Parsing skips the first argument as the program's name, so the shift by one puts "chart"
  // there: of "vernier-plates chart --json", only --json is read. A status here means the run is
  // over, be it 0 after --help or 2 after a bad argument.
  if (const std::optional<int> status = parse_command_line(
          app, argc - 1, argv + 1, [](const std::string& why) { return refuse(why, true); })) {
    return *status;
  }
  input::ChartInput chart_input;
  // texts() holds only the options that were given, so an absent one is a missing entry, not its
  // default text.
  const fault::Status read = read_chart_input(args.texts(), &chart_input);
  if (!read) return refuse(read.fault().message, read.fault().hint == fault::Hint::HELP);

  // Planned once, before the outputs are listed, so the CSV, the PDF and the printed chart all
  // show the same entries.
  const std::vector<ChartEntry> chart = make_index_chart(chart_input.request);
  const input::HeadChoice& choice = chart_input.choice;
  std::vector<OutputText> outputs;
  if (!chart_input.csv_path.empty()) {
    outputs.push_back({chart_input.csv_path, render::index_chart_csv(chart, choice.head.ratio)});
  }
  if (!chart_input.pdf_path.empty()) {
    // The PDF has no ready text: its writer sends pieces to the sink when called. It captures by
    // reference, so chart, choice and chart_input must live until the outputs are written, as they
    // do in this function.
    outputs.push_back({chart_input.pdf_path, {}, [&](const render::PieceSink& sink) {
                         return pdf::write_index_chart_pdf(chart, choice.head, choice.name,
                                                           chart_input.paper, sink);
                       }});
  }
  return write_outputs_and_text(outputs, std::string(PROGRAM) + " chart", [&] {
    // With --json the output stays one JSON object, so the "Wrote" lines belong to the text form
    // alone.
    if (chart_input.json) {
      const render::PlanContext context{.request = chart_input.request.base,
                                        .setup = chart_input.setup,
                                        .head = choice.head,
                                        .head_name = choice.name,
                                        .forced = choice.forced,
                                        .drilled = chart_input.request.drilled,
                                        .methods = true};
      con_write(render::index_chart_json(chart, context).c_str());
    } else {
      con_write(render::index_chart_text(chart, choice.head, choice.name).c_str());
      // Named in the order they were added, the CSV before the PDF; with neither asked for,
      // nothing follows the chart.
      for (const OutputText& out : outputs) {
        con_printf("Wrote %s\n", input::printable_text(out.path).c_str());
      }
    }
  });
}

}  // namespace plates::command
