// The command line's options: see command_line.h.
#include "plates/command/command_line.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "console/console_io.h"
#include "table/table_format.h"

using console::con_output_failed;
using console::con_write;
using console::con_write_line;
using table::TABLE_FILE_NAME;

namespace plates::command {

namespace {

// N, the pitch circle and the lengths: what the plan is for.
void add_plan_numbers(CLI::App* app, PlanArgs* args) {
  // Neither is marked required: each is, but with --head and the like, as
  // its help says, and the plan's reader says which is missing
  // (plan_input.h).
  args->divisions_option =
      app->add_option("N", args->divisions_text,
                      "the divisions of a turn of the work, 2 to 4294967295: required, but for "
                      "--angle with --head and the like")
          ->type_name("");
  args->diameter_option =
      app->add_option("-d,--diameter", args->diameter_text,
                      "pitch-circle diameter of both plates, in mm (in inches with --inch): "
                      "required, but with --head and the like, where leaving it out leaves out "
                      "the drilled plates")
          ->type_name("FLOAT");
  args->ratio_option =
      app->add_option("--ratio", args->ratio_text,
                      "crank turns for one turn of the work (40 on most heads); 1 puts the plates "
                      "on the spindle; with --head, the head's unless given")
          ->type_name("R")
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
                      "write the steps at the dividing head to FILE, one line a step (any method); "
                      "as one JSON object for a FILE named .json")
          ->type_name("FILE");
  args->steps_format_option =
      app->add_option("--steps-format", args->steps_format,
                      "the steps file as text or json (default: json for a FILE named .json, "
                      "else text)")
          ->type_name("FORMAT");
  add_sheet_program_options(app, &args->sheet_program);
  app->add_flag("--json", args->json, "print the plan as one JSON object instead of the text");
  add_head_options(app, &args->head_args);
}

}  // namespace

void add_sheet_program_options(CLI::App* app, SheetProgramArgs* args) {
  args->pdf_option =
      app->add_option("--pdf", args->pdf_path,
                      "write a printable step sheet to FILE: the plan, the plates, and every step "
                      "with a box to tick")
          ->type_name("FILE");
  // Each of these means something only with its output; CLI11's needs()
  // would say so on every line of --help, so the check is below.
  args->sheet_only = {
      app->add_option("--paper", args->paper, "the step sheet's paper: a4 or letter")
          ->type_name("a4|letter")
          ->capture_default_str(),
      app->add_option("--from", args->from, "the first step the step sheet prints (default 0)")
          ->type_name("FIRST"),
      app->add_option("--to", args->to,
                      "the last step the step sheet prints (default N, the full turn)")
          ->type_name("LAST")};
  args->gcode_option = app->add_option("--gcode", args->gcode_path,
                                       "write a drilling program (G-code) for both plates to FILE")
                           ->type_name("FILE");
  // The numbers are taken as text and read as decimal numbers only, as the
  // lengths of the job are: CLI11 would take 0x50 for 80.
  SheetProgramArgs::ProgramText& p = args->program;
  args->program_only = {
      app->add_flag("--rotary", args->rotary,
                    "the program for a rotary axis parallel to the spindle (a rotary table lying "
                    "flat): its word turns each hole under the spindle"),
      app->add_option("--depth", p.depth, "depth of the holes below the top face (default 6 mm)")
          ->type_name("D"),
      app->add_option("--peck", p.peck, "drill in pecks of Q with G83, not G81")->type_name("Q"),
      app->add_option("--feed", p.feed, "drilling feed per minute (default 100 mm/min)")
          ->type_name("F"),
      app->add_option("--safe-height", p.safe_height,
                      "height above the top face for moves between holes (default 5 mm)")
          ->type_name("H"),
      app->add_option("--retract", p.retract,
                      "height above the top face where the feed begins, G81's R (default 1 mm)")
          ->type_name("R"),
      app->add_option("--change-height", p.change_height,
                      "height above the top face the tool rises to at every stop for the "
                      "operator and at the end, clear of the work and the clamps (default 50 mm)")
          ->type_name("H"),
      app->add_option("--spindle", p.spindle,
                      "spindle speed, 0 to leave the spindle to the operator (default 1000 rpm)")
          ->type_name("RPM")};
  args->rotary_only = {
      app->add_option("--rotary-axis", args->rotary_axis,
                      "the rotary axis's letter: A, B or C (default C, the axis RS274 names for "
                      "a turn about Z, as a rotary table lying flat turns)")
          ->type_name("AXIS"),
      app->add_option("--rotary-positive", args->rotary_positive,
                      "which way a positive move of the rotary axis turns the plate, seen from "
                      "the spindle: ccw (anticlockwise, the default) or cw")
          ->type_name("ccw|cw")};
  for (CLI::Option* option : args->rotary_only) args->program_only.push_back(option);
}

