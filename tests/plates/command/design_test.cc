// vernier-plates design run as a user runs it: the plate it designs is
// checked against the drilling rule it claims (every ring drillable on its
// own pitch circle, the rings the drill and web apart, inside the edge and
// outside the bore, the largest outermost), its drilling list against its
// rings, and every N it serves is planned again by vernier-plates plan on
// the plates it gives (the plan command is the oracle of the proof).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reference/step_doer.h"
#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"

using Json = nlohmann::json;

namespace {

constexpr double OUTSIDE = 150, BORE = 10, DRILL = 3, WEB = 1;

ProgramRun plates(const std::vector<std::string>& args) {
  return run_command({.program = PLATES_BINARY,
                      .args = args,
                      .environment = {{"XDG_CONFIG_HOME", "/nonexistent-vernier-config"}}});
}

class DesignedPlate : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = new ProgramRun(
        plates({"design",      "--ratio", "90",         "--have", "none",    "--gears",  "none",
                "--divisions", "2-100",   "--diameter", "150",    "--drill", "3",        "--web",
                "1",           "--sides", "2",          "--json", "--csv",   "plate.csv"}));
    ASSERT_EQ(run_->status, 0) << run_->errors;
    design_ = new Json(Json::parse(run_->output));
  }
  static void TearDownTestSuite() {
    delete design_;
    delete run_;
  }
  static ProgramRun* run_;
  static Json* design_;
};

ProgramRun* DesignedPlate::run_ = nullptr;
Json* DesignedPlate::design_ = nullptr;

// No more circles than the 27 found by hand, proved the fewest, every N
// served.
TEST_F(DesignedPlate, TwentySevenCirclesAtMostEveryNServed) {
  const Json& d = *design_;
  EXPECT_LE(d.at("circles").size(), 27u);
  EXPECT_TRUE(d.at("proved_fewest").get<bool>());
  EXPECT_EQ(d.at("lower_bound").get<size_t>(), d.at("circles").size());
  ASSERT_EQ(d.at("divisions").size(), 99u);
  for (const Json& row : d.at("divisions")) {
    EXPECT_FALSE(row.at("plan").at("method").is_null()) << "N " << row.at("n");
  }
}

// Every ring of a design drillable on its own pitch circle, inside the edge
// and outside the bore, the rings of a face the drill and web apart, the
// largest outermost.
void expect_rings_drillable(const Json& design, double outside) {
  std::map<std::pair<int, int>, std::vector<Json>> faces;
  for (const Json& c : design.at("circles")) {
    const double d = c.at("pitch_diameter").get<double>();
    const double holes = c.at("holes").get<double>();
    // Neighbouring holes' centres at least the drill and the web apart.
    EXPECT_GE(d * std::sin(std::numbers::pi / holes), DRILL + WEB - 1e-9) << c;
    EXPECT_LE(d / 2 + DRILL / 2, outside / 2 - WEB + 1e-9) << c;
    EXPECT_GE(d / 2 - DRILL / 2, BORE / 2 + WEB - 1e-9) << c;
    faces[{c.at("plate").get<int>(), c.at("side").get<int>()}].push_back(c);
  }
  for (const auto& [face, rings] : faces) {
    for (size_t i = 1; i < rings.size(); ++i) {
      const double outer = rings[i - 1].at("pitch_diameter").get<double>();
      const double inner = rings[i].at("pitch_diameter").get<double>();
      EXPECT_GE(outer / 2 - inner / 2, DRILL + WEB - 1e-9);
      EXPECT_GT(rings[i - 1].at("holes").get<int>(), rings[i].at("holes").get<int>());
    }
  }
}

TEST_F(DesignedPlate, EveryRingIsDrillableAndInItsPlace) {
  expect_rings_drillable(*design_, OUTSIDE);
}

// One row a hole, each on its ring's pitch circle, numbered from 1.
TEST_F(DesignedPlate, TheDrillingListHasEveryHoleOnItsPitchCircle) {
  std::istringstream in(read_file(run_->directory + "/plate.csv"));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "plate,side,ring,circle,hole,pitch_diameter_mm,angle_deg,x_mm,y_mm");
  size_t rows = 0, expected = 0;
  for (const Json& c : design_->at("circles")) expected += c.at("holes").get<size_t>();
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream cell_in(line);
    for (std::string cell; std::getline(cell_in, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 9u) << line;
    const double r = std::stod(cells[5]) / 2;
    EXPECT_NEAR(std::hypot(std::stod(cells[7]), std::stod(cells[8])), r, 2e-4) << line;
    const unsigned long hole = std::stoul(cells[4]);
    EXPECT_GE(hole, 1u);
    EXPECT_LE(hole, std::stoul(cells[3]));
    ++rows;
  }
  EXPECT_EQ(rows, expected);
}

