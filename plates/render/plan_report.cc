// The holes of a pair of plates, and a refusal as JSON: see plan_report.h.
#include "plates/render/plan_report.h"

#include <nlohmann/json.hpp>

#include "plates/input/outside_text.h"
#include "plates/render/plates_to_drill.h"
#include "workshop/plate_drilling.h"

using workshop::CrankSteps;
using workshop::DrilledHoleLists;
using workshop::PlanOption;
using workshop::plate_lattice;
using workshop::TwoPlates;

namespace plates::render {

using Json = nlohmann::ordered_json;

PlatesToDrill plan_drilling(const PlanOption& option, const CrankSteps& steps) {
  const TwoPlates& p = option.plates;
  DrilledHoleLists lists;
  if (option.count != 0) {
    // For the first K steps only, the holes their pairs use.
    lists.letter = option.count_letter;
    lists.number = option.count_number;
  } else if (p.within.num != 0) {
    // A plan within a tolerance keeps its drilled holes.
    for (uint64_t h = 0; h < p.letter_holes; ++h) {
      if (p.letter_set.contains(h)) lists.letter.push_back(h);
    }
    for (uint64_t h = 0; h < p.number_holes; ++h) {
      if (p.number_set.contains(h)) lists.number.push_back(h);
    }
  } else {
    lists =
        drilled_hole_lists(plate_lattice(p.letter_holes, p.number_holes), p.rule, steps.positions);
  }
  return PlatesToDrill{steps.divisions, steps.ratio,
                       plate_drilling_of(Plate::LETTER, p.letter_holes, lists.letter),
                       plate_drilling_of(Plate::NUMBER, p.number_holes, lists.number)};
}

std::string refusal_json_text(const std::optional<std::string>& field, const std::string& message,
                              int status) {
  Json j;
  j["format"] = REFUSAL_JSON_FORMAT;
  j["field"] = field ? Json(*field) : Json(nullptr);
  // As printable_text shows it on the terminal, and valid UTF-8 whatever
  // the arguments held.
  j["message"] = input::printable_text(message);
  j["status"] = status;
  return j.dump(2) + "\n";
}

}  // namespace plates::render
