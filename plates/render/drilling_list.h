// The drilling list: one CSV row per hole to drill, letter plate first, for a
// spreadsheet, a DRO or a CNC program. Columns: plate, label, the angle in
// degrees with 4 decimals, the same angle in whole degrees, minutes and
// seconds (to hundredths), and X, Y of the hole's centre from the plate's
// centre, with 0 degrees at the top (positive Y) and angles clockwise.
//
// The drilling program (drilling_program.h) takes its coordinates from
// drill_points() too, so the list and the program give every hole the same
// numbers, digit for digit.
#ifndef PLATES_RENDER_DRILLING_LIST_H_
#define PLATES_RENDER_DRILLING_LIST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "plates/input/drilling_setup.h"
#include "plates/render/plates_to_drill.h"

// One hole to drill, as the list shows it: the angle and X, Y as text in the
// user's unit, rounded once.
struct DrillPoint {
  uint64_t hole;          // 0-based on its plate
  std::string label;      // "A", "12"
  std::string angle_deg;  // "12.5000"
  std::string x;          // from the plate's centre
  std::string y;
};

// The holes to drill on one plate, ascending.
std::vector<DrillPoint> drill_points(const PlateDrilling& plate, const DrillingSetup& setup);

std::string drilling_list_csv(const PlatesToDrill& plates, const DrillingSetup& setup);

// The list of a plan's one index plate, whose rows name it "index".
std::string one_plate_list_csv(const PlateDrilling& plate, const DrillingSetup& setup);

#endif  // PLATES_RENDER_DRILLING_LIST_H_
