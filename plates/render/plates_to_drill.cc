// The plates to drill: see plates_to_drill.h.
#include "plates/render/plates_to_drill.h"

#include <cmath>
#include <utility>

#include "plates/render/hole_geometry.h"
#include "workshop/plate_drilling.h"

using workshop::CrankSteps;
using workshop::DrilledHoleLists;
using workshop::PlanOption;
using workshop::plate_lattice;
using workshop::TwoPlates;

namespace plates::render {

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

PlateDrilling plate_drilling_of(Plate plate, uint64_t holes, std::vector<uint64_t> drilled) {
  PlateDrilling p{plate, holes, std::move(drilled), 0, 0, 0};
  const std::vector<uint64_t>& d = p.drilled;
  if (d.size() < 2) return p;
  for (size_t i = 0; i < d.size(); ++i) {
    const bool last = i + 1 == d.size();
    const uint64_t next = last ? d.front() : d[i + 1];
    const uint64_t steps = last ? p.holes - d[i] + d.front() : d[i + 1] - d[i];
    if (p.nearest_steps == 0 || steps < p.nearest_steps) {
      p.nearest_steps = steps;
      p.nearest_first = d[i];
      p.nearest_second = next;
    }
  }
  return p;
}

fault::Status check_drill_clearance(const PlatesToDrill& plates,
                                    const input::DrillingSetup& setup) {
  // The plate whose nearest holes are too close, the letter plate first; the
  // drill and the pitch circle that would do must do for both plates.
  const PlateDrilling* crowded = nullptr;
  double chord_of_crowded = 0;
  double least_chord = 0;
  bool any = false;
  for (const PlateDrilling* p : {&plates.letter, &plates.number}) {
    if (p->drilled.size() < 2) continue;
    const double chord =
        chord_length(p->nearest_steps, p->holes, static_cast<double>(setup.diameter_mm));
    if (!any || chord < least_chord) least_chord = chord;
    any = true;
    if (crowded == nullptr && chord < setup.drill_mm) {
      crowded = p;
      chord_of_crowded = chord;
    }
  }
  if (crowded == nullptr) return {};
  std::string text = "holes " + hole_label(crowded->plate, crowded->nearest_first) + " and " +
                     hole_label(crowded->plate, crowded->nearest_second) + " of the " +
                     (crowded->plate == Plate::LETTER ? "letter" : "number") + " plate are " +
                     format_length(chord_of_crowded, setup.unit, 3) +
                     " apart, centre to centre: a " + format_length(setup.drill_mm, setup.unit, 3) +
                     " drill would break from one into the other. Take a drill under " +
                     format_length(least_chord, setup.unit, 3);
  // The distances grow with the pitch circle: the circle on which the
  // nearest holes stand the drill's width apart, rounded up to what is shown.
  // In double, as the drawing's lengths, to round alike on every platform.
  const double needed_mm =
      static_cast<double>(setup.diameter_mm) * static_cast<double>(setup.drill_mm) / least_chord;
  if (needed_mm <= input::MAX_DIAMETER_MM) {
    const int decimals = setup.unit == units::LengthUnit::INCH ? 2 : 1;
    const double scale = decimals == 2 ? 100 : 10;
    const long double shown =
        std::ceil(static_cast<double>(length_in_unit(needed_mm, setup.unit)) * scale) / scale;
    text += " or a pitch circle of at least " + units::fixed_text(shown, decimals) + " " +
            unit_name(setup.unit);
  }
  return fault::Fault{"drill", text};
}

std::string hole_list(Plate plate, const std::vector<uint64_t>& holes) {
  std::string text;
  for (size_t i = 0; i < holes.size();) {
    size_t end = i;
    while (end + 1 < holes.size() && holes[end + 1] == holes[end] + 1) ++end;
    if (!text.empty()) text += ", ";
    text += hole_label(plate, holes[i]);
    if (end > i) text += (end == i + 1 ? ", " : " to ") + hole_label(plate, holes[end]);
    i = end + 1;
  }
  return text;
}

}  // namespace plates::render
