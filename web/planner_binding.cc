// The web page's way into the workshop planner: two functions exported from
// the WebAssembly module to the page's worker.
//
// web_plan takes the fields of the page as the user typed them, one JSON
// object of texts named as the options of vernier-plates plan ("n",
// "ratio", ..., "angle"; "" for a field left empty, as an option not
// given; "inch" true or false), hands them to the command's own reader
// (plates/input/plan_input.h), and plans, with every method of the head when a
// head's field is given. web_text then gives the texts of that plan: the
// JSON that --json prints, the console text, and the files that --table,
// --csv and --svg write, byte for byte. Bad input is every fault the reader
// finds, each with its field and the message the command prints for it, so
// the page can mark every bad field at once. The fields come as JSON so
// that a NUL or any other byte in them reaches the reader as typed.
//
// web_step then gives any step of that plan, as the command's step list and
// the step sheet give it (plates/render/plan_steps.h), for the page's view at the
// machine: one step asked for at a time, so that a plan of millions of
// divisions is stepped through without ever holding its steps.
//
// web_page_fields names the fields of the plan, the chart and the design,
// with their labels, as the tables of the commands' options give them
// (plates/input/plan_options.h, tool_options.h), so that the worker, the
// page and the site's build (web/page_labels.js) make their fields, query
// strings and labels from it and keep no list of their own.
//
// web_chart and web_design do the same for vernier-plates chart and design:
// their fields named as the commands' options, read by the commands' own
// readers (plates/input/chart_input.h, design_input.h), and the texts into
// the same slots: the JSON that --json prints, the console text, the CSV
// that --csv writes, and for the design the drawing --svg writes.
//
// The texts come from the planner's own functions (plates/render/plan_text.h, plan_json.h,
// plates/render/plan_table.h, the drilling list and the drawing); what is here is
// only the gathering of the fields and the putting together that the
// command does in plates/command/plan_command.cc, and the console text said
// with the page's fields for the command's options (page_words.h).
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plates/input/chart_input.h"
#include "plates/input/design_input.h"
#include "plates/input/drilling_setup.h"
#include "plates/input/head_options.h"
#include "plates/input/option_texts.h"
#include "plates/input/plan_input.h"
#include "plates/input/plan_options.h"
#include "plates/input/tool_options.h"
#include "plates/render/drilling_list.h"
#include "plates/render/gear_train_svg.h"
#include "plates/render/index_chart_text.h"
#include "plates/render/plan_json.h"
#include "plates/render/plan_outputs.h"
#include "plates/render/plan_steps.h"
#include "plates/render/plan_table.h"
#include "plates/render/plate_design.h"
#include "plates/render/plate_design_report.h"
#include "plates/render/plate_drawing.h"
#include "plates/render/plate_rings.h"
#include "table/table_format.h"
#include "web/page_words.h"
#include "workshop/index_circles.h"
#include "workshop/plan_search.h"
#include "workshop/work_tolerance.h"

using plates::fault::Fault;
using plates::input::HeadChoice;
using plates::input::option_text;
using plates::input::OptionKind;
using plates::input::OptionRow;
using plates::input::OptionTexts;
using plates::input::PlanInput;
using plates::input::PlanOutputs;
using plates::render::byte_size_text;
using plates::render::differential_train_picture;
using plates::render::DivisionStep;
using plates::render::FULL_TURN_TEXT;
using plates::render::HoleNames;
using plates::render::MadePlan;
using plates::render::OutputBytes;
using plates::render::plan_table_bytes_at_most;
using plates::render::plan_table_is_planned;
using plates::render::PlanContext;
using plates::render::PlanOutput;
using plates::render::PlanOutputKind;
using plates::render::StepMark;
using plates::render::StepPlan;
using plates::render::StepPlate;
using table::TABLE_FILE_NAME;
using workshop::CrankSteps;
using workshop::Method;
using workshop::MethodOption;
using workshop::PlanOption;

