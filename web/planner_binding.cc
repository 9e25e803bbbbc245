// The web page's way into the workshop planner: two functions exported from
// the WebAssembly module to the page's worker.
//
// web_plan takes the fields of the page as the user typed them, the same
// values as the options of vernier-plates plan ("" for a field left empty,
// as an option not given), checks them as the command does, with the
// command's own messages, and plans. web_text then gives the texts of that
// plan: the JSON that --json prints, the console text, and the files that
// --table, --csv and --svg write, byte for byte. A bad field is reported
// with the message the command gives when that field alone is wrong, so
// the page can mark every bad field at once.
//
// web_step then gives any step of that plan, as the command's step list and
// the step sheet give it (plates/plan_steps.h), for the page's view at the
// machine: one step asked for at a time, so that a plan of millions of
// divisions is stepped through without ever holding its steps.
//
// The texts come from the planner's own functions (plates/plan_report.h,
// plates/plan_table.h, the drilling list and the drawing); what is here is
// only the reading of the fields and the putting together that the command
// does in plates/plan_command.cc.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plates/drilling_list.h"
#include "plates/drilling_setup.h"
#include "plates/gear_train_svg.h"
#include "plates/head_options.h"
#include "plates/method_report.h"
#include "plates/plan_report.h"
#include "plates/plan_steps.h"
#include "plates/plan_table.h"
#include "plates/plate_drawing.h"
#include "table/table_format.h"
#include "workshop/index_circles.h"
#include "workshop/plan_search.h"
#include "workshop/work_tolerance.h"

