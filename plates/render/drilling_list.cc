// The drilling list: see drilling_list.h.
#include "plates/render/drilling_list.h"

#include <cstdio>

#include "plates/render/hole_geometry.h"

namespace plates::render {

namespace {

// Lists the holes of a plan's plates as CSV rows, a header line first and then a plate at a time.
// drill_points works out where each hole lies and puts it in text, and append_plate adds the angle
// in degrees, minutes and seconds, worked from the same hole number. The unit in setup decides
// both the header's column names and the coordinates, so the two agree.
void append_plate(const PlateDrilling& p, const char* plate, const input::DrillingSetup& setup,
                  std::string* out) {
  for (const DrillPoint& at : drill_points(p, setup)) {
    DegreesMinutesSeconds dms = turn_fraction_dms(at.hole, p.holes);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%llu.%02llu",
                  static_cast<unsigned long long>(dms.hundredths / 100),
                  static_cast<unsigned long long>(dms.hundredths % 100));
    *out += std::string(plate) + "," + at.label + "," + at.angle_deg + "," +
            std::to_string(dms.degrees) + "," + std::to_string(dms.minutes) + "," + seconds + "," +
            at.x + "," + at.y + "\n";
  }
}

std::string list_header(const input::DrillingSetup& setup) {
  const std::string unit = unit_name(setup.unit);
  return "plate,label,angle_deg,deg,min,sec,x_" + unit + ",y_" + unit + "\n";
}

}  // namespace

std::vector<DrillPoint> drill_points(const PlateDrilling& p, const input::DrillingSetup& setup) {
  // A fifth place in inches is 0.000254 mm, near the 0.0001 mm of a fourth place in millimetres,
  // so neither unit prints much coarser than the other.
  const int decimals = setup.unit == units::LengthUnit::INCH ? 5 : 4;
  const double radius = static_cast<double>(length_in_unit(setup.diameter_mm, setup.unit)) / 2;
  std::vector<DrillPoint> points;
  points.reserve(p.drilled.size());
  for (uint64_t hole : p.drilled) {
    HolePoint at = hole_point(hole, p.holes, radius);
    // Angles divide by p.holes, all the places on the circle, not by the number drilled: hole 9 of
    // 36 is at 90 degrees even when only 5 are drilled.
    points.push_back({hole, hole_label(p.plate, hole), turn_fraction_degrees(hole, p.holes),
                      units::fixed_text(at.x, decimals), units::fixed_text(at.y, decimals)});
  }
  return points;
}

std::string drilling_list_csv(const PlatesToDrill& plates, const input::DrillingSetup& setup) {
  std::string out = list_header(setup);
  append_plate(plates.letter, "letter", setup, &out);
  append_plate(plates.number, "number", setup, &out);
  return out;
}

std::string one_plate_list_csv(const PlateDrilling& plate, const input::DrillingSetup& setup) {
  std::string out = list_header(setup);
  append_plate(plate, "index", setup, &out);
  return out;
}

}  // namespace plates::render
