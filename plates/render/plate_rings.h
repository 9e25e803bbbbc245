// The new hole circles laid out on index plates: concentric rings, the
// largest circles outermost, each ring's holes drillable on its own pitch
// circle by the drill spacing rule (plates/units/drill_clearance.h,
// workshop/plate_drilling.h), the rings at least the drill plus the web
// apart, the outer holes the web inside the plate's edge and the inner ones
// the web outside its bore. Where one face is full (its rings, or the
// PLATE_CIRCLES_MAX circles a plate of a head may have) the circles go on
// to the other face (with two sides) and then to another plate, as many as
// needed: the planner takes any number of plates. And the plate's
// drilling list and drilling program, every ring.
#ifndef PLATES_RENDER_PLATE_RINGS_H_
#define PLATES_RENDER_PLATE_RINGS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plates/input/drilling_setup.h"
#include "plates/input/program_options.h"
#include "plates/render/plates_to_drill.h"
#include "workshop/circle_cover.h"
#include "workshop/dividing_head.h"

namespace plates::render {

struct PlateBlank {
  double outside_mm;  // the plate's outside diameter
  double bore_mm;     // its centre hole
  double drill_mm;
  double web_mm;
  uint64_t sides;  // 1 or 2
};

struct Ring {
  uint64_t holes;
  double pitch_diameter_mm;
  uint64_t plate;  // from 1
  uint64_t side;   // 1 or 2
  uint64_t ring;   // from 1, outermost first
};

// The pitch diameter of ring k (from 0) of a face, and the most holes a
// circle on it holds (0 where the ring is inside the bore's limit).
double ring_diameter_mm(const PlateBlank& blank, uint64_t k);
uint64_t ring_capacity(const PlateBlank& blank, uint64_t k);

// The circles (any order) on rings, largest outermost; empty when a circle
// is larger than the outer ring holds, or when circles that must share a
// face (the pairs of compound indexing, and the pairs of those) cannot.
std::optional<std::vector<Ring>> lay_out_rings(std::vector<uint64_t> circles,
                                               const PlateBlank& blank,
                                               const std::vector<workshop::CoverPair>& pairs = {});

// The drilling list: plate, side, ring, circle, hole (from 1 at the start
// hole), the angle and X, Y from the plate's centre, in mm; and where the
// plate is drilled on a head with a dial (its crank's dial, workshop/
// dial_indexing.h), each hole's reading on it, worked from the start hole:
// the whole turns from the hole before, the mark and the vernier's line.
std::string rings_list_csv(const std::vector<Ring>& rings, const input::DrillingSetup& setup,
                           const workshop::DividingHead& drilled_on);

// The largest error at the work, in hundredths of a second of arc, of the
// dial's readings of every ring's holes on that head; nothing when it has
// no dial.
std::optional<uint64_t> rings_dial_error_centiarcsec(const std::vector<Ring>& rings,
                                                     const workshop::DividingHead& drilled_on);

// The drilling program of every ring, as --gcode writes one: a stop between
// the rings to check them, and to turn the plate over or change it.
std::string rings_program_gcode(const std::vector<Ring>& rings, const input::DrillingSetup& setup,
                                const input::ProgramOptions& options);

}  // namespace plates::render

#endif  // PLATES_RENDER_PLATE_RINGS_H_
