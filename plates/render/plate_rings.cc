// The rings of a designed plate: see plate_rings.h.
#include "plates/render/plate_rings.h"

#include <algorithm>
#include <functional>
#include <tuple>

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

namespace {

// The circles that must share a face, each group descending, the groups by
// their largest circle descending: a circle alone is a group of one.
std::vector<std::vector<uint64_t>> face_groups(const std::vector<uint64_t>& circles,
                                               const std::vector<workshop::CoverPair>& pairs) {
  std::vector<size_t> root(circles.size());
  for (size_t i = 0; i < root.size(); ++i) root[i] = i;
  const std::function<size_t(size_t)> find = [&](size_t i) {
    return root[i] == i ? i : root[i] = find(root[i]);
  };
  const auto index = [&](uint64_t c) {
    return static_cast<size_t>(std::find(circles.begin(), circles.end(), c) - circles.begin());
  };
  for (const workshop::CoverPair& p : pairs) {
    const size_t a = index(p.first), b = index(p.second);
    if (a < circles.size() && b < circles.size()) root[find(a)] = find(b);
  }
  std::vector<std::vector<uint64_t>> groups;
  std::vector<size_t> group_of(circles.size(), SIZE_MAX);
  for (size_t i = 0; i < circles.size(); ++i) {
    size_t& g = group_of[find(i)];
    if (g == SIZE_MAX) {
      g = groups.size();
      groups.emplace_back();
    }
    groups[g].push_back(circles[i]);
  }
  return groups;  // circles descend, so each group and the groups' firsts do
}

// Whether a face's circles, descending, each fit its ring, and are no more
// than a plate of a head may have: the compound search pairs every two
// circles of a face, and a face of the design is a plate `--have` and the
// heads file take back.
bool face_fits(const std::vector<uint64_t>& face, const PlateBlank& blank) {
  if (face.size() > workshop::PLATE_CIRCLES_MAX) return false;
  for (size_t k = 0; k < face.size(); ++k) {
    if (face[k] > ring_capacity(blank, k)) return false;
  }
  return true;
}

using Faces = std::vector<std::vector<uint64_t>>;

std::vector<uint64_t> merged(const std::vector<uint64_t>& face, const std::vector<uint64_t>& more) {
  std::vector<uint64_t> both = face;
  both.insert(both.end(), more.begin(), more.end());
  std::sort(both.begin(), both.end(), std::greater<>());
  return both;
}

// Each group of circles, the largest first, on the first face whose rings
// hold it with those there, else on a new face (the other side, then
// another plate); empty when a group fits no face. Inwards a ring holds
// fewer holes, so a circle alone goes on the first face whose next ring
// holds it.
std::optional<Faces> faces_of(const Faces& groups, const PlateBlank& blank) {
  Faces faces;
  for (const std::vector<uint64_t>& group : groups) {
    auto face = std::find_if(faces.begin(), faces.end(), [&](const std::vector<uint64_t>& f) {
      return face_fits(merged(f, group), blank);
    });
    if (face == faces.end()) {
      if (!face_fits(group, blank)) return std::nullopt;
      faces.emplace_back();
      face = faces.end() - 1;
    }
    *face = merged(*face, group);
  }
  return faces;
}

bool on_face(const std::vector<uint64_t>& face, uint64_t c) {
  return std::find(face.begin(), face.end(), c) != face.end();
}

// Where the pairs' groups fit on no face: each pair, the largest first, on
// the first face that has both, else on the first that has one and holds
// the other, else on the first that holds both, else on a new face; then
// each circle not yet on a face, on the first that holds it. A circle may
// so be drilled on more than one face. Every circle fits the outer ring.
Faces shared_faces(const std::vector<uint64_t>& circles, std::vector<workshop::CoverPair> pairs,
                   const PlateBlank& blank) {
  std::sort(pairs.begin(), pairs.end(),
            [](const workshop::CoverPair& p, const workshop::CoverPair& q) {
              return std::tie(p.first, p.second) > std::tie(q.first, q.second);
            });
  Faces faces;
  const auto put = [&](const std::vector<uint64_t>& have, const std::vector<uint64_t>& add) {
    for (std::vector<uint64_t>& f : faces) {
      const bool has =
          std::all_of(have.begin(), have.end(), [&](uint64_t c) { return on_face(f, c); });
      if (has && face_fits(merged(f, add), blank)) {
        f = merged(f, add);
        return true;
      }
    }
    return false;
  };
  for (const workshop::CoverPair& p : pairs) {
    if (put({p.first, p.second}, {}) || put({p.first}, {p.second}) || put({p.second}, {p.first}) ||
        put({}, {p.first, p.second})) {
      continue;
    }
    // Two circles that no face holds together (the cover chooses none):
    // each is laid out alone below.
    if (face_fits({p.first, p.second}, blank)) faces.push_back({p.first, p.second});
  }
  for (const uint64_t c : circles) {
    if (put({c}, {}) || put({}, {c})) continue;
    faces.push_back({c});
  }
  return faces;
}

}  // namespace

std::optional<std::vector<Ring>> lay_out_rings(std::vector<uint64_t> circles,
                                               const PlateBlank& blank,
                                               const std::vector<workshop::CoverPair>& pairs) {
  std::sort(circles.begin(), circles.end(), std::greater<>());
  if (!circles.empty() && circles.front() > ring_capacity(blank, 0)) return std::nullopt;
  std::optional<Faces> faces = faces_of(face_groups(circles, pairs), blank);
  if (!faces) faces = shared_faces(circles, pairs, blank);
  std::vector<Ring> rings;
  for (size_t f = 0; f < faces->size(); ++f) {
    const std::vector<uint64_t>& face = (*faces)[f];
    for (size_t k = 0; k < face.size(); ++k) {
      rings.push_back(
          {face[k], ring_diameter_mm(blank, k), f / blank.sides + 1, f % blank.sides + 1, k + 1});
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