namespace {

// The texts web_text gives; plan_worker.js numbers them the same way.
// WEB_TRAIN: the drawing of a differential plan's train (web_plan_methods).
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
// The command's default web: 1 mm in either unit.
constexpr double DEFAULT_WEB_MM = 1.0;
// The largest table the page makes: it holds the table as bytes in the
// module's memory and once more in the worker's, and a table of 10^7 rows,
// 440 MB, is the largest measured to show smoothly. A larger one is left to
// the command, which the page names.
constexpr uint64_t WEB_TABLE_BYTES_MAX = 512000000;

// The texts of the last plan: the module serves one worker, which asks for
// one plan at a time.
std::string texts[WEB_TEXTS];
// The steps of the last plan, and the drilling its drawing shows.
TableAnalysis step_drilling;
std::optional<StepPlan> step_plan;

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
  j["full_turn"] = FULL_TURN_TEXT;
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

struct FieldError {
  const char* field;
  std::string message;
};

// One option parsed by CLI11 as the command's own parser does it, so that a
// length is a number exactly when the command takes it for one, and the
// complaint is the same. flag is the option's long name, or null for the
// positional N; an empty text is the option not given.
template <typename T>
std::optional<std::string> parse_option(const char* names, const char* flag,
                                        const std::string& text, bool required, T* value) {
  CLI::App app;
  CLI::Option* option = app.add_option(names, *value);
  if (required) option->required();
  std::vector<std::string> args;  // last first, as CLI11 takes them
  if (!text.empty()) args.push_back(text);
  if (!text.empty() && flag) args.push_back(flag);
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

// A length field as the command reads it: CLI11 gathers it (a required
// one left empty is its message), then a decimal number only, never
// hexadecimal. *value is left as it is when the field is empty.
std::optional<std::string> read_length_field(const char* names, const char* flag,
                                             const std::string& text, bool required,
                                             double* value) {
  std::string given;
  if (auto e = parse_option(names, flag, text, required, &given)) return e;
  if (given.empty()) return std::nullopt;
  const std::optional<double> length = parse_length(given);
  if (!length) return "Could not convert: " + std::string(flag) + " = " + given;
  *value = *length;
  return std::nullopt;
}

struct Fields {
  std::string divisions, ratio, diameter, drill, web, tolerance, have;
  bool inch;
};

// A web given is in the unit of the lengths; the default is in mm.
double web_in_mm(const Fields& f, double web) {
  return f.inch && !f.web.empty() ? web * static_cast<double>(MM_PER_INCH) : web;
}

// Adds a field's fault to the list.
using FieldFaults = std::vector<FieldError>;
void bad(FieldFaults* errors, const char* field, std::string message) {
  errors->push_back({field, std::move(message)});
}

// N and the ratio, as the command reads them.
void read_counts(const Fields& f, FieldFaults* errors, std::optional<uint64_t>* divisions,
                 std::optional<uint64_t>* ratio) {
  std::string divisions_text;
  if (auto e = parse_option("N", nullptr, f.divisions, true, &divisions_text)) {
    bad(errors, "n", *e);
  } else if (!(*divisions = parse_whole_number(divisions_text, 2, DIVISIONS_MAX))) {
    bad(errors, "n",
        "N " + divisions_text + ": the divisions must be a whole number from 2 to " +
            std::to_string(DIVISIONS_MAX));
  }
  std::string ratio_text = "1";
  if (auto e = parse_option("--ratio", "--ratio", f.ratio, false, &ratio_text)) {
    bad(errors, "ratio", *e);
  } else if (!(*ratio = parse_whole_number(ratio_text, 1, RATIO_MAX))) {
    bad(errors, "ratio",
        "--ratio " + ratio_text + ": the ratio must be a whole number from 1 to " +
            std::to_string(RATIO_MAX));
  }
}

// The diameter and the drill, each checked on its own where it can be.
// Returns whether both were read; a drill given in *given_drill.
bool read_diameter_drill(const Fields& f, FieldFaults* errors, DrillingSetup* setup,
                         std::optional<double>* given_drill) {
  double diameter = 0, drill = 0;
  bool diameter_read = false;
  if (auto e = read_length_field("-d,--diameter", "--diameter", f.diameter, true, &diameter)) {
    bad(errors, "diameter", *e);
  } else if (auto complaint = make_drilling_setup(diameter, std::nullopt, f.inch, setup)) {
    bad(errors, "diameter", *complaint);
  } else {
    diameter_read = true;
  }
  bool drill_read = true;
  if (auto e = read_length_field("--drill", "--drill", f.drill, false, &drill)) {
    bad(errors, "drill", *e);
    drill_read = false;
  } else if (!f.drill.empty()) {
    // The drill's own limits do not depend on the diameter: with one that
    // passes, its fault shows even beside a bad diameter.
    *given_drill = drill;
    const double any_diameter = f.inch ? 4.0 : 100.0;
    DrillingSetup with_drill;
    if (auto complaint = make_drilling_setup(diameter_read ? diameter : any_diameter, *given_drill,
                                             f.inch, &with_drill)) {
      bad(errors, "drill", *complaint);
      drill_read = false;
    } else if (diameter_read) {
      *setup = with_drill;
    }
  }
  return diameter_read && drill_read;
}

// The diameter, the drill and the web, and room for two holes. Returns the
// web in mm.
double read_lengths(const Fields& f, FieldFaults* errors, DrillingSetup* setup) {
  const LengthUnit unit = f.inch ? LengthUnit::INCH : LengthUnit::MM;
  std::optional<double> given_drill;
  const bool diameter_drill_read = read_diameter_drill(f, errors, setup, &given_drill);
  double web = DEFAULT_WEB_MM;
  bool web_read = false;
  if (auto e = read_length_field("--web", "--web", f.web, false, &web)) {
    bad(errors, "web", *e);
  } else if (const double mm = web_in_mm(f, web);
             !(mm >= 0 && mm <= static_cast<double>(MAX_DRILL_MM))) {
    bad(errors, "web",
        "--web " + fixed_text(web, 3) + ": the web must be 0 or more and at most " +
            format_length(MAX_DRILL_MM, unit, 0));
  } else {
    web_read = true;
  }
  const double web_mm = web_in_mm(f, web);
  // Too little room for two holes: beside the drill when one was given, else
  // beside the diameter, the two things most likely to be changed.
  if (diameter_drill_read && web_read &&
      static_cast<double>(setup->drill_mm) + web_mm > static_cast<double>(setup->diameter_mm)) {
    bad(errors, given_drill ? "drill" : "diameter",
        "a drill of " + format_length(setup->drill_mm, unit, 3) + " and a web of " +
            format_length(web_mm, unit, 3) + " leave no room for two holes on a " +
            format_length(setup->diameter_mm, unit, 3) + " pitch circle");
  }
  return web_mm;
}

// The tolerance and the circles owned.
void read_tolerance_circles(const Fields& f, FieldFaults* errors, ArcSeconds* tolerance,
                            std::vector<uint64_t>* circles) {
  std::string tolerance_text;
  if (auto e = parse_option("--tolerance", "--tolerance", f.tolerance, false, &tolerance_text)) {
    bad(errors, "tolerance", *e);
  } else if (!tolerance_text.empty()) {
    if (const std::optional<ArcSeconds> t = parse_arcseconds(tolerance_text)) {
      *tolerance = *t;
    } else {
      bad(errors, "tolerance",
          "--tolerance " + tolerance_text + ": the tolerance must be seconds of arc from 0 to " +
              std::to_string(TOLERANCE_MAX_ARCSEC) + " with at most " +
              std::to_string(TOLERANCE_MAX_DECIMALS) + " decimals, as 10 or 2.5");
    }
  }
  std::string have_text;
  if (auto e = parse_option("--have", "--have", f.have, false, &have_text)) {
    bad(errors, "have", *e);
  } else if (!have_text.empty()) {
    CircleList list = parse_index_circles(have_text);
    if (list.complaint.empty()) {
      *circles = std::move(list.circles);
    } else {
      bad(errors, "have", list.complaint);
    }
  }
}

// The request and the lengths from the fields, or what is wrong with each of
// them, in the order the command checks them.
std::vector<FieldError> read_fields(const Fields& f, PlanContext* context) {
  FieldFaults errors;
  std::optional<uint64_t> divisions, ratio;
  read_counts(f, &errors, &divisions, &ratio);
  DrillingSetup setup{};
  const double web_mm = read_lengths(f, &errors, &setup);
  ArcSeconds tolerance = EXACT_ONLY;
  std::vector<uint64_t> circles = default_index_circles();
  read_tolerance_circles(f, &errors, &tolerance, &circles);
  if (errors.empty()) {
    context->request = {
        *divisions,
        *ratio,
        {static_cast<double>(setup.diameter_mm), static_cast<double>(setup.drill_mm), web_mm},
        tolerance,
        std::move(circles)};
    context->setup = setup;
    context->table.reset();
  }
  return errors;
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

// The command that writes the table of the plan the fields ask for.
std::string table_command(const Fields& f) {
  std::string command = "vernier-plates plan " + shell_word(f.divisions);
  const std::pair<const char*, const std::string*> options[] = {
      {"--ratio", &f.ratio}, {"--diameter", &f.diameter},   {"--drill", &f.drill},
      {"--web", &f.web},     {"--tolerance", &f.tolerance}, {"--have", &f.have}};
  for (const auto& [option, text] : options) {
    if (!text->empty()) command += std::string(" ") + option + " " + shell_word(*text);
  }
  if (f.inch) command += " --inch";
  return command + " --table " + TABLE_FILE_NAME;
}

}  // namespace

// Checks the fields and plans; PLAN_OK, or PLAN_BAD_INPUT with the faults
// as a JSON list of {field, message} in web_text(WEB_ERRORS).
extern "C" int web_plan(const char* divisions, const char* ratio, const char* diameter,
                        const char* drill, const char* web, const char* tolerance, const char* have,
                        int inch) {
  for (std::string& text : texts) text.clear();
  step_plan.reset();
  const Fields fields{divisions, ratio, diameter, drill, web, tolerance, have, inch != 0};
  PlanContext context{};
  const std::vector<FieldError> errors = read_fields(fields, &context);
  if (!errors.empty()) {
    nlohmann::json list = nlohmann::json::array();
    for (const FieldError& e : errors) list.push_back({{"field", e.field}, {"message", e.message}});
    texts[WEB_ERRORS] = list.dump();
    return PLAN_BAD_INPUT;
  }

  const WorkshopPlan plan = make_workshop_plan(context.request);
  if (plan.chosen.kind == PlanKind::TWO_PLATE) {
    // As the command writes them: the table under its default name, which
    // the drawing's title and the JSON name too.
    const CrankSteps& steps = plan.steps;
    const PlanOption& chosen = plan.chosen;
    const uint64_t bytes = plan_table_bytes_at_most(
        steps, std::max(chosen.plates.letter_holes, chosen.plates.number_holes),
        plan_table_is_planned(steps, chosen));
    if (bytes > WEB_TABLE_BYTES_MAX) {
      context.table_skipped = "No table here: the table would take up to " + byte_size_text(bytes) +
                              ", too large for this page. To write it: " + table_command(fields);
    } else {
      texts[WEB_TABLE] = plan_table_text(steps, chosen);
    }
    const TableAnalysis drilling = plan_drilling(chosen, steps);
    texts[WEB_CSV] = drilling_list_csv(drilling, context.setup);
    DivisionTable table{};
    table.divisions = static_cast<uint32_t>(steps.divisions);
    table.letter_holes = chosen.plates.letter_holes;
    table.number_holes = chosen.plates.number_holes;
    texts[WEB_SVG] = plate_drawing_svg(TABLE_FILE_NAME, table, drilling, context.setup);
  }
  step_drilling = plan.chosen.kind == PlanKind::TWO_PLATE ? plan_drilling(plan.chosen, plan.steps)
                                                          : TableAnalysis{};
  step_plan = plan_steps(plan, step_drilling);
  if (step_plan) texts[WEB_STEPS] = steps_json(*step_plan);
  // The console text without the command's "Wrote VERNIER.OUT": the page
  // writes nothing, it offers the table for download.
  texts[WEB_CONSOLE] = plan_console_text(plan, context);
  if (plan.chosen.kind == PlanKind::TWO_PLATE && !context.table_skipped) {
    context.table = TABLE_FILE_NAME;
  }
  texts[WEB_JSON] = plan_json_text(plan, context);
  return PLAN_OK;
}

// The step of division d (0 to N) of the last plan into web_text(WEB_STEP);
// false when the plan has no steps or no such division. d comes as a double,
// which holds every division up to 2^53.
extern "C" int web_step(double division) {
  texts[WEB_STEP].clear();
  if (!step_plan || !(division >= 0) || division > static_cast<double>(step_plan->divisions)) {
    return 0;
  }
  const auto d = static_cast<uint64_t>(division);
  if (static_cast<double>(d) != division) return 0;
  texts[WEB_STEP] = step_json(step_plan->step(d));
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

namespace {

// The head's four fields as the options they stand for.
using HeadFields = std::array<std::pair<const char*, const char*>, 4>;

// The head's options read by the command's own parser and checks, and N or
// the angle. Returns N as text: the angle's positions with an angle.
std::string read_head_fields(const HeadFields& given, const char* divisions, const char* ratio,
                             const char* have, HeadChoice* choice,
                             std::vector<FieldError>* errors) {
  CLI::App app;
  HeadArgs head_args;
  add_head_options(&app, &head_args);
  std::vector<std::string> args;  // last first, as CLI11 takes them
  for (const auto& [flag, text] : given) {
    if (text[0] == '\0') continue;
    args.push_back(text);
    args.push_back(flag);
  }
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    errors->push_back({"head", e.what()});
  }
  const std::string ratio_text = ratio, have_text = have;
  if (errors->empty()) {
    if (auto complaint = resolve_head(
            head_args, ratio_text.empty() ? std::nullopt : std::optional<std::string>(ratio_text),
            have_text.empty() ? std::nullopt : std::optional<std::string>(have_text), choice)) {
      // The field is the option the message names first.
      const char* field = "head";
      for (const char* name : {"ratio", "have", "gears", "method", "angle"}) {
        if (complaint->rfind(std::string("--") + name, 0) == 0) field = name;
      }
      errors->push_back({field, *complaint});
    }
  }
  std::string divisions_text = divisions;
  if (errors->empty() && choice->angle && !divisions_text.empty()) {
    errors->push_back({"angle", "N " + divisions_text + " and --angle: give one, not both"});
  } else if (errors->empty() && !choice->angle && divisions_text.empty()) {
    errors->push_back({"n", "N is required (or --angle)"});
  }
  if (choice->angle) divisions_text = std::to_string(choice->angle->positions);
  return divisions_text;
}

// The command as web_plan names it for a table too large for the page,
// with the head's options too: the fields as typed.
std::string methods_table_command(Fields named, const HeadFields& given) {
  std::string command = table_command(named);
  // With an angle, no N.
  if (named.divisions.empty()) command.replace(command.find(" ''"), 3, "");
  std::string head_words;
  for (const auto& [flag, text] : given) {
    if (text[0] != '\0') head_words += std::string(" ") + flag + " " + shell_word(text);
  }
  command.insert(command.rfind(" --table"), head_words);
  return command;
}

// The table, drilling list and drawing of a pair of plates chosen among the
// methods. Returns whether the table is shown.
bool methods_two_plate_texts(const MethodPlans& plans, const Fields& named, const HeadFields& given,
                             PlanContext* context) {
  bool table_shown = false;
  const CrankSteps& steps = plans.drilled.steps;
  const PlanOption& chosen = plans.chosen->drilled;
  // As web_plan: a table too large for the page is left to the command.
  const uint64_t bytes = plan_table_bytes_at_most(
      steps, std::max(chosen.plates.letter_holes, chosen.plates.number_holes),
      plan_table_is_planned(steps, chosen));
  if (bytes > WEB_TABLE_BYTES_MAX) {
    context->table_skipped =
        "No table here: the table would take up to " + byte_size_text(bytes) +
        ", too large for this page. To write it: " + methods_table_command(named, given);
  } else {
    texts[WEB_TABLE] = plan_table_text(steps, chosen);
    table_shown = true;
  }
  step_drilling = plan_drilling(chosen, steps);
  const TableAnalysis& drilling = step_drilling;
  texts[WEB_CSV] = drilling_list_csv(drilling, context->setup);
  DivisionTable table{};
  table.divisions = static_cast<uint32_t>(steps.divisions);
  table.letter_holes = chosen.plates.letter_holes;
  table.number_holes = chosen.plates.number_holes;
  texts[WEB_SVG] = plate_drawing_svg(TABLE_FILE_NAME, table, drilling, context->setup);
  return table_shown;
}

}  // namespace

// With a head, a method, an angle or gears: every method the head allows,
// as vernier-plates plan --head gives it (plates/method_report.h). The same
// fields as web_plan, and four more as the options --head, --gears,
// --method and --angle; N or the angle, and the diameter, may then be
// empty. A field's fault is the command's message for it.
extern "C" int web_plan_methods(const char* divisions, const char* ratio, const char* diameter,
                                const char* drill, const char* web, const char* tolerance,
                                const char* have, int inch, const char* head, const char* gears,
                                const char* method, const char* angle) {
  for (std::string& text : texts) text.clear();
  step_plan.reset();
  std::vector<FieldError> errors;
  const HeadFields given = {
      {{"--head", head}, {"--gears", gears}, {"--method", method}, {"--angle", angle}}};
  HeadChoice choice;
  const std::string divisions_text =
      read_head_fields(given, divisions, ratio, have, &choice, &errors);
  // The rest as web_plan reads them; the ratio and the plates are the
  // head's, and without a pitch circle the drilled plates are left out.
  const bool drilled = diameter[0] != '\0';
  const Fields fields{divisions_text.empty() ? "2" : divisions_text,
                      std::to_string(choice.head.ratio),
                      drilled ? diameter : (inch != 0 ? "4" : "100"),
                      drill,
                      web,
                      tolerance,
                      "",
                      inch != 0};
  PlanContext context{};
  for (FieldError& e : read_fields(fields, &context)) errors.push_back(std::move(e));
  if (!errors.empty()) {
    nlohmann::json list = nlohmann::json::array();
    for (const FieldError& e : errors) list.push_back({{"field", e.field}, {"message", e.message}});
    texts[WEB_ERRORS] = list.dump();
    return PLAN_BAD_INPUT;
  }
  context.request.circles = head_circles(choice.head);
  const MethodPlans plans =
      make_method_plans({context.request, choice.head, choice.angle ? choice.angle->laps : 1,
                         choice.forced, drilled});
  const bool two_plates = plans.chosen && plans.chosen->method == Method::VERNIER;
  bool table_shown = false;
  step_drilling = TableAnalysis{};
  if (two_plates) {
    Fields named = fields;
    named.divisions = divisions;
    named.ratio = ratio;
    named.have = have;
    table_shown = methods_two_plate_texts(plans, named, given, &context);
  }
  if (plans.chosen && plans.chosen->method == Method::DIFFERENTIAL) {
    texts[WEB_TRAIN] = gear_train_svg(differential_train_picture(plans.chosen->differential));
  }
  // The steps of every method, for the view at the machine.
  step_plan = method_steps(plans, step_drilling, choice.angle ? choice.angle->laps : 1);
  if (step_plan) texts[WEB_STEPS] = steps_json(*step_plan);
  MethodContext method_context{context,      choice.head,   choice.name,
                               choice.angle, choice.forced, drilled};
  texts[WEB_CONSOLE] = methods_console_text(plans, method_context);
  if (table_shown) method_context.plan.table = TABLE_FILE_NAME;
  texts[WEB_JSON] = methods_json_text(plans, method_context);
  return PLAN_OK;
}
