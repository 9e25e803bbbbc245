// The drilling programs: G-code that drills the holes of the plates on a CNC
// mill, in the dialect that most hobby and industrial controls accept (G20 or
// G21, G90, the G81 drilling cycle, G83 for pecking, G4 for a dwell, M0 and
// M30).
//
// One file holds a program for each plate, one after the other, with a stop
// (M0) and a message between them for changing the plate. Before every
// stop for the operator the spindle is stopped, the tool stands at the
// change height, clear of the work and the clamps, and a rotary axis stands
// where the message says; after cycle start the spindle is started and
// given a dwell to come up to speed before the tool goes down. The program
// starts by raising the tool to the change height and ends there. The work origin is
// the plate's centre, X0 Y0, on its top face, Z0; 0 degrees is +Y and angles
// run clockwise, as in the drilling list and the drawing. Every hole comes
// from drill_points(), so the program and the drilling list give it the same
// X and Y, digit for digit.
//
// On a mill the holes are visited round the circle, starting from the hole
// nearest to where the spindle stands, and in the direction that leaves out
// the longer of that hole's two gaps: the shortest tour of points on a
// circle from there. For a rotary axis (--rotary) the spindle stays at X0 and
// Y on the pitch radius, and the rotary axis's word (C unless told
// otherwise, RS274's axis for a turn about Z; A or B; in degrees) turns each
// hole under it; the axis is taken to be parallel to the spindle (a rotary
// table lying flat), and the header says so. The holes then come
// in ascending angle, so that the axis always reaches a position from the
// same side and its backlash does not enter.
//
// Every value is checked as the program writes it, rounded to its decimals:
// a feed, a depth, a peck, an R plane or a safe height that would be written
// as 0, a safe height that would not be above the R plane, or a change
// height below the safe height, is refused.
#ifndef PLATES_RENDER_DRILLING_PROGRAM_H_
#define PLATES_RENDER_DRILLING_PROGRAM_H_

#include <optional>
#include <string>
#include <vector>

#include "plates/input/drilling_setup.h"
#include "plates/input/program_options.h"
#include "plates/render/plates_to_drill.h"

namespace plates::render {

// A plate to drill, and what its program's comments call the job.
struct ProgramJob {
  std::vector<std::string> about;  // comment lines at the top: the plan, the source
  std::vector<const PlateDrilling*> plates;
  bool one_plate = false;  // the index plate of a plan that needs no second
  // The rings of a designed plate (plate_rings.h): where given, one for
  // each plate of the job, its pitch circle, its name in the comments
  // ("ring 2") and the message at the stop before it (the first's unused).
  std::vector<long double> diameters_mm = {};
  std::vector<std::string> names = {};
  std::vector<std::string> messages = {};
};

// Both plates of a checked division table, letter plate first.
ProgramJob table_program_job(const std::string& table_name, const PlatesToDrill& plates);

std::string drilling_program_gcode(const ProgramJob& job, const input::DrillingSetup& setup,
                                   const input::ProgramOptions& options);

}  // namespace plates::render

#endif  // PLATES_RENDER_DRILLING_PROGRAM_H_
