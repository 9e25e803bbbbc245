// The rings of a designed plate: see plate_rings.h.
#include "plates/render/plate_rings.h"

#include <algorithm>
#include <functional>

#include "plates/render/drilling_list.h"
#include "plates/render/drilling_program.h"
#include "plates/units/drill_clearance.h"
#include "workshop/dial_indexing.h"
#include "workshop/dividing_head.h"
#include "workshop/plate_drilling.h"
#include "workshop/work_tolerance.h"

using plates::units::drill_spacing;
using workshop::circle_capacity;

namespace plates::render {

double ring_diameter_mm(const PlateBlank& blank, uint64_t k) {
  // The outer holes' edge the web inside the plate's edge; each ring the
  // drill and the web inside the one before.
  return blank.outside_mm - blank.drill_mm - 2 * blank.web_mm -
         2 * static_cast<double>(k) * (blank.drill_mm + blank.web_mm);
}

uint64_t ring_capacity(const PlateBlank& blank, uint64_t k) {
  const double d = ring_diameter_mm(blank, k);
  // The inner holes' edge the web outside the bore.
  if (d < blank.bore_mm + blank.drill_mm + 2 * blank.web_mm) return 0;
  const uint64_t holes = circle_capacity(drill_spacing(d, blank.drill_mm, blank.web_mm));
  return holes < 2 ? 0 : std::min(holes, workshop::HEAD_CIRCLE_MAX);
}

std::optional<std::vector<Ring>> lay_out_rings(std::vector<uint64_t> circles,
                                               const PlateBlank& blank) {
  std::sort(circles.begin(), circles.end(), std::greater<>());
  // Each face's rings so far; inwards a ring holds fewer holes, so each
  // circle, the largest first, goes on the first face whose next ring holds
  // it, else on a new face (the other side, then another plate).
  std::vector<std::vector<uint64_t>> faces;
  for (const uint64_t c : circles) {
    if (c > ring_capacity(blank, 0)) return std::nullopt;
    auto face = std::find_if(faces.begin(), faces.end(), [&](const std::vector<uint64_t>& f) {
      return ring_capacity(blank, f.size()) >= c;
    });
    if (face == faces.end()) {
      faces.emplace_back();
      face = faces.end() - 1;
    }
    face->push_back(c);
  }
  std::vector<Ring> rings;
  for (size_t f = 0; f < faces.size(); ++f) {
    for (size_t k = 0; k < faces[f].size(); ++k) {
      rings.push_back({faces[f][k], ring_diameter_mm(blank, k), f / blank.sides + 1,
                       f % blank.sides + 1, k + 1});
    }
  }
  return rings;
}

namespace {

PlateDrilling ring_drilling(const Ring& r) {
  PlateDrilling p{Plate::NUMBER, r.holes, {}, 0, 0, 0};
  for (uint64_t h = 0; h < r.holes; ++h) p.drilled.push_back(h);
  return p;
}

std::string ring_name(const Ring& r) {
  return "plate " + std::to_string(r.plate) + " side " + std::to_string(r.side) + " ring " +
         std::to_string(r.ring);
}

}  // namespace

namespace {

// The dial's plan for a ring's holes on the head: every hole a step, the
// tolerance none (each reading's error stated).
std::optional<workshop::DialPlan> ring_dial(const Ring& r, const workshop::DividingHead& head) {
  if (workshop::dial_readings(head) == 0) return std::nullopt;
  return workshop::dial_indexing(r.holes, head.ratio, 1, head, workshop::EXACT_ONLY);
}

}  // namespace

std::string rings_list_csv(const std::vector<Ring>& rings, const input::DrillingSetup& setup,
                           const workshop::DividingHead& drilled_on) {
  const bool dial = workshop::dial_readings(drilled_on) > 0;
  std::string text = "plate,side,ring,circle,hole,pitch_diameter_mm,angle_deg,x_mm,y_mm";
  text += dial ? ",dial_turns,dial_mark,dial_line\n" : "\n";
  for (const Ring& r : rings) {
    input::DrillingSetup ring_setup = setup;
    ring_setup.diameter_mm = r.pitch_diameter_mm;
    const std::string diameter = units::fixed_text(r.pitch_diameter_mm, 3);
    const std::optional<workshop::DialPlan> plan = ring_dial(r, drilled_on);
    for (const DrillPoint& p : drill_points(ring_drilling(r), ring_setup)) {
      text += std::to_string(r.plate) + "," + std::to_string(r.side) + "," +
              std::to_string(r.ring) + "," + std::to_string(r.holes) + "," +
              std::to_string(p.hole + 1) + "," + diameter + "," + p.angle_deg + "," + p.x + "," +
              p.y;
      if (plan) {
        const workshop::DialReading at =
            workshop::dial_reading(*plan, r.holes, drilled_on.ratio, p.hole);
        text += "," + std::to_string(at.turns) + "," + std::to_string(at.mark) + "," +
                std::to_string(at.line);
      } else if (dial) {
        text += ",,,";
      }
      text += "\n";
    }
  }
  return text;
}

std::optional<uint64_t> rings_dial_error_centiarcsec(const std::vector<Ring>& rings,
                                                     const workshop::DividingHead& drilled_on) {
  if (workshop::dial_readings(drilled_on) == 0) return std::nullopt;
  uint64_t worst = 0;
  for (const Ring& r : rings) {
    if (const auto plan = ring_dial(r, drilled_on)) {
      worst = std::max(worst, workshop::work_error_centiarcsec(plan->error, drilled_on.ratio));
    }
  }
  return worst;
}

std::string rings_program_gcode(const std::vector<Ring>& rings, const input::DrillingSetup& setup,
                                const input::ProgramOptions& options) {
  std::vector<PlateDrilling> drillings;
  drillings.reserve(rings.size());
  ProgramJob job{{"vernier-plates: drilling program for the designed index plate",
                  std::to_string(rings.size()) + " hole circles on rings, the largest outermost"},
                 {}};
  for (size_t i = 0; i < rings.size(); ++i) {
    const Ring& r = rings[i];
    drillings.push_back(ring_drilling(r));
    job.diameters_mm.push_back(r.pitch_diameter_mm);
    job.names.push_back(ring_name(r));
    std::string msg = "Ring " + std::to_string(r.ring) + " of " + std::to_string(r.holes) +
                      " holes, pitch circle " + units::fixed_text(r.pitch_diameter_mm, 3) + " mm";
    if (i > 0 && rings[i - 1].plate != r.plate) {
      msg = "Plate " + std::to_string(rings[i - 1].plate) + " done. Clamp plate " +
            std::to_string(r.plate) + ", origin at its centre. " + msg;
    } else if (i > 0 && rings[i - 1].side != r.side) {
      msg = "Side 1 done. Turn the plate over, origin at its centre. " + msg;
    }
    job.messages.push_back(msg);
  }
  for (const PlateDrilling& d : drillings) job.plates.push_back(&d);
  return drilling_program_gcode(job, setup, options);
}

}  // namespace plates::render
