// The drilling list and the console summary, read back and checked against
// the geometry rather than against themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "plates/drilling_list.h"
#include "plates/drilling_summary.h"
#include "plates/table_analysis.h"
#include "tests/plates_tables.h"

namespace {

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
    DivisionTable table = load_plates_table("n851.OUT");
    TableAnalysis analysis = analyse_table(table);
    DrillingSetup setup;
    ASSERT_FALSE(make_drilling_setup(inch ? 20 : 500, std::nullopt, inch, &setup));
    const double radius = inch ? 10 : 250;
    std::istringstream csv(drilling_list_csv(analysis, setup));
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
        EXPECT_EQ(analysis.letter.drilled.at(letters), parse_pair_label(f[1] + "1")->letter);
      } else {
        EXPECT_EQ(analysis.number.drilled.at(numbers), std::stoull(f[1]) - 1);
      }
      const uint64_t h =
          letter ? analysis.letter.drilled[letters++] : analysis.number.drilled[numbers++];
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

// The clearance warning comes exactly when the nearest two holes stand
// closer, centre to centre, than the drill is wide.
TEST(DrillingSummary, WarnsWhenTheDrillWouldBreakIntoTheNextHole) {
  DivisionTable table = load_plates_table("n360.OUT");
  TableAnalysis analysis = analyse_table(table);
  // At 80 mm the letter plate's nearest holes are 6.972 mm apart (10 deg),
  // the number plate's 6.277 mm (9 deg).
  struct Case {
    double drill;
    bool letter_warning, number_warning;
  };
  for (const Case& c : {Case{6.2, false, false}, Case{6.3, false, true}, Case{7.0, true, true}}) {
    DrillingSetup setup;
    ASSERT_FALSE(make_drilling_setup(80, c.drill, false, &setup));
    const std::string summary = drilling_summary("T", table, analysis, setup);
    EXPECT_EQ(summary.find("WARNING: holes A and B overlap") != std::string::npos, c.letter_warning)
        << c.drill << "\n"
        << summary;
    EXPECT_EQ(summary.find("WARNING: holes 1 and 2 overlap") != std::string::npos, c.number_warning)
        << c.drill << "\n"
        << summary;
  }
}

}  // namespace
