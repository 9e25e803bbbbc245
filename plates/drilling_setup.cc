// The job's lengths and their units: see drilling_setup.h.
#include "plates/drilling_setup.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Checks the pitch-circle diameter and the drill, converts them to mm, and formats lengths in the
// user's unit. make_drilling_setup fills *setup only after its tests pass and otherwise returns
// the message to show. range_text builds on format_length, which converts through length_in_unit
// and rounds through fixed_text.
std::string range_text(long double low_mm, long double high_mm, LengthUnit unit) {
  const int decimals = unit == LengthUnit::INCH ? 1 : 0;
  return "from " + format_length(low_mm, unit, decimals) + " to " +
         format_length(high_mm, unit, decimals);
}

std::string number_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

std::string fixed_text(long double value, int decimals) {
  char text[128];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
  // A small negative value that rounds to zero would print with a sign. It is dropped when only
  // zeros and the point follow: -0.00001 with 4 decimals gives "0.0000", while -0.5 stays
  // "-0.5000".
  if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1)) {
    return text + 1;
  }
  return text;
}

long double length_in_unit(long double mm, LengthUnit unit) {
  return unit == LengthUnit::INCH ? mm / MM_PER_INCH : mm;
}

const char* unit_name(LengthUnit unit) {
  return unit == LengthUnit::INCH ? "in" : "mm";
}

std::string format_length(long double mm, LengthUnit unit, int mm_decimals) {
  // An inch is the larger unit and gets one more decimal: with mm_decimals 3, 100 mm is "100.000
  // mm" or "3.9370 in".
  int decimals = unit == LengthUnit::INCH ? mm_decimals + 1 : mm_decimals;
  return fixed_text(length_in_unit(mm, unit), decimals) + " " + unit_name(unit);
}

std::optional<std::string> make_drilling_setup(double diameter, std::optional<double> drill,
                                               bool inch, DrillingSetup* setup) {
  const LengthUnit unit = inch ? LengthUnit::INCH : LengthUnit::MM;
  const long double scale = inch ? MM_PER_INCH : 1.0L;
  const long double diameter_mm = static_cast<long double>(diameter) * scale;
  // Written so that a NaN fails the test as well.
  if (!(diameter_mm >= MIN_DIAMETER_MM && diameter_mm <= MAX_DIAMETER_MM)) {
    return "--diameter " + number_text(diameter) + ": the pitch-circle diameter must be " +
           range_text(MIN_DIAMETER_MM, MAX_DIAMETER_MM, unit);
  }
  long double drill_mm = DEFAULT_DRILL_MM;
  if (drill) {
    drill_mm = static_cast<long double>(*drill) * scale;
    // Only a given drill is tested; an omitted one keeps the default.
    if (!(drill_mm > 0 && drill_mm <= MAX_DRILL_MM)) {
      return "--drill " + number_text(*drill) +
             ": the drill's diameter must be above 0 and at most " +
             format_length(MAX_DRILL_MM, unit, unit == LengthUnit::INCH ? 1 : 0);
    }
  }
  *setup = DrillingSetup{diameter_mm, drill_mm, unit};
  return std::nullopt;
}
