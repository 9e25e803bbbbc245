// The tolerance as typed: see tolerance_text.h.
#include "plates/units/tolerance_text.h"

#include <cstdint>

using workshop::ArcSeconds;
using workshop::TOLERANCE_MAX_ARCSEC;
using workshop::TOLERANCE_MAX_DECIMALS;

namespace plates::units {

// The digits gather in num as if there were no point, and den grows tenfold with each decimal, so
// "2.5" gives 25 / 10, left unreduced.
std::optional<ArcSeconds> parse_arcseconds(std::string_view text) {
  uint64_t num = 0, den = 1;
  bool point = false, digits = false;
  int decimals = 0;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    // A second point also ends here and is refused.
    if (c < '0' || c > '9') return std::nullopt;
    if (point && ++decimals > TOLERANCE_MAX_DECIMALS) return std::nullopt;
    digits = true;
    num = num * 10 + static_cast<uint64_t>(c - '0');
    if (point) den *= 10;
    // Checked as it grows, so that a long run of digits cannot wrap.
    if (num > TOLERANCE_MAX_ARCSEC * den) return std::nullopt;
  }
  // Refuses empty text and a lone "."; both "5." and ".5" pass.
  if (!digits) return std::nullopt;
  return ArcSeconds{num, den};
}

std::string centiarcsec_text(uint64_t hundredths) {
  std::string text = std::to_string(hundredths / 100);
  const uint64_t rest = hundredths % 100;
  // The tenths are written even at 0, a closing 0 is not: 7 gives "0.07", 1250 gives "12.5".
  if (rest != 0) {
    text += '.';
    text += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  }
  return text;
}

}  // namespace plates::units
