// The tolerance as the user types it: a decimal number of seconds of arc at
// the work ("10", "2.5"), read into the exact fraction the planning core
// decides with (workshop/work_tolerance.h); and a tolerance or an error in
// hundredths of a second written as --tolerance reads it. Text is the
// plan's input and report, not the core's: the core takes the tolerance
// already read and gives its errors as numbers.
#ifndef PLATES_UNITS_TOLERANCE_TEXT_H_
#define PLATES_UNITS_TOLERANCE_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "workshop/work_tolerance.h"

namespace plates::units {

// A tolerance as typed: digits with at most one decimal point and at most
// TOLERANCE_MAX_DECIMALS decimals, no sign, no exponent, at most
// TOLERANCE_MAX_ARCSEC. Empty when the text is none of that.
std::optional<workshop::ArcSeconds> parse_arcseconds(std::string_view text);

// Hundredths of a second as text: "12.35", "0.07", "3".
std::string centiarcsec_text(uint64_t hundredths);

}  // namespace plates::units

#endif  // PLATES_UNITS_TOLERANCE_TEXT_H_