input::SheetProgramGiven sheet_program_given(const SheetProgramArgs& args) {
  input::SheetProgramGiven given;
  given.pdf = args.pdf_option->count() > 0;
  given.gcode = args.gcode_option->count() > 0;
  given.paper = args.paper;
  given.from = args.from;
  given.to = args.to;
  given.rotary = args.rotary;
  given.rotary_axis = args.rotary_axis;
  given.rotary_positive = args.rotary_positive;
  given.program = {args.program.depth,       args.program.peck,    args.program.feed,
                   args.program.safe_height, args.program.retract, args.program.change_height,
                   args.program.spindle};
  const std::pair<const std::vector<CLI::Option*>*, std::vector<std::string>*> lists[] = {
      {&args.sheet_only, &given.sheet_only},
      {&args.program_only, &given.program_only},
      {&args.rotary_only, &given.rotary_only}};
  for (const auto& [options, names] : lists) {
    for (const CLI::Option* option : *options) {
      if (*option) names->push_back(option->get_name());
    }
  }
  return given;
}

std::optional<std::string> check_sheet_program_options(const SheetProgramArgs& args,
                                                       units::LengthUnit unit,
                                                       input::SheetProgramSettings* settings) {
  return check_sheet_program_options(sheet_program_given(args), unit, settings);
}

void add_head_options(CLI::App* app, HeadArgs* a) {
  a->head_option = app->add_option("--head", a->head,
                                   "plan with every method this dividing head allows: bs, "
                                   "cincinnati, rotary90 or a head of your heads file "
                                   "(vernier-plates heads lists them)")
                       ->type_name("NAME");
  a->heads_option =
      app->add_option("--heads", a->heads_path,
                      "read your heads from FILE (default ~/.config/vernier/heads.toml)")
          ->type_name("FILE");
  a->gears_option = app->add_option("--gears", a->gears,
                                    "the change gears you own, teeth comma-separated (a gear "
                                    "owned twice named twice), or none; overrides the head's")
                        ->type_name("LIST");
  a->dial_option = app->add_option("--dial", a->dial,
                                   "the crank's dial: its marks a turn, and after a / the lines of "
                                   "its vernier (240/6), or none; overrides the head's")
                       ->type_name("MARKS[/LINES]");
  a->method_option =
      app->add_option("--method", a->method,
                      "the method of the plan: simple, differential, compound, dial, plate or "
                      "vernier (default: the first that serves, in that order)")
          ->type_name("M");
  a->angle_option = app->add_option("--angle", a->angle,
                                    "steps of an angle instead of N divisions: degrees (37.5), "
                                    "37d30m or 7d20m15s; its steps go in the order the work "
                                    "visits the divisions")
                        ->type_name("A");
  a->count_option = app->add_option("--count", a->count,
                                    "the first K steps only (1 to N), for every method and "
                                    "output; a method that serves them but not a whole turn "
                                    "is offered, and says so; drilled plates hold only the "
                                    "holes those steps use; no division table (--table is "
                                    "refused)")
                        ->type_name("K");
}

void add_plan_options(CLI::App* app, PlanArgs* args) {
  args->table_path = TABLE_FILE_NAME;
  add_plan_numbers(app, args);
  add_plan_outputs(app, args);
}

input::OptionTexts plan_option_texts(const PlanArgs& args) {
  input::OptionTexts texts;
  const HeadArgs& h = args.head_args;
  const SheetProgramArgs& sheet = args.sheet_program;
  // N is "n", as the page names its field; the rest by their long names.
  const std::tuple<const char*, const CLI::Option*, const std::string*> given[] = {
      {"n", args.divisions_option, &args.divisions_text},
      {"ratio", args.ratio_option, &args.ratio_text},
      {"diameter", args.diameter_option, &args.diameter_text},
      {"drill", args.drill_option, &args.drill_text},
      {"web", args.web_option, &args.web_text},
      {"tolerance", args.tolerance_option, &args.tolerance_text},
      {"have", args.have_option, &args.have_text},
      {"table", args.table_option, &args.table_path},
      {"csv", args.csv_option, &args.csv_path},
      {"svg", args.svg_option, &args.svg_path},
      {"steps", args.steps_option, &args.steps_path},
      {"steps-format", args.steps_format_option, &args.steps_format},
      {"pdf", sheet.pdf_option, &sheet.pdf_path},
      {"gcode", sheet.gcode_option, &sheet.gcode_path},
      {"head", h.head_option, &h.head},
      {"heads", h.heads_option, &h.heads_path},
      {"gears", h.gears_option, &h.gears},
      {"dial", h.dial_option, &h.dial},
      {"method", h.method_option, &h.method},
      {"angle", h.angle_option, &h.angle},
      {"count", h.count_option, &h.count}};
  for (const auto& [name, option, text] : given) {
    if (option->count() > 0) texts[name] = *text;
  }
  const std::pair<const char*, bool> flags[] = {
      {"inch", args.inch}, {"json", args.json}, {"no-table", args.no_table}};
  for (const auto& [name, on] : flags) {
    if (on) texts[name] = "";
  }
  return texts;
}