namespace {

// The texts web_text gives; plan_worker.js numbers them the same way.
// WEB_TRAIN: the drawing of a differential plan's train.
enum WebText {
  WEB_JSON,
  WEB_CONSOLE,
  WEB_TABLE,
  WEB_CSV,
  WEB_SVG,
  WEB_ERRORS,
  WEB_TRAIN,
  WEB_STEPS,  // what the steps share: method, title, N, the plates drawn
  WEB_STEP,   // the step web_step() asked for last
  WEB_TEXTS
};
constexpr int PLAN_OK = 0;
constexpr int PLAN_BAD_INPUT = 2;
// The largest table the page makes: it holds the table as bytes in the
// module's memory and once more in the worker's, and a table of 10^7 rows,
// 440 MB, is the largest measured to show smoothly. A larger one is left to
// the command, which the page names.
constexpr uint64_t WEB_TABLE_BYTES_MAX = 512000000;

// The options of plan the page has fields for (plan_options.h), in the
// page's order: that of its form and its query string.
std::vector<const OptionRow*> page_options() {
  return plates::input::page_rows(plates::input::plan_options());
}

// The texts of the last plan: the module serves one worker, which asks for
// one plan at a time.
std::string texts[WEB_TEXTS];
// The last plan, whose steps web_step gives.
std::unique_ptr<MadePlan> made_plan;

const char* hole_names(HoleNames names) {
  switch (names) {
    case HoleNames::LETTERS:
      return "letters";
    case HoleNames::NUMBERS:
      return "numbers";
    case HoleNames::COUNTED:
      break;
  }
  return "counted";
}

std::string steps_json(const StepPlan& p) {
  nlohmann::ordered_json j;
  j["method"] = p.method;
  j["title"] = p.title;
  j["divisions"] = p.divisions;
  j["show_turns"] = p.show_turns;
  j["laps"] = p.laps;
  // With a count, the steps end at K, and the last says so.
  const uint64_t last = p.count != 0 ? p.count : p.divisions;
  j["last"] = last;
  j["full_turn"] = last == p.divisions ? std::string(FULL_TURN_TEXT)
                                       : "= the first " + std::to_string(last) + " of " +
                                             std::to_string(p.divisions) + " steps";
  j["numbering"] = p.numbering;
  nlohmann::ordered_json plates = nlohmann::ordered_json::array();
  for (const StepPlate& plate : p.plates) {
    plates.push_back({{"name", plate.name},
                      {"holes", plate.holes},
                      {"names", hole_names(plate.names)},
                      {"drilled", plate.drilled}});
  }
  j["plates"] = plates;
  return j.dump();
}

std::string step_json(const DivisionStep& s) {
  nlohmann::ordered_json marks = nlohmann::ordered_json::array();
  for (const StepMark& m : s.marks) {
    marks.push_back({{"plate", m.plate}, {"hole", m.hole}, {"label", m.label}});
  }
  nlohmann::ordered_json j;
  j["division"] = s.division;
  j["position"] = s.position;
  j["angle"] = s.angle;
  j["turns"] = s.turns;
  j["holes"] = s.holes;
  j["lead"] = s.lead;
  j["figure"] = s.figure;
  j["figure_note"] = s.figure_note;
  j["then"] = s.then;
  j["instruction"] = s.instruction;
  j["marks"] = marks;
  return j.dump();
}

// The page's fields of the rows as the options given: a field left empty
// is an option not given, a flag's field is true or false. Anything else
// in the object is not a field.
OptionTexts page_option_texts(const nlohmann::json& fields,
                              const std::vector<const OptionRow*>& rows) {
  OptionTexts given;
  if (!fields.is_object()) return given;
  for (const OptionRow* row : rows) {
    const std::string name(row->field);
    const auto found = fields.find(name);
    if (found == fields.end()) continue;
    if (row->kind == OptionKind::FLAG) {
      if (found->is_boolean() && found->get<bool>()) given[name] = "";
    } else if (found->is_string() && !found->get<std::string>().empty()) {
      given[name] = found->get<std::string>();
    }
  }
  return given;
}

// The design's fields that its plate's reader takes (read_as_chart false),
// or those read as the chart reads them.
std::vector<const OptionRow*> design_page_options(bool read_as_chart) {
  std::vector<const OptionRow*> rows;
  for (const OptionRow* row : plates::input::page_rows(plates::input::design_options())) {
    if (row->read_as_chart == read_as_chart) rows.push_back(row);
  }
  return rows;
}

// The page's fields of one view, in its order, as a JSON list of {field,
// flag, label}.
nlohmann::json page_fields_json(const std::vector<const OptionRow*>& rows) {
  nlohmann::json list = nlohmann::json::array();
  for (const OptionRow* row : rows) {
    list.push_back({{"field", std::string(row->field)},
                    {"flag", row->kind == OptionKind::FLAG},
                    {"label", std::string(row->label)}});
  }
  return list;
}

// A field as a shell word: as typed where that is safe, else in single
// quotes.
std::string shell_word(const std::string& text) {
  if (!text.empty() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                              "0123456789.,+-_") == std::string::npos) {
    return text;
  }
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command that writes the table of the plan the fields ask for: the
// fields as typed.
std::string table_command(const OptionTexts& given) {
  std::string command = "vernier-plates plan";
  for (const OptionRow* row : page_options()) {
    const std::string* text = option_text(given, row->field);
    if (text == nullptr) continue;
    if (row->kind == OptionKind::ARGUMENT) {
      command += " " + shell_word(*text);
    } else if (row->kind == OptionKind::FLAG) {
      command += " --" + std::string(row->field);
    } else {
      command += " --" + std::string(row->field) + " " + shell_word(*text);
    }
  }
  return command + " --table " + TABLE_FILE_NAME;
}

// The table of a pair of plates, into web_text(WEB_TABLE). Returns whether
// it is shown: one too large for the page is left to the command, which the
// plan's text then names.
bool offer_table(const OutputBytes& table, const OptionTexts& given, MadePlan* made) {
  const CrankSteps& steps = made->plan.steps;
  const PlanOption& chosen = made->plan.chosen;
  const uint64_t bytes = plan_table_bytes_at_most(
      steps, std::max(chosen.plates.letter_holes, chosen.plates.number_holes),
      plan_table_is_planned(steps, chosen));
  if (chosen.count != 0) {
    // As the command: the first K steps have no table of every division.
    made->context.table_skipped =
        "No table here: a division table has a row for every division of a "
        "turn, and this plan serves the first " +
        std::to_string(chosen.count) + " steps only.";
    return false;
  }
  if (bytes > WEB_TABLE_BYTES_MAX) {
    made->context.table_skipped = "No table here: the table would take up to " +
                                  byte_size_text(bytes) +
                                  ", too large for this page. To write it: " + table_command(given);
    return false;
  }
  // Made once at its full size: a table of hundreds of megabytes grown by
  // doubling would need half as much again.
  texts[WEB_TABLE].reserve(bytes);
  return table
      .writer([](std::string_view piece) {
        texts[WEB_TABLE].append(piece);
        return true;
      })
      .ok();
}

// The plan the fields ask for, as vernier-plates plan gives it (with every
// method of the head where a head's field is given), and every output it
// has to offer for download: the table, drilling list and drawing of one
// plate or two.
void plan_page(const PlanInput& input, const OptionTexts& given) {
  made_plan = std::make_unique<MadePlan>();
  MadePlan& made = *made_plan;
  make_plan({&input, std::nullopt, {}}, &made);
  make_plan_outputs(input, {{PlanOutputKind::TABLE, PlanOutputKind::CSV, PlanOutputKind::SVG}},
                    &made);
  bool table_shown = false;
  for (const PlanOutput& out : made.outputs) {
    if (!out.bytes) continue;  // the plan has none
    if (out.kind == PlanOutputKind::TABLE) table_shown = offer_table(*out.bytes, given, &made);
    if (out.kind == PlanOutputKind::CSV) texts[WEB_CSV] = out.bytes->text;
    if (out.kind == PlanOutputKind::SVG) texts[WEB_SVG] = out.bytes->text;
  }
  const std::optional<MethodOption>& chosen = made.chosen;
  if (chosen && chosen->method == Method::DIFFERENTIAL) {
    texts[WEB_TRAIN] = gear_train_svg(differential_train_picture(chosen->differential));
  }
  // The steps of every method, for the view at the machine.
  if (made.steps) texts[WEB_STEPS] = steps_json(*made.steps);
  // The console text without the command's "Wrote VERNIER.OUT": the page
  // writes nothing, it offers the table for download. Its options are the
  // page's fields. The JSON names the table under its default name, as the
  // command writes it.
  texts[WEB_CONSOLE] = web::page_words(made_plan_console_text(made));
  if (table_shown) made.context.table = TABLE_FILE_NAME;
  texts[WEB_JSON] = made_plan_json_text(made);
}

// Every fault, as web_plan gives them, into web_text(WEB_ERRORS).
int refuse(const std::vector<Fault>& faults) {
  nlohmann::json list = nlohmann::json::array();
  for (const Fault& f : faults) list.push_back({{"field", f.field}, {"message", f.message}});
  texts[WEB_ERRORS] = list.dump();
  return PLAN_BAD_INPUT;
}

void clear_texts() {
  for (std::string& text : texts) text.clear();
  made_plan.reset();
}

}  // namespace

