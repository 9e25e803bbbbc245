// The drilling list and the console summary, read back and checked against
// the geometry rather than against themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "plates/reader/drilling_summary.h"
#include "plates/reader/table_analysis.h"
#include "plates/render/drilling_list.h"
#include "plates/render/hole_label.h"
#include "tests/support/plates_tables.h"

using plates::input::DrillingSetup;
using plates::input::make_drilling_setup;
using plates::reader::TableAnalysis;
using plates::reader::TableRow;
using plates::render::parse_pair_label;
using plates::render::Plate;
using plates::render::PlatesToDrill;

namespace {

// The words of the drill's fault, "" when the plates can be drilled.
std::string clearance_fault(const PlatesToDrill& drilled, const DrillingSetup& setup) {
  const plates::fault::Status clear = check_drill_clearance(drilled, setup);
  if (clear) return "";
  EXPECT_EQ(clear.fault().field, "drill");
  return clear.fault().message;
}

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// Each row: the hole its label names, its angle both ways agreeing with
// h/n of a turn, and X, Y on the pitch circle at that angle.
TEST(DrillingList, EveryRowIsTheHoleItNamesWhereTheGeometryPutsIt) {
  for (bool inch : {false, true}) {
    SCOPED_TRACE(inch ? "inch" : "mm");
    const LoadedTable loaded = load_plates_table("n851.OUT");
    const TableAnalysis& analysis = loaded.analysis;
    DrillingSetup setup;
    setup = make_drilling_setup(inch ? 20 : 500, std::nullopt, inch).value();
    const double radius = inch ? 10 : 250;
    std::istringstream csv(drilling_list_csv(analysis.plates, setup));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, inch ? "plate,label,angle_deg,deg,min,sec,x_in,y_in"
                         : "plate,label,angle_deg,deg,min,sec,x_mm,y_mm");
    size_t letters = 0, numbers = 0;
    while (std::getline(csv, line)) {
      std::vector<std::string> f = fields_of(line);
      ASSERT_EQ(f.size(), 8u) << line;
      const bool letter = f[0] == "letter";
      ASSERT_TRUE(letter || f[0] == "number") << line;
      if (letter) {
        ASSERT_EQ(numbers, 0u) << "the letter plate comes first";
        EXPECT_EQ(analysis.plates.letter.drilled.at(letters), parse_pair_label(f[1] + "1")->letter);
      } else {
        EXPECT_EQ(analysis.plates.number.drilled.at(numbers), std::stoull(f[1]) - 1);
      }
      const uint64_t h = letter ? analysis.plates.letter.drilled[letters++]
                                : analysis.plates.number.drilled[numbers++];
      const double n = letter ? 322 : 518;
      const double degrees = 360.0 * static_cast<double>(h) / n;
      EXPECT_NEAR(std::stod(f[2]), degrees, 0.00005 + 1e-12) << line;
      EXPECT_EQ(f[2].substr(f[2].find('.')).size(), 5u) << "4 decimals: " << line;
      const double dms = std::stod(f[3]) + std::stod(f[4]) / 60 + std::stod(f[5]) / 3600;
      EXPECT_NEAR(dms, degrees, 0.005 / 3600 + 1e-12) << line;
      EXPECT_LT(std::stod(f[4]), 60);
      EXPECT_LT(std::stod(f[5]), 60);
      const double angle = degrees * std::numbers::pi / 180;
      const double rounding = inch ? 0.000005 : 0.00005;
      EXPECT_NEAR(std::stod(f[6]), radius * std::sin(angle), rounding + 1e-12) << line;
      EXPECT_NEAR(std::stod(f[7]), radius * std::cos(angle), rounding + 1e-12) << line;
    }
    EXPECT_EQ(letters, 23u);
    EXPECT_EQ(numbers, 518u);
  }
}

