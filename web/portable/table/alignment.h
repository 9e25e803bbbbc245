// The web build's stand-in for table/alignment.h, found first on its
// include path: the part of it that the workshop planner's table writer
// uses, the pitches and the angle of a division, with the x87 roundings
// done in integers (x87_rounding.h), so that the page's tables carry the
// same angles, to the bit, as those vernier-plates writes on x86-64. The
// alignment rule itself, which only vernier's own search and the reading of
// its tables need, is not here.
#ifndef TABLE_ALIGNMENT_H_
#define TABLE_ALIGNMENT_H_

#include <cstdint>

#include "table/hole_pair.h"
#include "x87_rounding.h"

constexpr double FULL_TURN = 360.0;

struct PlatePitches {
  uint32_t divisions;     // N
  uint64_t letter_holes;  // A
  uint64_t number_holes;  // B
  double division_step;   // 360/N
  double letter_pitch;    // 360/A
  double number_pitch;    // 360/B
};

inline PlatePitches plate_pitches(uint32_t N, uint64_t A, uint64_t B) {
  constexpr uint64_t TURN = 360;
  return PlatePitches{
      N, A, B, x87::quotient(TURN, N), x87::quotient(TURN, A), x87::quotient(TURN, B)};
}

// theta = i * 360/N, rounded to a double.
inline double division_angle(const PlatePitches& p, uint64_t i) {
  return x87::product(i, p.division_step);
}

#endif  // TABLE_ALIGNMENT_H_