namespace {

// The edits (a letter added, dropped, changed, or two swapped) from one
// name to another.
size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The option of app nearest to the name typed: one it begins, else the
// fewest edits away, if that is few for the name's length.
std::optional<std::string> nearest_option(const CLI::App& app, std::string_view typed) {
  const std::string_view bare = typed.substr(std::min(typed.find_first_not_of('-'), typed.size()));
  std::optional<std::string> best;
  // A letter or two is too little to guess from.
  size_t best_distance = bare.size() < 3 ? 0 : std::max<size_t>(2, bare.size() / 3) + 1;
  for (const CLI::Option* option : app.get_options()) {
    if (option == app.get_help_ptr()) continue;  // --help is no option mistyped
    for (const std::string& name : option->get_lnames()) {
      if (bare.size() >= 3 && name.compare(0, bare.size(), bare) == 0) return "--" + name;
      const size_t distance = edit_distance(bare, name);
      if (distance < best_distance) {
        best_distance = distance;
        best = "--" + name;
      }
    }
  }
  return best;
}

bool looks_like_number(std::string_view arg) {
  return arg.size() >= 2 && (std::isdigit(static_cast<unsigned char>(arg[1])) || arg[1] == '.');
}

// The first argument that names no option of app, and what to say of it.
// The values of the options that take one are skipped, so that a value
// such as --web -1 is not taken for an option.
std::optional<std::string> unknown_option(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg.size() < 2 || arg[0] != '-' || looks_like_number(arg)) continue;
    const bool long_name = arg[1] == '-';
    const std::string_view name = long_name ? arg.substr(0, arg.find('=')) : arg.substr(0, 2);
    // -diameter, a long name after one dash, would be -d with iameter.
    if (!long_name && arg.size() > 2 &&
        app.get_option_no_throw("--" + std::string(arg.substr(1))) != nullptr) {
      return std::string(arg) + ": an option of one dash is one letter; did you mean -" +
             std::string(arg) + "?";
    }
    const CLI::Option* option = app.get_option_no_throw(std::string(name));
    if (option == nullptr) {
      const std::optional<std::string> nearest = nearest_option(app, name);
      return std::string(name) + ": no such option" +
             (nearest ? "; did you mean " + *nearest + "?" : std::string());
    }
    const bool value_attached = long_name ? name.size() < arg.size() : arg.size() > 2;
    if (option->get_expected_min() > 0 && !value_attached) ++i;
  }
  return std::nullopt;
}

// What CLI11 found wrong, in the command's words.
std::string parse_fault(const CLI::App& app, const CLI::ParseError& e) {
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    std::vector<std::string> extra = app.remaining();
    if (!extra.empty() && extra.front() == "--") extra.erase(extra.begin());
    std::string takes;
    for (const CLI::Option* option : app.get_options()) {
      if (option->get_positional()) takes += (takes.empty() ? "" : " and ") + option->get_name();
    }
    return (extra.empty() ? std::string("an argument") : extra.front()) +
           ": one argument too many; " +
           (takes.empty() ? std::string("the command takes options only")
                          : "the command takes " + takes + " once, and options");
  }
  if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
    for (const CLI::Option* option : app.get_options()) {
      if (option->get_required() && option->count() == 0) {
        return option->get_name() + " is required";
      }
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr ||
      dynamic_cast<const CLI::ConversionError*>(&e) != nullptr) {
    // CLI11 names the option first: "--drill: 1 required FLOAT missing",
    // "Could not convert: --no-table = x".
    std::string what = e.what();
    const size_t dashes = what.find("--");
    if (dashes != std::string::npos) what = what.substr(dashes);
    const std::string name = what.substr(0, what.find_first_of(": ="));
    const CLI::Option* option = app.get_option_no_throw(name);
    if (option != nullptr && option->count() > 1) return name + ": given twice; give it once";
    if (option != nullptr && option->get_expected_min() > 0) {
      return name + ": no value given, as " + name + " " + option->get_type_name();
    }
    if (option != nullptr) return name + ": takes no value";
  }
  return e.what();
}

}  // namespace

std::optional<int> parse_command_line(CLI::App& app, int argc, char** argv,
                                      const std::function<int(const std::string&)>& refuse) {
  // An option mistyped is said first, whatever else its absence leaves
  // missing: "--hed bs" is not "--diameter is required".
  if (auto fault = unknown_option(app, argc, argv)) return refuse(*fault);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    con_write(app.help().c_str());
    return con_output_failed() ? EXIT_FAILURE : EXIT_SUCCESS;
  } catch (const CLI::CallForVersion& version) {
    con_write_line(version.what());
    return con_output_failed() ? EXIT_FAILURE : EXIT_SUCCESS;
  } catch (const CLI::ParseError& e) {
    return refuse(parse_fault(app, e));
  }
  return std::nullopt;
}

}  // namespace plates::command