// The index chart of the fields (head, ratio, have, gears, divisions,
// angles), as vernier-plates chart gives it: its text, --json and --csv.
extern "C" int web_chart(const char* fields_json) {
  clear_texts();
  const nlohmann::json fields = nlohmann::json::parse(fields_json, nullptr, false);
  plates::input::ChartInput in;
  const plates::fault::Status read = read_chart_input(
      page_option_texts(fields, plates::input::page_rows(plates::input::chart_options())), &in);
  if (!read) return refuse(read.faults());
  const std::vector<workshop::ChartEntry> chart = make_index_chart(in.request);
  const HeadChoice& choice = in.choice;
  texts[WEB_CONSOLE] = plates::render::index_chart_text(chart, choice.head, choice.name);
  texts[WEB_CSV] = plates::render::index_chart_csv(chart, choice.head.ratio);
  texts[WEB_JSON] = plates::render::index_chart_json(chart, {.request = in.request.base,
                                                             .setup = in.setup,
                                                             .head = choice.head,
                                                             .head_name = choice.name,
                                                             .forced = choice.forced,
                                                             .drilled = in.request.drilled,
                                                             .methods = true});
  return PLAN_OK;
}

// The plate designed for the fields (the chart's, and diameter, bore,
// drill, web, sides, methods), as vernier-plates design gives it: its text, --json,
// the drilling list of --csv and the drawing of --svg.
extern "C" int web_design(const char* fields_json) {
  clear_texts();
  const nlohmann::json fields = nlohmann::json::parse(fields_json, nullptr, false);
  plates::input::DesignPlate plate;
  plates::input::ChartInput in;
  // In the command's order: the plate's faults, then the chart's, then the
  // methods against the head; each on the field of its option.
  std::vector<Fault> faults =
      read_design_plate(page_option_texts(fields, design_page_options(false)), &plate).faults();
  const plates::fault::Status chart =
      read_chart_input(page_option_texts(fields, design_page_options(true)), &in);
  if (!chart) faults.insert(faults.end(), chart.faults().begin(), chart.faults().end());
  if (faults.empty()) faults = check_design_methods(plate, in.request.head).faults();
  if (!faults.empty()) return refuse(faults);
  const plates::render::PlateDesign d = plates::render::design_plate(
      in.request, in.choice.name,
      {plate.outside_mm, plate.bore_mm, plate.drill_mm, plate.web_mm, plate.sides},
      {plate.compound, plate.differential});
  plates::input::DrillingSetup setup = in.setup;
  setup.drill_mm = plate.drill_mm;
  texts[WEB_CONSOLE] = plate_design_text(d);
  texts[WEB_SVG] = plate_design_svg(d);
  texts[WEB_CSV] = plates::render::rings_list_csv(d.rings, setup, d.drilled_on);
  texts[WEB_JSON] = plate_design_json(d, {.request = in.request.base,
                                          .setup = in.setup,
                                          .head = d.head,
                                          .head_name = d.head_name,
                                          .forced = in.choice.forced,
                                          .drilled = false,
                                          .methods = true});
  return PLAN_OK;
}

