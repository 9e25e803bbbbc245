// The tolerance a plan may have, in seconds of arc at the work, held exactly.
// (The text a user types for it, and the text of a tolerance or an error
// in seconds of arc, are plates/units/tolerance_text.h's.)
//
// A crank error of e turns is e/R turns at the work, e*1296000/R seconds of
// arc; a tolerance of S seconds at the work allows S*R/1296000 turns at the
// crank. The tolerance is a decimal as the user typed it, kept as the
// fraction it denotes, so that "within tolerance" is decided by
// cross-multiplying integers.
#ifndef WORKSHOP_WORK_TOLERANCE_H_
#define WORKSHOP_WORK_TOLERANCE_H_

#include <cstdint>
#include <optional>

#include "workshop/exact_math.h"

namespace workshop {

constexpr uint64_t ARCSEC_PER_TURN = 1296000;
// Six decimals are more than any dividing head holds; a degree of tolerance
// is already no vernier at all.
constexpr int TOLERANCE_MAX_DECIMALS = 6;
constexpr uint64_t TOLERANCE_MAX_ARCSEC = 3600;

struct ArcSeconds {
  uint64_t num;  // seconds of arc = num / den
  uint64_t den;  // a power of ten, at most 10^TOLERANCE_MAX_DECIMALS
};

constexpr ArcSeconds EXACT_ONLY{0, 1};

// Whether a crank error (in turns) is at most the tolerance at the work on a
// head of the given ratio.
bool within_tolerance(Fraction crank_error, uint64_t ratio, ArcSeconds tolerance);

// The tolerance at the crank, in turns: S*R/1296000, reduced.
Fraction crank_tolerance(ArcSeconds tolerance, uint64_t ratio);

// The crank error at the work, in hundredths of a second of arc, rounded up:
// a tolerance of that many hundredths admits the error.
uint64_t work_error_centiarcsec(Fraction crank_error, uint64_t ratio);

}  // namespace workshop

#endif  // WORKSHOP_WORK_TOLERANCE_H_
