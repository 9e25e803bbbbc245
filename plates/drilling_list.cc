// The drilling list: see drilling_list.h.
#include "plates/drilling_list.h"

#include <cstdio>

#include "plates/hole_geometry.h"

namespace {

// Turns a table's analysis into CSV text: the header, then the letter plate's rows, then the
// number plate's. append_plate adds a row for each entry of `drilled`, in that vector's order, and
// derives both forms of the angle and the point from the same hole and hole count.
void append_plate(const PlateDrilling& p, const DrillingSetup& setup, std::string* out) {
  const char* plate = p.plate == Plate::LETTER ? "letter" : "number";
  const int decimals = setup.unit == LengthUnit::INCH ? 5 : 4;
  // Halved after conversion, so hole_point returns x and y already in the output unit: a 50.8 mm
  // circle in inches gives a radius of 1.
  const long double radius = length_in_unit(setup.diameter_mm, setup.unit) / 2;
  for (uint64_t hole : p.drilled) {
    DegreesMinutesSeconds dms = turn_fraction_dms(hole, p.holes);
    HolePoint at = hole_point(hole, p.holes, radius);
    char seconds[32];
    // The padding keeps the hundredths in their place: 1205 is written 12.05, not 12.5.
    std::snprintf(seconds, sizeof seconds, "%llu.%02llu",
                  static_cast<unsigned long long>(dms.hundredths / 100),
                  static_cast<unsigned long long>(dms.hundredths % 100));
    *out += std::string(plate) + "," + hole_label(p.plate, hole) + "," +
            turn_fraction_degrees(hole, p.holes) + "," + std::to_string(dms.degrees) + "," +
            std::to_string(dms.minutes) + "," + seconds + "," + fixed_text(at.x, decimals) + "," +
            fixed_text(at.y, decimals) + "\n";
  }
}

}  // namespace

std::string drilling_list_csv(const TableAnalysis& analysis, const DrillingSetup& setup) {
  const std::string unit = unit_name(setup.unit);
  std::string out = "plate,label,angle_deg,deg,min,sec,x_" + unit + ",y_" + unit + "\n";
  append_plate(analysis.letter, setup, &out);
  append_plate(analysis.number, setup, &out);
  return out;
}
