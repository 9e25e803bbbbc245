// vernier-plates design: see design_command.h.
#include "plates/command/design_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console_io.h"
#include "plates/command/command_line.h"
#include "plates/command/write_outputs.h"
#include "plates/fault/fault.h"
#include "plates/input/chart_input.h"
#include "plates/input/design_input.h"
#include "plates/input/outside_text.h"
#include "plates/input/sheet_program_options.h"
#include "plates/input/tool_options.h"
#include "plates/pdf/index_chart_pdf.h"
#include "plates/render/plate_design.h"
#include "plates/render/plate_design_report.h"
#include "plates/render/plate_rings.h"

using console::con_output_failed;
using console::con_printf;
using console::con_write;

namespace plates::command {

namespace {

// Runs the design command in stages: options are declared and parsed, their texts sorted into
// chart, plate and drilling program, read into settings, checked against the head, and only then
// designed. A fault found in any of these readings goes through refuse and ends the run with
// status 2 before design_plate is called. The finished design goes to report_design, which gathers
// the files asked for and hands them, with a callback that prints the console text, to
// write_outputs_and_text, whose result is the exit status.
constexpr int EXIT_BAD_INPUT = 2;
constexpr const char* PROGRAM = "vernier-plates";

// The message may quote what the user typed, so it goes through printable_text before it reaches
// the terminal. Returning the status lets a caller refuse and leave in one statement.
int refuse(const std::string& message, bool help_hint) {
  std::fprintf(stderr, "%s design: %s\n%s", PROGRAM, input::printable_text(message).c_str(),
               help_hint ? "Run vernier-plates design --help for the options.\n" : "");
  return EXIT_BAD_INPUT;
}

// Writes the files asked for, then prints the design or its JSON. Returns
// the status.
int report_design(const render::PlateDesign& d, const input::ChartInput& in,
                  const input::DesignPlate& plate, const input::SheetProgramSettings& settings,
                  bool json) {
  // A copy, because in is const: the drilling list and the G-code both take the plate's own drill
  // diameter from it.
  input::DrillingSetup setup = in.setup;
  setup.drill_mm = plate.drill_mm;
  std::vector<OutputText> outputs;
  // An empty path means the output was not asked for. The order of these blocks is also the order
  // of the Wrote lines.
  if (!plate.svg_path.empty()) outputs.push_back({plate.svg_path, plate_design_svg(d)});
  if (!plate.csv_path.empty()) {
    outputs.push_back({plate.csv_path, render::rings_list_csv(d.rings, setup, d.drilled_on)});
  }
  if (!plate.gcode_path.empty()) {
    outputs.push_back(
        {plate.gcode_path, render::rings_program_gcode(d.rings, setup, settings.program)});
  }
  if (!plate.pdf_path.empty()) {
    // The text stays empty and a writer takes its place, passing the PDF to the sink in pieces. It
    // captures by reference, which holds because outputs dies before the caller's design and
    // settings do.
    outputs.push_back({plate.pdf_path, {}, [&](const render::PieceSink& sink) {
                         return pdf::write_index_chart_pdf(d.on, d.head, d.head_name,
                                                           settings.paper, sink);
                       }});
  }
  return write_outputs_and_text(outputs, std::string(PROGRAM) + " design", [&] {
    // With --json the object is printed alone, without the Wrote lines, so that standard output
    // stays one parsable document.
    if (json) {
      con_write(plate_design_json(d, {.request = in.request.base,
                                      .setup = in.setup,
                                      .head = d.head,
                                      .head_name = d.head_name,
                                      .forced = in.choice.forced,
                                      .drilled = false,
                                      .methods = true})
                    .c_str());
    } else {
      con_write(plate_design_text(d).c_str());
      for (const OutputText& out : outputs) {
        con_printf("Wrote %s\n", input::printable_text(out.path).c_str());
      }
    }
  });
}

}  // namespace

void declare_design_command(CLI::App* app, DesignArgs* args) {
  app->description(
      "Designs the index plate you lack: the fewest new hole circles (then the fewest holes)\n"
      "that give every N asked for a method on the circles you own and the new ones, proved\n"
      "the fewest where the search finishes, laid out on concentric rings of the plate (both\n"
      "faces with --sides 2, more plates where one is not enough), every N planned again on\n"
      "the plate, and the plate's index chart.");
  add_options(app, input::design_options(), &args->own);
  // The drilling program's settings as the table command and plan take
  // them; --pdf here is the plate's index chart.
  GivenOptions& sheet_program = args->sheet_program;
  // These options must be added before the lines below, which look them up by name to reword or
  // remove them.
  add_sheet_program_options(app, &sheet_program);
  sheet_program.option("pdf")->description(
      "write the plate's index chart to FILE as a printable PDF");
  sheet_program.option("paper")->description("the chart PDF's paper: a4 or letter");
  sheet_program.option("gcode")->description(
      "write the drilling program (G-code) of every ring to FILE");
  // The chart is printed whole: a step sheet's range means nothing here.
  sheet_program.remove(app, "from");
  sheet_program.remove(app, "to");
  // A list of one row, so that --json is declared like the other options and is later found in
  // args->own.
  add_options(app, {&input::design_json_option(), 1}, &args->own);
  app->footer(
      "Exit status: 0 the design (lines no circle the plate holds can serve say so), 1 an\n"
      "output could not be written, 2 bad input.");
}

int run_design_command(int argc, char** argv) {
  CLI::App app{"", std::string(PROGRAM) + " design"};
  DesignArgs args;
  declare_design_command(&app, &args);
  const GivenOptions& sheet_program = args.sheet_program;
  // Skipping argv[0] leaves "design" in the place where the parser expects a program name. A
  // status here means the run ends now; an empty optional means carry on.
  if (const std::optional<int> status = parse_command_line(
          app, argc - 1, argv + 1, [](const std::string& why) { return refuse(why, true); })) {
    return *status;
  }
  input::OptionTexts chart_texts, plate_texts;
  for (const input::OptionRow& row : input::design_options()) {
    // Only options that were given get an entry, so an absent option stays distinct from one given
    // as empty text. The conditional yields the chosen map itself, and the assignment writes into
    // it.
    if (const std::optional<std::string> text = args.own.given_text(row.field)) {
      (row.read_as_chart ? chart_texts : plate_texts)[std::string(row.field)] = *text;
    }
  }
  const input::OptionTexts sheet_program_texts = sheet_program.texts();
  // Both paths are declared with the drilling program's options but name files of the plate, so
  // they are copied to where read_design_plate takes its texts.
  for (const char* output : {"gcode", "pdf"}) {
    if (const std::string* path = input::option_text(sheet_program_texts, output)) {
      plate_texts[output] = *path;
    }
  }
  // Read ahead of the plate and the chart, so a fault in these settings is the one reported when
  // several are wrong.
  const fault::Result<input::SheetProgramSettings> settings =
      input::read_sheet_program_options(sheet_program_texts, units::LengthUnit::MM);
  if (!settings) return refuse(settings.fault().message, false);
  input::ChartInput in;
  input::DesignPlate plate;
  // In this order: the plate's faults, then the chart's, then the methods
  // against the head.
  const fault::Status plate_read = read_design_plate(plate_texts, &plate);
  const fault::Status chart_read = read_chart_input(chart_texts, &in);
  if (!plate_read || !chart_read) {
    // At least one reading failed here: if the plate's is good, the chart's is the bad one, so
    // fault() is only asked of a failed status. When both failed, the plate's is told.
    const fault::Fault& first = plate_read ? chart_read.fault() : plate_read.fault();
    return refuse(first.message, first.hint == fault::Hint::HELP);
  }
  // Needs the head that read_chart_input filled in, so it cannot move above that check.
  if (const fault::Status methods = check_design_methods(plate, in.request.head); !methods) {
    return refuse(methods.fault().message, false);
  }

  // Both braced lists are filled by position, so their order must follow the members of the types
  // they build.
  const render::PlateDesign design = render::design_plate(
      in.request, in.choice.name,
      {plate.outside_mm, plate.bore_mm, plate.drill_mm, plate.web_mm, plate.sides},
      {plate.compound, plate.differential});
  return report_design(design, in, plate, *settings, args.own.given("json"));
}

}  // namespace plates::command
