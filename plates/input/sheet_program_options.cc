// The step sheet's and the drilling programs' options: see
// sheet_program_options.h.
#include "plates/input/sheet_program_options.h"

#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "plates/input/drilling_setup.h"
#include "plates/input/plan_options.h"

using plates::units::LengthUnit;
using plates::units::parse_length;

namespace plates::input {

namespace {

// Reads the step sheet's and drilling programs' options in a fixed order and stops at the first
// fault: missing outputs, then the paper, the rotary axis, the numbers, and last the program's own
// checks. The values gather in one GivenProgramValues, which make_program_options turns into the
// settings. Each fault made here carries the field "sheet", so callers tell them apart by their
// words alone.
fault::Fault sheet_fault(std::string message) {
  return {"sheet", std::move(message)};
}

// An option given without the output or the flag it needs; the options
// that need --pdf are said first, then those that need --gcode (the
// rotary axis's among them), then those that need --rotary.
fault::Status needs_fault(const OptionTexts& texts) {
  const bool pdf = option_text(texts, "pdf") != nullptr;
  const bool gcode = option_text(texts, "gcode") != nullptr;
  const bool rotary = option_text(texts, "rotary") != nullptr;
  // Walks the declared rows, so when several options lack the same thing, the one declared first
  // is named, not the one typed first.
  const auto first_given = [&texts](auto needs) -> std::optional<std::string> {
    for (const OptionRow& row : sheet_program_options()) {
      if (needs(row.needs) && option_text(texts, row.field) != nullptr) {
        return "--" + std::string(row.field);
      }
    }
    return std::nullopt;
  };
  if (!pdf) {
    if (auto option = first_given([](OptionNeeds n) { return n == OptionNeeds::PDF; })) {
      return sheet_fault(*option + " needs --pdf");
    }
  }
  if (!gcode) {
    // The rotary options count here too: without --gcode, --rotary alone would not make them
    // useful, so the user hears of --gcode first.
    if (auto option = first_given(
            [](OptionNeeds n) { return n == OptionNeeds::GCODE || n == OptionNeeds::ROTARY; })) {
      return sheet_fault(*option + " needs --gcode");
    }
  }
  if (gcode && !rotary) {
    if (auto option = first_given([](OptionNeeds n) { return n == OptionNeeds::ROTARY; })) {
      return sheet_fault(*option + " needs --rotary");
    }
  }
  return {};
}

// The rotary axis's letter and the way it turns.
fault::Status read_rotary(const OptionTexts& texts, GivenProgramValues* values) {
  // The axis and the direction are read even without --rotary, from their default texts when left
  // out, so those defaults must pass the checks below as well.
  values->rotary = option_text(texts, "rotary") != nullptr;
  const std::string axis = text_or_default(texts, "rotary-axis");
  // The length is tested first, so "AB" is refused although its first letter would pass.
  if (axis.size() != 1 || std::string("ABCabc").find(axis[0]) == std::string::npos) {
    return sheet_fault("--rotary-axis " + axis + ": the rotary axis is A, B or C");
  }
  values->rotary_axis = static_cast<char>(std::toupper(static_cast<unsigned char>(axis[0])));
  const std::string positive = text_or_default(texts, "rotary-positive");
  // Mixed case such as "Cw" is refused. For ccw nothing is set, as the field starts out false.
  if (positive == "cw" || positive == "CW") {
    values->rotary_clockwise = true;
  } else if (positive != "ccw" && positive != "CCW") {
    return sheet_fault("--rotary-positive " + positive +
                       ": positive turns the plate ccw (anticlockwise) or cw (clockwise), seen "
                       "from the spindle");
  }
  return {};
}

}  // namespace

fault::Result<SheetProgramSettings> read_sheet_program_options(const OptionTexts& texts,
                                                               LengthUnit unit) {
  if (fault::Status needs = needs_fault(texts); !needs) return needs.faults();
  SheetProgramSettings s{};
  const fault::Result<Paper> paper = parse_paper(text_or_default(texts, "paper"));
  // The paper's own fault names the field "paper"; only its words are kept, under "sheet".
  if (!paper) return sheet_fault(paper.fault().message);
  s.paper = *paper;
  GivenProgramValues values;
  if (fault::Status rotary = read_rotary(texts, &values); !rotary) return rotary.faults();
  // Pairs each option with the place its number goes. The order decides which of two bad numbers
  // is reported: depth before feed.
  const std::pair<const char*, std::optional<double>*> numbers[] = {
      {"depth", &values.depth},     {"peck", &values.peck},
      {"feed", &values.feed},       {"safe-height", &values.safe_height},
      {"retract", &values.retract}, {"change-height", &values.change_height},
      {"spindle", &values.spindle}};
  for (const auto& [field, value] : numbers) {
    const std::string* text = option_text(texts, field);
    // An option left out keeps its empty value, for which make_program_options takes the default.
    if (text == nullptr) continue;
    *value = parse_length(*text);
    if (!*value) return sheet_fault(not_a_length("--" + std::string(field), *text));
  }
  // The numbers are still in the user's unit here; the checks between them, such as the safe
  // height against the R plane, happen in this call, and the result is in mm.
  const fault::Result<ProgramOptions> program = make_program_options(values, unit);
  if (!program) return sheet_fault(program.fault().message);
  s.program = *program;
  return s;
}

}  // namespace plates::input