// The proof, by the plan command: each N planned on the designed plates
// has the plan the design names for it.
TEST_F(DesignedPlate, PlanOnTheDesignedPlatesAgreesForEveryN) {
  std::map<std::pair<int, int>, std::vector<int>> faces;
  for (const Json& c : design_->at("circles")) {
    faces[{c.at("plate").get<int>(), c.at("side").get<int>()}].push_back(c.at("holes").get<int>());
  }
  std::string have;
  for (auto& [face, holes] : faces) {
    std::sort(holes.begin(), holes.end());
    if (!have.empty()) have += "/";
    for (size_t i = 0; i < holes.size(); ++i) have += (i ? "," : "") + std::to_string(holes[i]);
  }
  for (const Json& row : design_->at("divisions")) {
    const std::string n = std::to_string(row.at("n").get<int>());
    const ProgramRun plan = plates(
        {"plan", n, "--ratio", "90", "--have", have, "--gears", "none", "--json", "--no-table"});
    ASSERT_EQ(plan.status, 0) << plan.errors;
    EXPECT_EQ(row.at("plan"), Json::parse(plan.output)) << "N " << n;
  }
}

}  // namespace

namespace {

// Drilled on rotary90's own dial (240 marks, a vernier of 6: 1440 readings
// a turn of the handwheel, 90 turns a turn of the table), each hole h of a
// circle of C is read at the nearest reading to its place from the start
// hole, Q = round(h * 90 * 1440 / C), a half read at the later: the whole
// turns from the hole before, then mark Q mod 1440 div 6, line Q mod 6.
TEST(DesignedPlateOnTheDial, EachHolesReadingIsWorkedFromTheStartHole) {
  const ProgramRun run = plates({"design", "--head", "rotary90", "--divisions", "2-40",
                                 "--diameter", "120", "--csv", "plate.csv"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::istringstream in(read_file(run.directory + "/plate.csv"));
  std::string line;
  std::getline(in, line);
  ASSERT_EQ(
      line,
      "plate,side,ring,circle,hole,pitch_diameter_mm,angle_deg,x_mm,y_mm,dial_turns,dial_mark,"
      "dial_line");
  constexpr uint64_t READINGS = 1440, RATIO = 90, LINES = 6;
  uint64_t previous = 0, rows = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream cell_in(line);
    for (std::string cell; std::getline(cell_in, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 12u) << line;
    const uint64_t circle = std::stoull(cells[3]), h = std::stoull(cells[4]) - 1;
    const uint64_t q = (2 * h * RATIO * READINGS + circle) / (2 * circle);
    if (h == 0) previous = 0;
    EXPECT_EQ(std::stoull(cells[9]), (q - previous) / READINGS) << line;
    EXPECT_EQ(std::stoull(cells[10]), q % READINGS / LINES) << line;
    EXPECT_EQ(std::stoull(cells[11]), q % LINES) << line;
    previous = q;
    ++rows;
  }
  EXPECT_GT(rows, 0u);
  EXPECT_NE(run.output.find("Drilled on the head by its dial"), std::string::npos);
}

}  // namespace

namespace {

constexpr const char* GEARS = "24,24,28,32,40,44,48,56,64,72,86,100";

// The --have text of a design's faces, each plate side one plate.
std::string faces_of(const Json& design) {
  std::map<std::pair<int, int>, std::vector<int>> faces;
  for (const Json& c : design.at("circles")) {
    faces[{c.at("plate").get<int>(), c.at("side").get<int>()}].push_back(c.at("holes").get<int>());
  }
  std::string have;
  for (auto& [face, holes] : faces) {
    std::sort(holes.begin(), holes.end());
    if (!have.empty()) have += "/";
    for (size_t i = 0; i < holes.size(); ++i) have += (i ? "," : "") + std::to_string(holes[i]);
  }
  return have;
}

Json design_of(const std::string& methods, const std::string& gears) {
  const ProgramRun run =
      plates({"design", "--ratio", "40", "--have", "none", "--gears", gears, "--divisions", "2-120",
              "--diameter", "60", "--methods", methods, "--json"});
  EXPECT_EQ(run.status, 0) << run.errors;
  return Json::parse(run.output);
}

std::set<int> distinct_circles(const Json& design) {
  std::set<int> holes;
  for (const Json& c : design.at("circles")) holes.insert(c.at("holes").get<int>());
  return holes;
}

// Each line whose plan on the plate is of the method is planned again by
// plan on the design's faces, the same plan, and its steps, written as
// JSON, are done at the head by the doer: every step lands.
void expect_replanned_and_done(const Json& design, const std::string& method,
                               const std::string& gears, size_t at_least) {
  const std::string have = faces_of(design);
  size_t seen = 0;
  for (const Json& row : design.at("divisions")) {
    if (row.at("plan").is_null() || row.at("plan").at("method") != method) continue;
    ++seen;
    const std::string n = std::to_string(row.at("n").get<int>());
    const ProgramRun plan = plates({"plan", n, "--ratio", "40", "--have", have, "--gears", gears,
                                    "--json", "--no-table", "--steps", "steps.json"});
    ASSERT_EQ(plan.status, 0) << plan.errors;
    EXPECT_EQ(row.at("plan"), Json::parse(plan.output)) << "N " << n;
    std::string error;
    const std::optional<reference::StepsToDo> steps =
        reference::read_steps_json(read_file(plan.directory + "/steps.json"), &error);
    ASSERT_TRUE(steps) << error;
    EXPECT_EQ(reference::do_steps(*steps, 0).fault, "") << "N " << n;
  }
  EXPECT_GE(seen, at_least) << method;
}

// On a 60 mm plate the outer ring holds 43 holes: by simple indexing alone
// N = 57, 69, 77 ... (positions past 43) have no circle; with compound
// indexing two circles of one face serve them (57 = 3 * 19), fewer circle
// sizes are needed, every line left unserved is one no two circles of the
// plate serve either (a prime past 43, or 49), and each compound line is
// planned again and done.
TEST(DesignedPlateByCompound, ServesWhatSimpleCannotWithFewerCircles) {
  const Json simple = design_of("simple", "none");
  const Json compound = design_of("simple,compound", "none");
  EXPECT_LT(distinct_circles(compound).size(), distinct_circles(simple).size());
  EXPECT_GT(compound.at("served").get<int>(), simple.at("served").get<int>());
  EXPECT_TRUE(compound.at("proved_fewest").get<bool>());
  for (const Json& row : compound.at("divisions")) {
    if (!row.at("plan").is_null()) continue;
    const int n = row.at("n").get<int>();
    const int m = n / std::gcd(n, 40);
    bool two_serve = false;
    for (int a = 2; a <= 43; ++a) {
      for (int b = a + 1; b <= 43; ++b) two_serve = two_serve || std::lcm(a, b) % m == 0;
    }
    EXPECT_FALSE(two_serve) << "N " << n << " is unserved but two circles serve it";
  }
  expect_rings_drillable(compound, 60);
  expect_replanned_and_done(compound, "compound", "none", 20);
}

// With the head's gears, differential indexing on one new circle serves
// every N from 2 to 120, where simple indexing needs 14 circles and still
// leaves 30 lines; each differential line is planned again and done.
TEST(DesignedPlateByDifferential, OneCircleWithTheGearsServesEveryN) {
  const Json simple = design_of("simple", "none");
  const Json differential = design_of("simple,differential", GEARS);
  EXPECT_EQ(differential.at("unserved").get<int>(), 0);
  EXPECT_LT(differential.at("circles").size(), simple.at("circles").size());
  EXPECT_TRUE(differential.at("proved_fewest").get<bool>());
  expect_replanned_and_done(differential, "differential", GEARS, 20);
}

}  // namespace

namespace {

// The numbers after "the positions" in the part of a line from `from` on,
// up to the next ';'.
std::vector<int> positions_in(const std::string& text, size_t from) {
  std::vector<int> out;
  const size_t at = text.find("the positions", from);
  const size_t end = std::min(text.find_first_of(";\n", at), text.size());
  std::istringstream in(text.substr(at + 13, end - at - 13));
  for (int m; in >> m;) out.push_back(m);
  return out;
}

std::string line_of(const std::string& text, const std::string& start) {
  const size_t at = text.find("\n" + start);
  if (at == std::string::npos) return "";
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

struct UnservedCase {
  std::vector<std::string> args;
  int ratio;
  bool none_line, served_line;  // the lines the text must have
};

// The text names a position unserved only where some line of it has no
// plan on the plate; a position no new circle serves by the methods allowed
// but every line of which the planner serves on the plate all the same is
// told apart, with the method its JSON plan names. The proof's line agrees
// with the JSON's count of unserved lines.
TEST(DesignedPlateUnservedPositions, TheTextSaysWhatThePlanOnThePlateDoes) {
  const std::vector<std::string> bs_like = {"--ratio",    "40",  "--have",      "none",
                                            "--gears",    GEARS, "--divisions", "2-120",
                                            "--diameter", "60"};
  const std::vector<std::string> compound = {
      "--ratio",    "40",  "--have",      "none",
      "--gears",    GEARS, "--divisions", "2-120,127,131,997",
      "--diameter", "60",  "--methods",   "simple,compound"};
  const std::vector<UnservedCase> cases = {
      {bs_like, 40, false, true},
      {compound, 40, false, true},
      {{"--ratio", "40", "--have", "none", "--gears", "none", "--divisions", "2-120", "--diameter",
        "60", "--methods", "simple,compound"},
       40,
       true,
       false},
      {{"--ratio", "1", "--have", "none", "--gears", "none", "--divisions", "2-100", "--diameter",
        "60", "--bore", "40"},
       1,
       true,
       true},
  };
  for (const UnservedCase& c : cases) {
    std::vector<std::string> args = {"design"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun text = plates(args);
    args.push_back("--json");
    const ProgramRun json = plates(args);
    ASSERT_EQ(text.status, 0) << text.errors;
    ASSERT_EQ(json.status, 0) << json.errors;
    const Json design = Json::parse(json.output);
    // The methods of the lines of each position, "" for a line with none.
    std::map<int, std::set<std::string>> by;
    for (const Json& row : design.at("divisions")) {
      const int n = row.at("n").get<int>();
      const Json& method = row.at("plan").at("method");
      by[n / std::gcd(n, c.ratio)].insert(method.is_null() ? "" : method.get<std::string>());
    }
    const std::string none = line_of("\n" + text.output, "No circle the plate holds");
    const std::string served = line_of("\n" + text.output, "Served all the same on the plate");
    EXPECT_EQ(!none.empty(), c.none_line) << text.output;
    EXPECT_EQ(!served.empty(), c.served_line) << text.output;
    if (!none.empty()) {
      for (const int m : positions_in(none, 0)) EXPECT_TRUE(by[m].count("")) << "M " << m;
    }
    for (size_t at = served.find(": by "); at != std::string::npos;
         at = served.find("; by ", at + 1)) {
      const std::string method = served.substr(at + 5, served.find(' ', at + 5) - at - 5);
      for (const int m : positions_in(served, at)) {
        EXPECT_EQ(by[m], std::set<std::string>{method}) << "M " << m << ": " << served;
      }
    }
    const bool proof = text.output.find("Proof: every line") != std::string::npos;
    EXPECT_EQ(proof, design.at("unserved").get<int>() == 0);
  }
}

// Many circles on a large plate: 37 from 51 to 100 would fit the rings of
// one face of a 400 mm plate, but a plate of a head has at most 32 circles,
// which `--have` and the heads file hold to: the design goes on to another
// plate, each face drillable, and every N planned by plan on the faces as
// `--have` gives them has the plan the design names for it.
TEST(DesignedPlateOfManyCircles, EachFaceIsAPlateAHeadMayHave) {
  const ProgramRun run = plates({"design", "--ratio", "1", "--have", "none", "--gears", "none",
                                 "--divisions", "51-100", "--diameter", "400", "--json"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const Json design = Json::parse(run.output);
  ASSERT_GT(design.at("circles").size(), 32u);
  std::map<std::pair<int, int>, size_t> faces;
  for (const Json& c : design.at("circles"))
    ++faces[{c.at("plate").get<int>(), c.at("side").get<int>()}];
  for (const auto& [face, circles] : faces) EXPECT_LE(circles, 32u) << "plate " << face.first;
  EXPECT_EQ(design.at("plates").get<size_t>(), faces.size());
  EXPECT_EQ(design.at("unserved").get<int>(), 0);
  expect_rings_drillable(design, 400);
  const std::string have = faces_of(design);
  for (const Json& row : design.at("divisions")) {
    const std::string n = std::to_string(row.at("n").get<int>());
    const ProgramRun plan = plates(
        {"plan", n, "--ratio", "1", "--have", have, "--gears", "none", "--json", "--no-table"});
    ASSERT_EQ(plan.status, 0) << plan.errors;
    EXPECT_EQ(row.at("plan"), Json::parse(plan.output)) << "N " << n;
  }
}

}  // namespace
