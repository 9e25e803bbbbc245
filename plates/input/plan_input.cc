// vernier-plates plan's input: see plan_input.h.
#include "plates/input/plan_input.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "plates/input/circles_text.h"
#include "plates/input/output_file.h"
#include "plates/input/outside_text.h"
#include "plates/input/plan_options.h"
#include "plates/units/drill_clearance.h"
#include "plates/units/tolerance_text.h"
#include "table/table_format.h"
#include "workshop/index_circles.h"

using plates::units::centiarcsec_text;
using plates::units::drill_spacing;
using plates::units::fixed_text;
using plates::units::format_length;
using plates::units::leaves_room;
using plates::units::LengthUnit;
using plates::units::MM_PER_INCH;
using plates::units::parse_arcseconds;
using plates::units::parse_length;
using table::parse_whole_number;
using workshop::ArcSeconds;
using workshop::default_index_circles;
using workshop::DIVISIONS_MAX;
using workshop::EXACT_ONLY;
using workshop::RATIO_MAX;
using workshop::TOLERANCE_MAX_ARCSEC;

namespace plates::input {

namespace {

constexpr double DEFAULT_WEB_MM = 1.0;
// The pitch circle the lengths are checked against when none is given with
// a head: no drilled plate is planned then.
constexpr double DEFAULT_METHODS_DIAMETER_MM = 100.0;
// That pitch circle in the user's unit.
double methods_diameter(bool inch) {
  return inch ? DEFAULT_METHODS_DIAMETER_MM / static_cast<double>(MM_PER_INCH)
              : DEFAULT_METHODS_DIAMETER_MM;
}

// A text the user gave, in a message: escaped, and "" when it is empty, so
// that the message still reads.
std::string shown(const std::string& text) {
  return text.empty() ? "\"\"" : printable_text(text);
}

// The faults found so far, and the options they are found in.
struct Reading {
  const OptionTexts& texts;
  std::vector<fault::Fault> faults;

