// The tolerance as the user types it: a decimal number of seconds of arc at
// the work ("10", "2.5"), read into the exact fraction the planning core
// decides with (workshop/work_tolerance.h). Reading text is the plan's
// input, not the core's: the core takes the tolerance already read.
#ifndef PLATES_INPUT_TOLERANCE_TEXT_H_
#define PLATES_INPUT_TOLERANCE_TEXT_H_

#include <optional>
#include <string_view>

#include "workshop/work_tolerance.h"

// A tolerance as typed: digits with at most one decimal point and at most
// TOLERANCE_MAX_DECIMALS decimals, no sign, no exponent, at most
// TOLERANCE_MAX_ARCSEC. Empty when the text is none of that.
std::optional<ArcSeconds> parse_arcseconds(std::string_view text);

#endif  // PLATES_INPUT_TOLERANCE_TEXT_H_
