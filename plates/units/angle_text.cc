// The angle as typed: see angle_text.h.
#include "plates/units/angle_text.h"

#include "workshop/work_tolerance.h"

using workshop::angle_step;
using workshop::AngleStep;
using workshop::ARCSEC_PER_TURN;

namespace plates::units {

namespace {

constexpr uint64_t ARCSEC_PER_DEGREE = 3600;
constexpr uint64_t ARCSEC_PER_MINUTE = 60;

// The value is whole + fraction / scale, kept in integers so that nothing is rounded: "7.25" gives
// 7, 25 and 100.
struct Part {
  uint64_t whole = 0;
  uint64_t fraction = 0;  // the decimals, over scale
  uint64_t scale = 1;
};

// Digits with an optional decimal point and at most ANGLE_MAX_DECIMALS
// decimals, from text[at]; at is moved past them.
std::optional<Part> read_number(std::string_view text, size_t& at) {
  Part p;
  size_t digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // Tested before the multiplication, so whole never passes 10000009 and the products in
    // parse_angle stay within 64 bits.
    if (p.whole > 1000000) return std::nullopt;  // far beyond any angle
    p.whole = p.whole * 10 + static_cast<uint64_t>(text[at] - '0');
    ++at;
    ++digits;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    int decimals = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (++decimals > ANGLE_MAX_DECIMALS) return std::nullopt;
      p.fraction = p.fraction * 10 + static_cast<uint64_t>(text[at] - '0');
      p.scale *= 10;
      ++at;
      ++digits;
    }
    // A point needs a decimal after it: "37." is refused, while ".5" passes with whole left at 0.
    if (decimals == 0) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  return p;
}

}  // namespace

// Sums the parts into one exact fraction in seconds of arc, total / scale, from which angle_step
// makes the step. "37.5" gives 1350000 / 10, and "7d20m15s" gives 25200 + 1200 + 15 = 26415 over
// 1.
fault::Result<AngleStep> parse_angle(std::string_view text, uint64_t max_positions) {
  const std::string form = "--angle " + std::string(text) + ": ";
  const auto refused = [&form](const std::string& why) {
    return fault::Fault{"angle", form + why};
  };
  const std::string forms =
      "give degrees from 0 to 360, both excluded, as 37.5, 37d30m or 7d20m15s";
  // In seconds over scale, where scale is the last part's decimals.
  uint64_t total = 0, scale = 1;
  size_t at = 0;
  int parts = 0, last_unit = -1;  // 0 degrees, 1 minutes, 2 seconds
  bool had_decimals = false;
  // The test of parts lets empty text in once, so that read_number refuses it.
  while (at < text.size() || parts == 0) {
    const std::optional<Part> p = read_number(text, at);
    // Nothing may follow a part with decimals, not even after "7.0d", so scale is still 1 whenever
    // a further part is added.
    if (!p || had_decimals) {
      return refused("not an angle; " + forms);
    }
    int unit = 0;
    bool bare = false;
    if (at == text.size()) {
      bare = true;  // a lone number is degrees
    } else if (text[at] == 'd') {
      unit = 0;
    } else if (text[at] == 'm') {
      unit = 1;
    } else if (text[at] == 's') {
      unit = 2;
    } else {
      return refused("not an angle; " + forms);
    }
    if (bare && parts > 0) {
      return refused("a number without d, m or s after another part; " + forms);
    }
    if (!bare) ++at;
    // last_unit starts at -1, so any unit may come first, and one may be skipped, as in "7d15s".
    if (unit <= last_unit) {
      return refused("degrees, minutes and seconds go in that order, each once; " + forms);
    }
    // Minutes and seconds after a larger part stay below 60.
    if (parts > 0 && p->whole >= 60) {
      return refused("minutes and seconds after a larger part must be below 60; " + forms);
    }
    const uint64_t per = unit == 0 ? ARCSEC_PER_DEGREE : unit == 1 ? ARCSEC_PER_MINUTE : 1;
    // total/scale + (whole + fraction/pscale) * per, over scale*pscale.
    total = total * p->scale + (p->whole * p->scale + p->fraction) * per * scale;
    scale *= p->scale;
    had_decimals = p->scale > 1;
    last_unit = unit;
    ++parts;
    // Further parts could only add to the total, so the rest of the text is left unread.
    if (total > static_cast<uint64_t>(ARCSEC_PER_TURN) * scale) break;
  }
  const std::optional<AngleStep> step = angle_step(total, scale);
  if (!step) {
    return refused("the angle must be more than 0 and less than 360 degrees");
  }
  if (step->positions > max_positions) {
    return refused("its steps visit " + std::to_string(step->positions) +
                   " positions, more than the " + std::to_string(max_positions) +
                   " a plan can have");
  }
  return *step;
}

// Long division, one decimal a turn: 52831 / 2 gives 26415, then the rest 1 gives 10 / 2 = 5, so
// "26415.5". It ends only if the denominator has no prime factor but 2 and 5, which holds for the
// powers of ten that parse_angle builds and their divisors.
std::string angle_arcsec_text(const AngleStep& step) {
  std::string text = std::to_string(step.arcsec_num / step.arcsec_den);
  uint64_t rest = step.arcsec_num % step.arcsec_den;
  if (rest == 0) return text;
  text += '.';
  uint64_t den = step.arcsec_den;
  while (rest != 0) {
    rest *= 10;
    text += static_cast<char>('0' + rest / den);
    rest %= den;
  }
  return text;
}

std::string angle_dms_text(const AngleStep& step) {
  const uint64_t whole = step.arcsec_num / step.arcsec_den;
  const uint64_t rest = step.arcsec_num % step.arcsec_den;
  std::string text = std::to_string(whole / ARCSEC_PER_DEGREE) + "d";
  const uint64_t minutes = whole % ARCSEC_PER_DEGREE / ARCSEC_PER_MINUTE;
  const uint64_t seconds = whole % ARCSEC_PER_MINUTE;
  // Minutes are written even at 0 when seconds follow, as in "0d0m0.36s".
  if (minutes != 0 || seconds != 0 || rest != 0) text += std::to_string(minutes) + "m";
  if (seconds != 0 || rest != 0) {
    AngleStep s = step;
    // The seconds go back over the same denominator: 9 / 25 of a second gives 0 * 25 + 9. The
    // copy's other fields still describe the full angle, but angle_arcsec_text reads only these
    // two.
    s.arcsec_num = seconds * step.arcsec_den + rest;
    text += angle_arcsec_text(s) + "s";
  }
  return text;
}

}  // namespace plates::units
