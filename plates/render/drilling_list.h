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

namespace plates::render {

// The holes to drill on one plate, ascending.
std::vector<DrillPoint> drill_points(const PlateDrilling& plate, const input::DrillingSetup& setup);

std::string drilling_list_csv(const PlatesToDrill& plates, const input::DrillingSetup& setup);

// The list of a plan's one index plate, whose rows name it "index".
std::string one_plate_list_csv(const PlateDrilling& plate, const input::DrillingSetup& setup);

}  // namespace plates::render

#endif  // PLATES_RENDER_DRILLING_LIST_H_
