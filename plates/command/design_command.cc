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
#include "plates/pdf/index_chart_pdf.h"
#include "plates/render/plate_design.h"
#include "plates/render/plate_design_report.h"
#include "plates/render/plate_rings.h"

using console::con_output_failed;
using console::con_printf;
using console::con_write;

namespace plates::command {

namespace {

constexpr int EXIT_BAD_INPUT = 2;
constexpr const char* PROGRAM = "vernier-plates";

int refuse(const std::string& message, bool help_hint) {
  std::fprintf(stderr, "%s design: %s\n%s", PROGRAM, input::printable_text(message).c_str(),
               help_hint ? "Run vernier-plates design --help for the options.\n" : "");
  return EXIT_BAD_INPUT;
}

struct DesignOption {
  const char* name;
  const char* help;
  const char* type;
  bool chart;  // read as the chart reads it
};

constexpr DesignOption DESIGN_OPTIONS[] = {
    {"diameter", "the plate's outside diameter in mm (required)", "FLOAT", false},
    {"bore", "the plate's centre hole in mm (default 10)", "FLOAT", false},
    {"drill", "the drill in mm (default 3)", "FLOAT", false},
    {"web", "the least metal between two holes and at the edges, mm (default 1)", "FLOAT", false},
    {"sides", "circles on one face of a plate, or on both: 1 or 2 (default 1)", "1|2", false},
    {"methods", "what the new circles serve by: simple (default), compound, differential", "LIST",
     false},
    {"head", "the dividing head or rotary table: bs, cincinnati, rotary90 or one of your heads",
     "NAME", true},
    {"heads", "read your heads from FILE (default ~/.config/vernier/heads.toml)", "FILE", true},
    {"ratio", "crank turns for one turn of the work; the head's unless given (default 1)", "R",
     true},
    {"have", "the plates you own already, 15,16,17/21,23,27, bs, cincinnati or none", "LIST", true},
    {"gears", "the change gears you own, teeth comma-separated, or none", "LIST", true},
    {"dial", "the crank's dial, which drills the plate: marks a turn, /lines (240/6), or none",
     "MARKS[/LINES]", true},
    {"divisions", "the N to serve: counts and ranges, 2-100,127,360 (default 2-100)", "LIST", true},
    {"angles", "the angles to serve too: 7.5,37d30m", "LIST", true},
    {"svg", "write the 1:1 drawing of the plate (every face) to FILE", "FILE", false},
    {"csv", "write the drilling list, one row a hole, to FILE", "FILE", false},
};

// Writes the files asked for, then prints the design or its JSON. Returns
// the status.
int report_design(const render::PlateDesign& d, const input::ChartInput& in,
                  const input::DesignPlate& plate, const input::SheetProgramSettings& settings,
                  bool json) {
  input::DrillingSetup setup = in.setup;
  setup.drill_mm = plate.drill_mm;
  std::vector<OutputText> outputs;
  if (!plate.svg_path.empty()) outputs.push_back({plate.svg_path, plate_design_svg(d)});
  if (!plate.csv_path.empty()) {
    outputs.push_back({plate.csv_path, render::rings_list_csv(d.rings, setup, d.drilled_on)});
  }
  if (!plate.gcode_path.empty()) {
    outputs.push_back(
        {plate.gcode_path, render::rings_program_gcode(d.rings, setup, settings.program)});
  }
  if (!plate.pdf_path.empty()) {
    outputs.push_back({plate.pdf_path, {}, [&](const render::PieceSink& sink) {
                         return pdf::write_index_chart_pdf(d.on, d.head, d.head_name,
                                                           settings.paper, sink);
                       }});
  }
  return write_outputs_and_text(outputs, std::string(PROGRAM) + " design", [&] {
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
  args->texts.assign(std::size(DESIGN_OPTIONS), "");
  args->options.clear();
  for (size_t i = 0; i < std::size(DESIGN_OPTIONS); ++i) {
    const DesignOption& o = DESIGN_OPTIONS[i];
    args->options.push_back(
        app->add_option(std::string("--") + o.name, args->texts[i], o.help)->type_name(o.type));
  }
  // The drilling program's settings as the table command and plan take
  // them; --pdf here is the plate's index chart.
  GivenOptions& sheet_program = args->sheet_program;
  add_sheet_program_options(app, &sheet_program);
  sheet_program.option("pdf")->description(
      "write the plate's index chart to FILE as a printable PDF");
  sheet_program.option("paper")->description("the chart PDF's paper: a4 or letter");
  sheet_program.option("gcode")->description(
      "write the drilling program (G-code) of every ring to FILE");
  // The chart is printed whole: a step sheet's range means nothing here.
  sheet_program.remove(app, "from");
  sheet_program.remove(app, "to");
  app->add_flag("--json", args->json, "print the design as one JSON object instead of the text");
  app->footer(
      "Exit status: 0 the design (lines no circle the plate holds can serve say so), 1 an\n"
      "output could not be written, 2 bad input.");
}

int run_design_command(int argc, char** argv) {
  CLI::App app{"", std::string(PROGRAM) + " design"};
  DesignArgs args;
  declare_design_command(&app, &args);
  const std::vector<std::string>& texts = args.texts;
  const std::vector<CLI::Option*>& options = args.options;
  const GivenOptions& sheet_program = args.sheet_program;
  const bool& json = args.json;
  if (const std::optional<int> status = parse_command_line(
          app, argc - 1, argv + 1, [](const std::string& why) { return refuse(why, true); })) {
    return *status;
  }
  input::OptionTexts chart_texts, plate_texts;
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i]->count() == 0) continue;
    (DESIGN_OPTIONS[i].chart ? chart_texts : plate_texts)[DESIGN_OPTIONS[i].name] = texts[i];
  }
  const input::OptionTexts sheet_program_texts = sheet_program.texts();
  for (const char* output : {"gcode", "pdf"}) {
    if (const std::string* path = input::option_text(sheet_program_texts, output)) {
      plate_texts[output] = *path;
    }
  }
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
    const fault::Fault& first = plate_read ? chart_read.fault() : plate_read.fault();
    return refuse(first.message, first.hint == fault::Hint::HELP);
  }
  if (const fault::Status methods = check_design_methods(plate, in.request.head); !methods) {
    return refuse(methods.fault().message, false);
  }

  const render::PlateDesign design = render::design_plate(
      in.request, in.choice.name,
      {plate.outside_mm, plate.bore_mm, plate.drill_mm, plate.web_mm, plate.sides},
      {plate.compound, plate.differential});
  return report_design(design, in, plate, *settings, json);
}

}  // namespace plates::command
