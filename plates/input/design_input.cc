// vernier-plates design's plate: see design_input.h.
#include "plates/input/design_input.h"

#include <tuple>

#include "plates/input/drilling_setup.h"
#include "plates/input/output_file.h"
#include "plates/input/outside_text.h"

using plates::units::fixed_text;
using plates::units::parse_length;

namespace plates::input {

namespace {

// The largest plate a design is made for, in mm.
constexpr double DESIGN_OUTSIDE_MAX_MM = 2000;

using fault::Fault;
using fault::Hint;

// *out is written only for a number within low to high, both included. An absent or refused option
// leaves the caller's value, which is how the defaults in DesignPlate survive.
void read_length_into(const OptionTexts& texts, const char* name, double low, double high,
                      double* out, std::vector<fault::Fault>* faults) {
  const std::string* text = option_text(texts, name);
  if (text == nullptr) return;
  const std::optional<double> value = parse_length(*text);
  const std::string option = "--" + std::string(name);
  if (!value) {
    faults->push_back({name, not_a_length(option, *text), fault::Hint::HELP});
  } else if (!(*value >= low && *value <= high)) {
    // The negated range sends a NaN here as well.
    faults->push_back({name, option + " " + printable_text(*text) + ": give from " +
                                 fixed_text(low, 3) + " to " + fixed_text(high, 3) + " mm"});
  } else {
    *out = *value;
  }
}

// The methods of a comma-separated list, each once; false where a name is
// none of them.
bool read_methods(const std::string& text, DesignPlate* plate) {
  // Kept only to notice "simple" given twice; its value goes no further, as the simple method is
  // always used.
  bool simple = false;
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    const std::string name = text.substr(from, comma == std::string::npos ? comma : comma - from);
    bool* seen = name == "simple"         ? &simple
                 : name == "compound"     ? &plate->compound
                 : name == "differential" ? &plate->differential
                                          : nullptr;
    // A flag already set means a repeated name, so "compound,compound" is refused. The plate must
    // therefore come in with both flags false. Names before a bad one stay set: "compound,x"
    // returns false with compound true.
    if (seen == nullptr || *seen) return false;
    *seen = true;
    if (comma == std::string::npos) return true;
    from = comma + 1;
  }
}

}  // namespace

fault::Status read_design_plate(const OptionTexts& texts, DesignPlate* plate) {
  std::vector<fault::Fault> faults;
  // Tested here because read_length_into() passes over a missing option in silence and would leave
  // outside_mm at 0.
  if (option_text(texts, "diameter") == nullptr) {
    faults.push_back(
        {"diameter", "--diameter is required: the plate's outside diameter", fault::Hint::HELP});
  }
  read_length_into(texts, "diameter", 1, DESIGN_OUTSIDE_MAX_MM, &plate->outside_mm, &faults);
  read_length_into(texts, "bore", 0, DESIGN_OUTSIDE_MAX_MM, &plate->bore_mm, &faults);
  read_length_into(texts, "drill", 0.1, static_cast<double>(MAX_DRILL_MM), &plate->drill_mm,
                   &faults);
  read_length_into(texts, "web", 0, static_cast<double>(MAX_DRILL_MM), &plate->web_mm, &faults);
  if (const std::string* sides = option_text(texts, "sides")) {
    if (*sides == "1" || *sides == "2") {
      plate->sides = *sides == "1" ? 1 : 2;
    } else {
      faults.push_back({"sides", "--sides " + printable_text(*sides) + ": give 1 or 2"});
    }
  }
  if (const std::string* methods = option_text(texts, "methods")) {
    if (!read_methods(*methods, plate)) {
      faults.push_back({"methods", "--methods " + printable_text(*methods) +
                                       ": give simple, compound or differential, comma-separated "
                                       "(simple is always used)"});
    }
  }
  // Compared only when nothing has failed so far: with --diameter missing, outside_mm is 0 and the
  // bore would draw a second, misleading fault. The default bore counts too, so --diameter 8 alone
  // is refused, as 10 >= 8.
  if (faults.empty() && plate->bore_mm >= plate->outside_mm) {
    faults.push_back({"bore", "--bore " + fixed_text(plate->bore_mm, 3) +
                                  ": the bore must be smaller than the plate"});
  }
  // The pointers lead into *plate, so the loops below fill and compare its own members. The order
  // here is the order of the faults.
  std::vector<std::pair<const char*, std::string*>> outputs = {{"svg", &plate->svg_path},
                                                               {"csv", &plate->csv_path},
                                                               {"gcode", &plate->gcode_path},
                                                               {"pdf", &plate->pdf_path}};
  for (const auto& [field, out] : outputs) {
    const std::string* path = option_text(texts, field);
    if (path == nullptr) continue;
    *out = *path;
    if (fault::Status named = output_path_fault(std::string("--") + field, *path); !named) {
      faults.push_back(named.fault());
    }
  }
  // Each pair is compared once, and the fault goes to the later option: the same file for --svg
  // and --pdf is reported under "pdf". Outputs not asked for are empty and must be skipped, or two
  // of them could count as one file.
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t k = i + 1; k < outputs.size(); ++k) {
      if (!outputs[i].second->empty() && !outputs[k].second->empty() &&
          same_output_file(*outputs[i].second, *outputs[k].second)) {
        faults.push_back({outputs[k].first, same_output_fault(std::string("--") + outputs[i].first,
                                                              std::string("--") + outputs[k].first,
                                                              *outputs[i].second)});
      }
    }
  }
  return faults;
}

// Kept apart from read_design_plate() because it needs the head as well. Without the differential
// any head passes. A head that takes a train but has one gear gets the message about --gears, and
// a head that takes none gets the other.
fault::Status check_design_methods(const DesignPlate& plate, const workshop::DividingHead& head) {
  if (!plate.differential || (head.takes_train && head.gears.size() >= 2)) return {};
  return Fault{"methods",
               head.takes_train
                   ? "--methods differential: the head's change gears are too few "
                     "for a train (give --gears)"
                   : "--methods differential: the head takes no gear train to its plate"};
}

}  // namespace plates::input
