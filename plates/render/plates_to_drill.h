// The plates to drill, as every renderer takes them: the divisions of a
// turn, the head's ratio, and for each plate its holes and those of them
// to drill, with the nearest two. A checked table gives them (the reader's
// plates_to_drill()), and so does a plan (plan_drilling()),
// so that the drilling list, the drawing, the programs and the step sheet
// are made alike from either, and know neither a table nor a search. The
// renderers' types of what is drilled are all here: a plate's drilling,
// the plates to drill, and a hole to drill as the list shows it.
#ifndef PLATES_RENDER_PLATES_TO_DRILL_H_
#define PLATES_RENDER_PLATES_TO_DRILL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plates/fault/fault.h"
#include "plates/input/drilling_setup.h"
#include "plates/render/hole_label.h"
#include "workshop/plan_search.h"

namespace plates::render {

// One plate and the holes to drill in it.
struct PlateDrilling {
  Plate plate;
  uint64_t holes;                 // on the plate
  std::vector<uint64_t> drilled;  // the holes to drill, ascending, 0-based
  // The closest two neighbouring drilled holes, nearest_steps pitches apart
  // (the first such pair going round from hole 0); nearest_steps is 0 when
  // fewer than two holes are drilled.
  uint64_t nearest_steps;
  uint64_t nearest_first;
  uint64_t nearest_second;
};

// Divisions from first to last, both included: those a table's plates do
// not reach, as the summary and the step sheet name them.
struct DivisionRange {
  uint64_t first;
  uint64_t last;

  bool operator==(const DivisionRange&) const = default;
};

struct PlatesToDrill {
  uint64_t divisions = 0;  // N
  // Crank turns for a turn of the work where the plates sit on a dividing
  // head's crank; 1 on the spindle.
  uint64_t ratio = 1;
  PlateDrilling letter{};  // A holes
  PlateDrilling number{};  // B holes
};

// The drilling of a two-plate option: which holes each plate has drilled,
// and the nearest two.
PlatesToDrill plan_drilling(const workshop::PlanOption& option, const workshop::CrankSteps& steps);

// One plate's drilling from its drilled holes, ascending: the nearest two.
PlateDrilling plate_drilling_of(Plate plate, uint64_t holes, std::vector<uint64_t> drilled);

// Why the plates cannot be drilled as set up: the nearest two holes of a plate
// stand closer, centre to centre, than the drill is wide, so it would break
// from one into the other. Names the holes, and a drill and a pitch circle
// that would do, as a fault of the "drill".
fault::Status check_drill_clearance(const PlatesToDrill& plates, const input::DrillingSetup& setup);

// "A to I", "1, 3 to 5, 9": the holes by their labels, runs of neighbours
// joined.
std::string hole_list(Plate plate, const std::vector<uint64_t>& holes);

// One hole to drill, as the drilling list and the programs show it
// (drill_points(), drilling_list.h): the angle and X, Y as text in the
// user's unit, rounded once.
struct DrillPoint {
  uint64_t hole;          // 0-based on its plate
  std::string label;      // "A", "12"
  std::string angle_deg;  // "12.5000"
  std::string x;          // from the plate's centre
  std::string y;
};

}  // namespace plates::render

#endif  // PLATES_RENDER_PLATES_TO_DRILL_H_