TEST(DrillingSummary, HoleListsJoinRunsOfNeighbours) {
  struct Case {
    Plate plate;
    std::vector<uint64_t> holes;
    const char* text;
  };
  const Case cases[] = {
      {Plate::LETTER, {0}, "A"},
      {Plate::LETTER, {0, 1}, "A, B"},
      {Plate::LETTER, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "A to I"},
      {Plate::LETTER, {0, 2, 3, 4, 51, 52, 53, 105}, "A, C to E, z to B', B''"},
      {Plate::NUMBER, {0, 2, 3, 5, 6, 7, 9}, "1, 3, 4, 6 to 8, 10"},
      {Plate::NUMBER, {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(hole_list(c.plate, c.holes), c.text);
}

// A table that reaches one division in four of a hundred thousand: the list
// of those it does not reach stops after a screenful, and what it lists and
// what it counts of the rest add up to every range and every division.
TEST(DrillingSummary, ListsAScreenfulOfTheDivisionsNotReached) {
  std::vector<TableRow> rows;
  for (uint64_t d = 0; d <= 100000; d += 4) rows.push_back({d, {0, 0}});
  const LoadedTable t = table_of_rows(100000, 2, 3, rows);
  DrillingSetup setup;
  setup = make_drilling_setup(80, std::nullopt, false).value();
  std::istringstream summary(drilling_summary("T", t.table, t.analysis, setup));
  std::string line;
  while (std::getline(summary, line) && line.rfind("Divisions reached", 0) != 0) {
  }
  EXPECT_EQ(line, "Divisions reached: 25001 of 100001; not reached:");
  uint64_t listed_ranges = 0, listed_divisions = 0, next = 1;
  size_t list_lines = 0;
  while (std::getline(summary, line) && line.rfind("    and ", 0) != 0) {
    ++list_lines;
    EXPECT_LE(line.size(), 78u) << line;
    std::istringstream items(line);
    uint64_t first, last;
    std::string to;
    while (items >> first >> to >> last) {
      EXPECT_EQ(to, "to");
      EXPECT_EQ(first, next) << line;
      next = last + 2;
      ++listed_ranges;
      listed_divisions += last - first + 1;
      items.ignore(1);  // the comma
    }
  }
  EXPECT_EQ(list_lines, 20u);
  uint64_t more_ranges = 0, more_divisions = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "    and %lu more ranges of %lu divisions", &more_ranges,
                        &more_divisions),
            2)
      << line;
  EXPECT_EQ(listed_ranges + more_ranges, 25000u);
  EXPECT_EQ(listed_divisions + more_divisions, 75000u);
  std::getline(summary, line);
  EXPECT_EQ(line, "WARNING: the plates do not reach every division");
}

// The drill is refused exactly when the nearest two holes of a plate stand
// closer, centre to centre, than the drill is wide. The complaint names the
// holes, and the drill and the pitch circle it offers are the ones that do
// for both plates.
TEST(DrillingSummary, RefusesADrillThatWouldBreakIntoTheNextHole) {
  const TableAnalysis analysis = load_plates_table("n360.OUT").analysis;
  // At 80 mm the letter plate's nearest holes are 6.972 mm apart (10 deg),
  // the number plate's 6.277 mm (9 deg).
  struct Case {
    double drill;
    const char* complaint;  // empty for none
  };
  const Case cases[] = {
      {6.2, ""},
      {6.3,
       "holes 1 and 2 of the number plate are 6.277 mm apart, centre to centre: a 6.300 mm drill "
       "would break from one into the other. Take a drill under 6.277 mm or a pitch circle of at "
       "least 80.3 mm"},
      {7.0,
       "holes A and B of the letter plate are 6.972 mm apart, centre to centre: a 7.000 mm drill "
       "would break from one into the other. Take a drill under 6.277 mm or a pitch circle of at "
       "least 89.3 mm"},
  };
  for (const Case& c : cases) {
    DrillingSetup setup;
    setup = make_drilling_setup(80, c.drill, false).value();
    EXPECT_EQ(clearance_fault(analysis.plates, setup), c.complaint) << c.drill;
  }
  for (const auto& [diameter, fits] : {std::pair{89.3, true}, std::pair{89.2, false}}) {
    DrillingSetup setup;
    setup = make_drilling_setup(diameter, 7.0, false).value();
    EXPECT_EQ(check_drill_clearance(analysis.plates, setup).ok(), fits) << diameter;
  }

  DrillingSetup inch;
  inch = make_drilling_setup(3, 0.3, true).value();
  EXPECT_EQ(clearance_fault(analysis.plates, inch),
            "holes A and B of the letter plate are 0.2615 in apart, centre to centre: a 0.3000 in "
            "drill would break from one into the other. Take a drill under 0.2354 in or a pitch "
            "circle of at least 3.83 in");

  // No pitch circle up to 2000 mm would take a drill of 20 mm on plates of
  // 322 and 518 holes.
  DrillingSetup wide;
  wide = make_drilling_setup(80, 20, false).value();
  EXPECT_EQ(clearance_fault(load_plates_table("n851.OUT").analysis.plates, wide),
            "holes A and B of the letter plate are 0.781 mm apart, centre to centre: a 20.000 mm "
            "drill would break from one into the other. Take a drill under 0.485 mm");
}

}  // namespace