  const std::string* text(std::string_view name) const { return option_text(texts, name); }
  bool given(std::string_view name) const { return text(name) != nullptr; }
  // A fault; help for a mistake in the options themselves.
  void add(const char* field, std::string message, bool help = false) {
    faults.push_back({field, std::move(message), help ? fault::Hint::HELP : fault::Hint::NONE});
  }
};

// A length as the table command reads it too: a decimal number, never
// hexadecimal. Nothing, with the fault added, when it is no number.
std::optional<double> read_length(Reading* r, const char* field, const std::string& text) {
  std::optional<double> length = parse_length(text);
  if (!length) {
    r->add(field, not_a_length("--" + std::string(field), text), true);
  }
  return length;
}

// The head, the angle and the method, with a head or a method named; N
// from the angle, the ratio the head's. Returns N as text, null when it is
// missing or in conflict with the angle.
std::optional<std::string> read_head_choice(Reading* r, PlanInput* input) {
  HeadChoice& choice = input->choice;
  const fault::Status head = resolve_head(r->texts, &choice);
  if (!head) r->faults.insert(r->faults.end(), head.faults().begin(), head.faults().end());
  const std::string* divisions = r->text("n");
  if (choice.angle && divisions != nullptr) {
    r->add("angle", "N " + shown(*divisions) + " and --angle: give one, not both");
    return std::nullopt;
  }
  if (choice.angle) {
    input->laps = choice.angle->laps;
    return std::to_string(choice.angle->positions);
  }
  if (divisions == nullptr) {
    // An angle given but bad is its own fault.
    if (!r->given("angle")) r->add("n", "N is required (or --angle)", true);
    return std::nullopt;
  }
  return *divisions;
}

// The drill, checked on its own against a pitch circle that passes when the
// one given does not, so that its fault shows beside a bad diameter.
std::optional<double> read_drill(Reading* r, std::optional<double> diameter, bool inch,
                                 DrillingSetup* setup) {
  const std::string* text = r->text("drill");
  if (text == nullptr) return std::nullopt;
  const std::optional<double> drill = read_length(r, "drill", *text);
  if (!drill) return std::nullopt;
  fault::Result<DrillingSetup> with_drill =
      make_drilling_setup(diameter.value_or(methods_diameter(inch)), drill, inch);
  if (!with_drill) {
    r->faults.push_back(with_drill.fault());
    return std::nullopt;
  }
  if (diameter) *setup = *with_drill;
  return drill;
}

// The web in mm: the default is 1 mm in either unit; a web given is in the
// unit given. Nothing when it is bad.
std::optional<double> read_web(Reading* r, bool inch, LengthUnit unit) {
  const std::string* text = r->text("web");
  if (text == nullptr) return DEFAULT_WEB_MM;
  const std::optional<double> web = read_length(r, "web", *text);
  if (!web) return std::nullopt;
  const double web_mm = inch ? *web * static_cast<double>(MM_PER_INCH) : *web;
  if (!(web_mm >= 0 && web_mm <= static_cast<double>(MAX_DRILL_MM))) {
    r->add("web", "--web " + fixed_text(*web, 3) + ": the web must be 0 or more and at most " +
                      format_length(MAX_DRILL_MM, unit, 0));
    return std::nullopt;
  }
  return web_mm;
}

// The pitch circle (read already: nothing when it is bad), the drill and
// the web: lengths that leave room for the holes.
void read_lengths(Reading* r, std::optional<double> diameter, bool inch, PlanInput* input) {
  DrillingSetup& setup = input->setup;
  bool diameter_read = false;
  if (diameter) {
    fault::Result<DrillingSetup> made = make_drilling_setup(*diameter, std::nullopt, inch);
    if (made) {
      setup = *made;
      diameter_read = true;
    } else {
      r->faults.push_back(made.fault());
    }
  }
  const size_t faults = r->faults.size();
  const std::optional<double> drill =
      read_drill(r, diameter_read ? diameter : std::nullopt, inch, &setup);
  const bool drill_read = r->faults.size() == faults;
  const std::optional<double> web_mm = read_web(r, inch, inch ? LengthUnit::INCH : LengthUnit::MM);
  if (!diameter_read || !drill_read || !web_mm) return;
  input->request.spacing = drill_spacing(static_cast<double>(setup.diameter_mm),
                                         static_cast<double>(setup.drill_mm), *web_mm);
  if (!leaves_room(input->request.spacing)) {
    // Beside the drill when one was given, else beside the diameter: the
    // two things most likely to be changed.
    r->add(drill ? "drill" : "diameter",
           "a drill of " + format_length(setup.drill_mm, setup.unit, 3) + " and a web of " +
               format_length(*web_mm, setup.unit, 3) + " leave no room for two holes on a " +
               format_length(setup.diameter_mm, setup.unit, 3) + " pitch circle");
  }
}

// N and the ratio as given (either null when missing or bad already).
// Returns whether N was read.
bool read_counts(Reading* r, const std::optional<std::string>& divisions_text,
                 const std::optional<std::string>& ratio_text, PlanInput* input) {
  bool divisions_read = false;
  if (divisions_text) {
    const std::optional<uint64_t> divisions = parse_whole_number(*divisions_text, 2, DIVISIONS_MAX);
    if (divisions) {
      input->request.divisions = *divisions;
      divisions_read = true;
    } else {
      r->add("n", "N " + shown(*divisions_text) +
                      ": the divisions must be a whole number from 2 to " +
                      std::to_string(DIVISIONS_MAX));
    }
  }
  if (ratio_text) {
    const std::optional<uint64_t> ratio = parse_whole_number(*ratio_text, 1, RATIO_MAX);
    if (ratio) {
      input->request.ratio = *ratio;
    } else {
      r->add("ratio", "--ratio " + shown(*ratio_text) +
                          ": the ratio must be a whole number from 1 to " +
                          std::to_string(RATIO_MAX));
    }
  }
  return divisions_read;
}

// The tolerance: exact when not given; given empty, it is refused like any
// other text that is not one. The planner states its errors, and suggests
// tolerances, in whole hundredths of a second, rounded up: a finer
// tolerance would be planned to and then stated as a coarser one.
void read_tolerance(Reading* r, PlanInput* input) {
  input->request.tolerance = EXACT_ONLY;
  const std::string* text = r->text("tolerance");
  if (text == nullptr) return;
  const std::optional<ArcSeconds> t = parse_arcseconds(*text);
  if (!t) {
    r->add("tolerance", "--tolerance " + shown(*text) +
                            ": the tolerance must be seconds of arc from 0 to " +
                            std::to_string(TOLERANCE_MAX_ARCSEC) +
                            ", to hundredths at the finest, as 10 or 2.5");
    return;
  }
  // den is a power of ten of at most 10^6, num at most 3600 * den: no wrap.
  const uint64_t hundredths = t->num * 100;
  if (hundredths % t->den == 0) {
    input->request.tolerance = *t;
    return;
  }
  const std::string finer =
      "--tolerance " + shown(*text) + ": finer than the planner works in and states: ";
  const uint64_t below = hundredths / t->den;
  if (below == 0) {
    r->add("tolerance", finer + "the least tolerance is 0.01 seconds of arc (0 for exact)");
  } else {
    r->add("tolerance", finer + "a tolerance is in hundredths of a second of arc, as " +
                            centiarcsec_text(below) + " or " + centiarcsec_text(below + 1));
  }
}

// The index circles owned: the head's, those of --have, or the default.
void read_circles(Reading* r, PlanInput* input) {
  std::vector<uint64_t>& circles = input->request.circles;
  circles = default_index_circles();
  const std::string* have = r->text("have");
  if (input->methods) {
    circles = head_circles(input->choice.head);
  } else if (have != nullptr) {
    if (have->empty()) {
      r->add("have",
             "--have \"\": no circles named; give hole counts, bs or cincinnati, separated by "
             "commas, or none");
      return;
    }
    fault::Result<std::vector<uint64_t>> list = parse_index_circles(*have);
    if (list) {
      circles = std::move(*list);
    } else {
      r->add("have", printable_text(list.fault().message));
    }
  }
}

// --count K: the first K steps, 1 to N, where N was read.
void read_count(Reading* r, bool divisions_read, PlanInput* input) {
  input->count = 0;
  const std::string* text = r->text("count");
  if (text == nullptr || !divisions_read) return;
  const uint64_t n = input->request.divisions;
  const std::optional<uint64_t> count = parse_whole_number(*text, 1, n);
  if (!count) {
    r->add("count", "--count " + shown(*text) + ": the steps must be a whole number from 1 to " +
                        std::to_string(n) + ", the steps of a whole turn");
    return;
  }
  input->count = *count == n ? 0 : *count;
}

// The step sheet's and the programs' settings, and the range of steps,
// which needs N (null when it is bad).
void read_sheet_program(Reading* r, std::optional<uint64_t> divisions, PlanInput* input) {
  fault::Result<SheetProgramSettings> settings =
      read_sheet_program_options(r->texts, input->setup.unit);
  if (settings) {
    input->settings = *settings;
  } else {
    r->add("sheet", printable_text(settings.fault().message));
  }
  // With --count K the steps end at K.
  const uint64_t last = input->count != 0 ? input->count : divisions.value_or(0);
  if (!divisions) {
    input->range = {0, last};
    return;
  }
  const auto given = [r](std::string_view field) {
    const std::string* text = r->text(field);
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
  };
  const fault::Result<StepRange> range = make_step_range(given("from"), given("to"), last);
  if (range) {
    input->range = *range;
  } else {
    r->faults.push_back({range.fault().field, printable_text(range.fault().message)});
  }
}

// The steps file's format: as --steps-format names it, else JSON for a
// file named .json and text for any other.
void read_steps_format(Reading* r, PlanInput* input) {
  const std::string& path = input->steps_path;
  constexpr std::string_view JSON_SUFFIX = ".json";
  input->steps_json =
      path.size() >= JSON_SUFFIX.size() &&
      path.compare(path.size() - JSON_SUFFIX.size(), JSON_SUFFIX.size(), JSON_SUFFIX) == 0;
  const std::string* format = r->text("steps-format");
  if (format == nullptr) return;
  if (!r->given("steps")) {
    r->add("steps-format", "--steps-format " + shown(*format) + " needs --steps FILE", true);
  } else if (*format == "json" || *format == "text") {
    input->steps_json = *format == "json";
  } else {
    r->add("steps-format",
           "--steps-format " + shown(*format) + ": the steps are written as text or json", true);
  }
}

// The files to write: each a name that can be a file, and no two the same.
void read_outputs(Reading* r, PlanInput* input) {
  constexpr size_t OUTPUTS = 6;
  const char* fields[OUTPUTS] = {"table", "csv", "svg", "pdf", "gcode", "steps"};
  std::string* paths[OUTPUTS] = {&input->table_path, &input->csv_path,   &input->svg_path,
                                 &input->pdf_path,   &input->gcode_path, &input->steps_path};
  const std::string* table = r->text("table");
  input->table_given = table != nullptr;
  if (r->given("no-table") && table != nullptr) {
    r->add("table", "--no-table and --table " + shown(*table) + ": write a table or none");
  }
  // A division table has a row for every division of a turn, and the table
  // command takes no other: the first K steps have none to write.
  if (table != nullptr && input->count != 0) {
    r->add("table", "--table " + shown(*table) + " and --count " + std::to_string(input->count) +
                        ": a division table has a row for every division of a turn; give "
                        "--table without --count, or the step list (--steps)");
  }
  for (size_t i = 0; i < OUTPUTS; ++i) {
    if (const std::string* path = r->text(fields[i])) *paths[i] = *path;
  }
  if (table == nullptr)
    input->table_path = r->given("no-table") ? "" : text_or_default(r->texts, "table");
  read_steps_format(r, input);
  for (size_t i = 0; i < OUTPUTS; ++i) {
    // Before the search, which can take a while: a name that cannot be a
    // file is bad input, not a failed write.
    if (i == 0 ? !input->table_path.empty() : r->given(fields[i])) {
      const std::string option = std::string("--") + fields[i];
      if (fault::Status named = output_path_fault(option, *paths[i]); !named) {
        r->faults.push_back(named.fault());
      }
    }
  }
  // The heads file (--heads, else the configuration folder's, read or not
  // this run) is the user's own, written by hand: no output replaces it.
  const std::string* heads = r->text("heads");
  const std::string heads_file = heads != nullptr ? *heads : default_heads_path();
  for (size_t i = 0; i < OUTPUTS && !heads_file.empty(); ++i) {
    if (!paths[i]->empty() && same_output_file(*paths[i], heads_file)) {
      r->add(fields[i], "--" + std::string(fields[i]) + " " + shown(*paths[i]) +
                            ": that is the heads file, and would be overwritten");
    }
  }
  for (size_t i = 0; i < OUTPUTS; ++i) {
    for (size_t k = i + 1; k < OUTPUTS; ++k) {
      if (!paths[i]->empty() && !paths[k]->empty() && same_output_file(*paths[i], *paths[k])) {
        r->add(fields[k], same_output_fault(std::string("--") + fields[i],
                                            std::string("--") + fields[k], *paths[i]));
      }
    }
  }
}

}  // namespace

fault::Status read_plan_input(const OptionTexts& texts, PlanOutputs outputs, PlanInput* input) {
  Reading r{texts, {}};
  input->methods = false;
  for (const OptionRow& row : plan_options()) {
    input->methods = input->methods || (row.asks_methods && r.given(row.field));
  }
  input->json = r.given("json");
  const bool inch = r.given("inch");
  input->diameter_given = r.given("diameter");
  std::optional<double> diameter;
  if (const std::string* text = r.text("diameter")) {
    diameter = read_length(&r, "diameter", *text);
  } else if (input->methods) {
    // A pitch circle only for the drilled plates: without one they are left out.
    diameter = methods_diameter(inch);
  }
  std::optional<std::string> divisions_text, ratio_text;
  if (input->methods) {
    // The ratio is the head's, checked with it.
    divisions_text = read_head_choice(&r, input);
    input->request.ratio = input->choice.head.ratio;
  } else {
    if (const std::string* n = r.text("n")) {
      divisions_text = *n;
    } else {
      r.add("n", "N is required", true);
    }
    if (!diameter && !r.given("diameter")) r.add("diameter", "--diameter is required", true);
    ratio_text = text_or_default(texts, "ratio");
  }
  const bool divisions_read = read_counts(&r, divisions_text, ratio_text, input);
  read_count(&r, divisions_read, input);
  read_lengths(&r, diameter, inch, input);
  read_tolerance(&r, input);
  read_circles(&r, input);
  read_sheet_program(
      &r, divisions_read ? std::optional<uint64_t>(input->request.divisions) : std::nullopt, input);
  if (outputs == PlanOutputs::FILES) read_outputs(&r, input);
  if (!input->pdf_path.empty() && divisions_read) {
    if (fault::Status size = step_sheet_size_fault(input->range); !size) {
      r.faults.push_back(size.fault());
    }
  }
  return std::move(r.faults);
}

}  // namespace plates::input
