// How close drilled holes may come on a plate.
//
// Both plates are drilled on one pitch circle of diameter D. Two holes of a
// plate of P holes that lie d holes apart (the short way round) are
// D*sin(pi*d/P) apart centre to centre; they can both be drilled when that is
// at least the drill W plus the web X, the least metal left between them.
// This is geometry, and uses double; it never decides alignment or error.
// Each plate size is turned into the least gap in holes once, so that the
// search itself compares integers only.
#ifndef WORKSHOP_DRILL_SPACING_H_
#define WORKSHOP_DRILL_SPACING_H_

#include <cstdint>

struct DrillSpacing {
  double diameter_mm;  // D, of the pitch circle
  double drill_mm;     // W
  double web_mm;       // X
};

// The centre distance of two holes d holes apart on a plate of P holes.
double hole_distance_mm(double diameter_mm, uint64_t d, uint64_t plate_holes);

// The least gap d (in holes, 1 <= d <= P/2) at which two holes of a plate of
// P holes can both be drilled; NO_SECOND_HOLE when not even opposite holes
// can (P < 2, or D < W + X).
constexpr uint64_t NO_SECOND_HOLE = UINT64_MAX;
uint64_t least_drillable_gap(const DrillSpacing& spacing, uint64_t plate_holes);

// The most holes that fit round a whole circle: floor(pi / asin((W + X)/D)),
// 1 when D < W + X.
uint64_t circle_capacity(const DrillSpacing& spacing);

#endif  // WORKSHOP_DRILL_SPACING_H_
