// vernier-plates chart's input: see chart_input.h.
#include "plates/input/chart_input.h"

#include "plates/input/division_list.h"
#include "plates/input/output_file.h"
#include "plates/input/outside_text.h"
#include "plates/units/drill_clearance.h"
#include "plates/units/tolerance_text.h"

using plates::units::drill_spacing;
using plates::units::fixed_text;
using plates::units::format_length;
using plates::units::leaves_room;
using plates::units::LengthUnit;
using plates::units::parse_arcseconds;
using plates::units::parse_length;
using workshop::EXACT_ONLY;

namespace plates::input {

namespace {

// make_drilling_setup() needs a circle even where no --diameter is given. This one stands in, so
// that a bad --drill is still refused, while request.drilled stays false.
constexpr double DEFAULT_DIAMETER_MM = 100.0;
constexpr double DEFAULT_WEB_MM = 1.0;

// A length given, or the default; nothing, with the fault, when it is no
// number.
std::optional<double> length(const OptionTexts& texts, const char* name, double otherwise,
                             std::vector<fault::Fault>* faults) {
  const std::string* text = option_text(texts, name);
  if (text == nullptr) return otherwise;
  const std::optional<double> value = parse_length(*text);
  // The field is the bare name and the message carries the dashes. Nothing is returned here, so
  // the caller can tell a bad number from an option left out, which gives the default.
  if (!value)
    faults->push_back({name, not_a_length("--" + std::string(name), *text), fault::Hint::HELP});
  return value;
}

// The pitch circle, the drill and the web: the drilled plates are planned
// only where a pitch circle is given.
void read_chart_lengths(const OptionTexts& texts, ChartInput* input,
                        std::vector<fault::Fault>* faults) {
  // All three lengths are parsed before the first return, so that two bad numbers give two faults.
  const auto diameter = length(texts, "diameter", DEFAULT_DIAMETER_MM, faults);
  const std::string* drill_text = option_text(texts, "drill");
  // An absent --drill stays empty, which makes make_drilling_setup() take its own default drill.
  // The 0 passed to length() is never used, since the text is known to be there.
  const auto drill =
      drill_text == nullptr ? std::optional<double>() : length(texts, "drill", 0, faults);
  const auto web = length(texts, "web", DEFAULT_WEB_MM, faults);
  // An empty drill is a fault only if a text was typed. The faults are already in the list, and
  // the values must not be dereferenced below.
  if (!diameter || (drill_text != nullptr && !drill) || !web) return;
  fault::Result<DrillingSetup> setup = make_drilling_setup(*diameter, drill, false);
  if (!setup) {
    faults->push_back(setup.fault());
    return;
  }
  input->setup = *setup;
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
  if (!(*web >= 0 && *web <= static_cast<double>(MAX_DRILL_MM))) {
    faults->push_back({"web", "--web " + fixed_text(*web, 3) + ": the web must be 0 or more " +
                                  "and at most " + format_length(MAX_DRILL_MM, LengthUnit::MM, 0)});
    return;
  }
  workshop::PlanRequest& base = input->request.base;
  base.spacing = drill_spacing(static_cast<double>(input->setup.diameter_mm),
                               static_cast<double>(input->setup.drill_mm), *web);
  // Only a typed --diameter asks for drilled plates. The spacing above is worked out in either
  // case, but whether two holes fit is tested only for a circle the user chose, never for the
  // default one.
  input->request.drilled = option_text(texts, "diameter") != nullptr;
  if (input->request.drilled && !leaves_room(base.spacing)) {
    faults->push_back({"diameter", "a drill of " +
                                       format_length(input->setup.drill_mm, LengthUnit::MM, 3) +
                                       " and a web of " + format_length(*web, LengthUnit::MM, 3) +
                                       " leave no room for two holes on a " +
                                       format_length(input->setup.diameter_mm, LengthUnit::MM, 3) +
                                       " pitch circle"});
  }
}

// The chart's lines: the divisions and the angles.
void read_lines(const OptionTexts& texts, ChartInput* input, std::vector<fault::Fault>* faults) {
  const std::string* divisions = option_text(texts, "divisions");
  const std::string* angles = option_text(texts, "angles");
  // The default list applies only when neither option is given. With --angles alone the divisions
  // stay empty, and with both options both lists are read.
  if (divisions != nullptr || angles == nullptr) {
    fault::Result<std::vector<uint64_t>> list = parse_division_list(
        "--divisions", divisions != nullptr ? *divisions : CHART_DEFAULT_DIVISIONS);
    if (list) {
      input->request.divisions = std::move(*list);
    } else {
      faults->push_back(list.fault());
    }
  }
  if (angles != nullptr) {
    fault::Result<AngleList> list = parse_angle_list("--angles", *angles);
    if (list) {
      input->request.angles = std::move(list->angles);
    } else {
      faults->push_back(list.fault());
    }
  }
}

void read_chart_outputs(const OptionTexts& texts, ChartInput* input,
                        std::vector<fault::Fault>* faults) {
  // The reader's message is passed on under this option's own field. On a fault input->paper keeps
  // the value it had.
  if (const std::string* paper = option_text(texts, "paper")) {
    const fault::Result<Paper> read = parse_paper(*paper);
    if (read) {
      input->paper = *read;
    } else {
      faults->push_back({"paper", printable_text(read.fault().message)});
    }
  }
  const std::string* csv = option_text(texts, "csv");
  const std::string* pdf = option_text(texts, "pdf");
  // Each tuple pairs an option with its text and the member to fill. The path is stored before it
  // is checked, so a refused path is still found in *input: callers must look at the status first.
  for (const auto& [field, path, out] :
       {std::tuple{"csv", csv, &input->csv_path}, std::tuple{"pdf", pdf, &input->pdf_path}}) {
    if (path == nullptr) continue;
    *out = *path;
    if (fault::Status named = output_path_fault(std::string("--") + field, *path); !named) {
      faults->push_back(named.fault());
    }
  }
  if (csv != nullptr && pdf != nullptr && same_output_file(*csv, *pdf)) {
    faults->push_back({"pdf", same_output_fault("--csv", "--pdf", *csv)});
  }
}

}  // namespace

// Each step adds to one list and none stops the next, so the order of the calls is the order of
// the faults, and the first is the one printed: head, tolerance, lines, lengths, outputs.
fault::Status read_chart_input(const OptionTexts& texts, ChartInput* input) {
  // The list is copied out of the temporary status, which is gone after this statement; binding a
  // reference to it would dangle.
  std::vector<fault::Fault> faults = resolve_head(texts, &input->choice).faults();
  workshop::ChartRequest& request = input->request;
  request.head = input->choice.head;
  request.forced = input->choice.forced;
  request.base.ratio = input->choice.head.ratio;
  request.base.circles = head_circles(input->choice.head);
  // Set before the option is read, so that a missing or unreadable --tolerance leaves the plan
  // exact.
  request.base.tolerance = EXACT_ONLY;
  if (const std::string* text = option_text(texts, "tolerance")) {
    if (const auto t = parse_arcseconds(*text)) {
      request.base.tolerance = *t;
    } else {
      faults.push_back({"tolerance", "--tolerance " + printable_text(*text) +
                                         ": the tolerance must be seconds of arc, as 10 or 2.5"});
    }
  }
  read_lines(texts, input, &faults);
  read_chart_lengths(texts, input, &faults);
  read_chart_outputs(texts, input, &faults);
  // Only the option's presence counts; its text is not looked at.
  input->json = option_text(texts, "json") != nullptr;
  // The list turns into a Status, and an empty one means success.
  return faults;
}

}  // namespace plates::input
