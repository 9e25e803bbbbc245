// Steps of an angle: each step turns the work by A instead of 1/N of a turn.
//
// A is read as typed ("37.5" degrees, "37d30m", "7d20m15s", "90m", "15s";
// decimals in the last part only) and held exactly, in seconds of arc as a
// fraction. The steps visit the positions k/N' of a turn, where
// A/1296000" = k/N' in lowest terms: N' = 1296000 / gcd(A, 1296000) for A in
// whole seconds. In N' steps the work goes round k times and stands at each
// of those positions once, so any method that divides a turn into N' and
// steps k at a time serves.
#ifndef WORKSHOP_ANGLE_STEPS_H_
#define WORKSHOP_ANGLE_STEPS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace workshop {

constexpr int ANGLE_MAX_DECIMALS = 6;

struct AngleStep {
  uint64_t arcsec_num;  // A in seconds of arc = num / den
  uint64_t arcsec_den;  // in lowest terms: a divisor of a power of ten
  uint64_t positions;   // N'
  uint64_t laps;        // k
};

// The step of an angle from 0 (excluded) to 360 degrees (excluded) whose N'
// is at most max_positions; empty with the complaint otherwise.
struct AngleReading {
  std::optional<AngleStep> step;
  std::string complaint;
};
AngleReading parse_angle(std::string_view text, uint64_t max_positions);

// The angle in seconds of arc as text: "135000", "26415.5".
std::string angle_arcsec_text(const AngleStep& step);

// The angle in degrees, minutes and seconds, as --angle reads it:
// "37d30m", "7d20m15s", "0d0m0.36s".
std::string angle_dms_text(const AngleStep& step);

}  // namespace workshop

#endif  // WORKSHOP_ANGLE_STEPS_H_
