// The angle of --angle as the user types it ("37.5" degrees, "37d30m",
// "7d20m15s", "90m", "15s"; decimals in the last part only), read into the
// exact step the planning core works with (workshop/angle_steps.h), and
// that step written back as text for the plan's report and sheets.
#ifndef PLATES_UNITS_ANGLE_TEXT_H_
#define PLATES_UNITS_ANGLE_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plates/fault/fault.h"
#include "workshop/angle_steps.h"

namespace plates::units {

constexpr int ANGLE_MAX_DECIMALS = 6;

// The step of an angle from 0 (excluded) to 360 degrees (excluded) whose N'
// is at most max_positions, or the fault of the "angle" that says why not,
// its words naming --angle and the text as given.
fault::Result<workshop::AngleStep> parse_angle(std::string_view text, uint64_t max_positions);

// The angle in seconds of arc as text: "135000", "26415.5".
std::string angle_arcsec_text(const workshop::AngleStep& step);

// The angle in degrees, minutes and seconds, as --angle reads it:
// "37d30m", "7d20m15s", "0d0m0.36s".
std::string angle_dms_text(const workshop::AngleStep& step);

}  // namespace plates::units

#endif  // PLATES_UNITS_ANGLE_TEXT_H_
