// The tolerance as typed: see tolerance_text.h.
#include "plates/input/tolerance_text.h"

#include <cstdint>

std::optional<ArcSeconds> parse_arcseconds(std::string_view text) {
  uint64_t num = 0, den = 1;
  bool point = false, digits = false;
  int decimals = 0;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    if (point && ++decimals > TOLERANCE_MAX_DECIMALS) return std::nullopt;
    digits = true;
    num = num * 10 + static_cast<uint64_t>(c - '0');
    if (point) den *= 10;
    // Checked as it grows, so that a long run of digits cannot wrap.
    if (num > TOLERANCE_MAX_ARCSEC * den) return std::nullopt;
  }
  if (!digits) return std::nullopt;
  return ArcSeconds{num, den};
}
