// The angle of a division, and the pitches of the plates it is formed from.
//
// The angle column of a division table is defined by the x87 unit's steps:
// 360/N in extended precision, stored as a double, then d times that, the
// same way. The planners and the table reader on x86-64 take those steps as
// they are (division_angle.cc). WebAssembly has no extended precision, so
// the web page's build defines VERNIER_PORTABLE_DIVISION_ANGLE and compiles
// division_angle_portable.cc instead: the same two roundings done with
// integers (x87_rounding.h), so that the page's tables carry the same
// angles, to the bit. The build chooses one of the two sources and defines
// the macro with it; each refuses to compile with the other's setting.
//
// Whether two holes are in line at an angle is the alignment rule's
// (alignment.h), which only the x87 build has.
#ifndef TABLE_DIVISION_ANGLE_H_
#define TABLE_DIVISION_ANGLE_H_

#include <cstdint>

#ifdef VERNIER_PORTABLE_DIVISION_ANGLE
#include "table/x87_rounding.h"
#endif

namespace table {

constexpr double FULL_TURN = 360.0;

struct PlatePitches {
  uint32_t divisions;     // N
  uint64_t letter_holes;  // A
  uint64_t number_holes;  // B
  double division_step;   // 360/N
  double letter_pitch;    // 360/A
  double number_pitch;    // 360/B
};

PlatePitches plate_pitches(uint32_t N, uint64_t A, uint64_t B);

// theta = i * 360/N, rounded to a double. Inline: the planner and the table
// writer take it once a division, and a call would cost as much as the
// product.
inline double division_angle(const PlatePitches& p, uint64_t i) {
#ifdef VERNIER_PORTABLE_DIVISION_ANGLE
  return x87::product(i, p.division_step);
#else
  return static_cast<double>(static_cast<long double>(i) * p.division_step);
#endif
}

}  // namespace table

#endif  // TABLE_DIVISION_ANGLE_H_
