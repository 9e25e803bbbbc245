// The drawing: both plates side by side on one SVG page, at 1:1 so that a
// print at actual size can be laid on the blank and centre-punched through.
//
// The page is measured in millimetres (width and height in mm, one user unit
// of the viewBox per mm). Each plate has its outline, a centre cross, the
// pitch circle and only the holes to drill, each labelled; the starting holes
// A and 1 carry a red ring and the word START. A title block gives N, A and
// B, the lengths, the orientation and a bar to check the print's scale.
//
// Holes are circles of class "hole" with data-plate and data-label, the
// outlines and pitch circles circles of class "outline" and "pitch-circle",
// so that a program (and the tests) can read the drawing back.
#ifndef PLATES_RENDER_PLATE_DRAWING_H_
#define PLATES_RENDER_PLATE_DRAWING_H_

#include <cstdint>
#include <string>

#include "plates/input/drilling_setup.h"
#include "plates/render/plates_to_drill.h"

// The rim of steel between the pitch circle and the plate's edge.
double plate_rim_mm(const DrillingSetup& setup);

std::string plate_drawing_svg(const std::string& table_name, const PlatesToDrill& plates,
                              const DrillingSetup& setup);

// The drawing of a plan's one index plate, holes numbered from 1, for N
// divisions on a head of that ratio (1: on the spindle).
std::string one_plate_drawing_svg(uint64_t divisions, uint64_t ratio, const PlateDrilling& plate,
                                  const DrillingSetup& setup);

#endif  // PLATES_RENDER_PLATE_DRAWING_H_