// Reads the fields (a JSON object of texts, see above) as the command
// reads its options, and plans; PLAN_OK, or PLAN_BAD_INPUT with the faults
// as a JSON list of {field, message} in web_text(WEB_ERRORS).
extern "C" int web_plan(const char* fields_json) {
  clear_texts();
  const OptionTexts given =
      page_option_texts(nlohmann::json::parse(fields_json, nullptr, false), page_options());
  PlanInput input;
  const plates::fault::Status read = read_plan_input(given, PlanOutputs::NONE, &input);
  if (!read) return refuse(read.faults());
  plan_page(input, given);
  return PLAN_OK;
}
// The page's fields of each view, {plan, chart, design}, each in its
// order as a JSON list of {field, flag, label}: a flag's field is a
// checkbox, any other's a text. The worker and the page build their
// fields and query strings from it, and the site's build the labels.
extern "C" const char* web_page_fields() {
  static const std::string FIELDS = [] {
    nlohmann::json views;
    views["plan"] = page_fields_json(page_options());
    views["chart"] = page_fields_json(plates::input::page_rows(plates::input::chart_options()));
    views["design"] = page_fields_json(plates::input::page_rows(plates::input::design_options()));
    return views.dump();
  }();
  return FIELDS.c_str();
}

// The step of division d (0 to N) of the last plan into web_text(WEB_STEP);
// false when the plan has no steps or no such division. d comes as a double,
// which holds every division up to 2^53.
extern "C" int web_step(double division) {
  texts[WEB_STEP].clear();
  if (!made_plan || !made_plan->steps) return 0;
  const StepPlan& step_plan = *made_plan->steps;
  const uint64_t last = step_plan.count != 0 ? step_plan.count : step_plan.divisions;
  if (!(division >= 0) || division > static_cast<double>(last)) return 0;
  const auto d = static_cast<uint64_t>(division);
  if (static_cast<double>(d) != division) return 0;
  texts[WEB_STEP] = step_json(step_plan.step(d));
  return 1;
}

// A text of the last plan ("" when it has none, such as the table of a
// standard circle), and its length in bytes.
extern "C" const char* web_text(int which) {
  return which >= 0 && which < WEB_TEXTS ? texts[which].c_str() : "";
}
extern "C" uint32_t web_text_size(int which) {
  return which >= 0 && which < WEB_TEXTS ? static_cast<uint32_t>(texts[which].size()) : 0;
}
