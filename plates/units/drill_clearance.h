// The drill's spacing as the planning core takes it, made from the lengths
// at the edge: the least angle between two drillable holes, asin((W+X)/D)/pi
// of a turn, rounded up to units of 2^-52 (workshop/plate_drilling.h). It is
// found with integers only (a bisection on the fixed-point sine of
// turn_sine.h), so the command and the web page get the same bits, and with
// it the same plan. Here too are the lengths the report derives from a
// spacing of holes by the same rule: their distance, and the pitch circle or
// drill with which they would be drillable.
#ifndef PLATES_UNITS_DRILL_CLEARANCE_H_
#define PLATES_UNITS_DRILL_CLEARANCE_H_

#include <cstdint>

#include "workshop/exact_math.h"
#include "workshop/plan_search.h"
#include "workshop/plate_drilling.h"

namespace plates::units {

// The spacing for a pitch circle of diameter_mm, a drill and a web. The
// lengths are taken in units of 2^-52 mm, the diameter rounded down and the
// drill and web up, so that the rule only ever errs on the strict side.
workshop::DrillSpacing drill_spacing(double diameter_mm, double drill_mm, double web_mm);

// Whether two holes can be drilled at all, opposite each other: W + X <= D.
bool leaves_room(const workshop::DrillSpacing& spacing);

// The centre distance of two holes gap (a fraction of a turn, at most a
// half) apart on a pitch circle of diameter_mm.
double hole_distance_mm(double diameter_mm, workshop::Fraction gap);

// An option's nearest two drilled holes in mm centre to centre on the pitch
// circle; 0 when no plate has two.
double nearest_spacing_mm(const workshop::PlanOption& option, double diameter_mm);

// The least pitch circle, in tenths of a mm, on which holes gap apart can be
// drilled with the spacing's drill and web; above 2000 mm it is only an
// estimate, as no circle so large is taken.
double least_diameter_mm(workshop::Fraction gap, const workshop::DrillSpacing& spacing);

// The largest drill, in hundredths of a mm, with which holes gap apart can
// be drilled on the spacing's pitch circle with its web; 0 when none.
double largest_drill_mm(workshop::Fraction gap, const workshop::DrillSpacing& spacing);

}  // namespace plates::units

#endif  // PLATES_UNITS_DRILL_CLEARANCE_H_
