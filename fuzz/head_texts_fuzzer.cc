// Fuzzes the texts of a head and its methods: --angle, --gears, --have in
// groups of plates, --method, --head and --ratio, read one by one and as
// resolve_head() reads them together.
//
// Input: a byte of switches saying which options are given, then the texts
// of --angle, --gears, --have, --method, --head and --ratio, each ended by a
// NUL. Checks:
//
// - An angle read is in range, its step k/N' in lowest terms with
//   A/1296000" = k/N', and both texts the report writes of it (degrees,
//   minutes and seconds; seconds of arc) read back as the same step; an
//   angle refused has one line of complaint.
// - A gear list read is ascending, each gear a real count of teeth, and its
//   text reads back as the same list; a plate list likewise, each plate's
//   circles ascending and each once.
// - resolve_head() gives faults of one printable line each, naming an
//   option given, and with none a head whose values are those the texts
//   say: its gears, its plates, its ratio, the method and the angle.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plates/input/head_options.h"
#include "plates/input/head_text.h"
#include "plates/input/option_texts.h"
#include "plates/input/outside_text.h"
#include "plates/units/angle_text.h"
#include "workshop/angle_steps.h"
#include "workshop/indexing_methods.h"
#include "workshop/plan_search.h"

using plates::fault::Fault;
using plates::input::HeadChoice;
using plates::input::OptionTexts;
using workshop::AngleStep;

namespace {

constexpr uint64_t ARCSEC_PER_TURN = 1296000;

bool one_line(const std::string& text) {
  return !text.empty() && text.find('\n') == std::string::npos &&
         plates::input::printable_text(text) == text;
}

bool same_step(const AngleStep& a, const AngleStep& b) {
  return a.arcsec_num == b.arcsec_num && a.arcsec_den == b.arcsec_den &&
         a.positions == b.positions && a.laps == b.laps;
}

void check_angle(const std::string& text) {
  const auto r = plates::units::parse_angle(text, workshop::DIVISIONS_MAX);
  if (!r) {
    FUZZ_CHECK(r.fault().field == "angle" && r.fault().message.rfind("--angle ", 0) == 0);
    return;
  }
  const AngleStep& s = *r;
  FUZZ_CHECK(s.arcsec_num > 0 && s.arcsec_den >= 1 && s.arcsec_den <= 1000000);
  FUZZ_CHECK(s.arcsec_num < 360 * 3600 * s.arcsec_den);
  FUZZ_CHECK(std::gcd(s.arcsec_num, s.arcsec_den) == 1);
  FUZZ_CHECK(s.laps >= 1 && s.laps < s.positions && std::gcd(s.laps, s.positions) == 1);
  // A / (1296000 den) = k / N'.
  FUZZ_CHECK(static_cast<unsigned __int128>(s.arcsec_num) * s.positions ==
             static_cast<unsigned __int128>(s.laps) * ARCSEC_PER_TURN * s.arcsec_den);
  for (const std::string& back :
       {plates::units::angle_dms_text(s), plates::units::angle_arcsec_text(s) + "s"}) {
    const auto again = plates::units::parse_angle(back, workshop::DIVISIONS_MAX);
    if (!again) std::fprintf(stderr, "%s: %s\n", back.c_str(), again.fault().message.c_str());
    FUZZ_CHECK(again && same_step(*again, s));
  }
}

using GearList = plates::fault::Result<std::vector<uint64_t>>;
using PlateList = plates::fault::Result<std::vector<std::vector<uint64_t>>>;

GearList check_gears(const std::string& text) {
  GearList g = plates::input::parse_gear_list(text);
  if (!g) {
    FUZZ_CHECK(g.fault().field == "gears" && g.fault().message.rfind("--gears ", 0) == 0);
    return g;
  }
  for (size_t i = 0; i < g->size(); ++i) {
    FUZZ_CHECK((*g)[i] >= 1 && (i == 0 || (*g)[i - 1] <= (*g)[i]));
  }
  const GearList again = plates::input::parse_gear_list(plates::input::gears_text(*g));
  FUZZ_CHECK(again && *again == *g);
  return g;
}

PlateList check_plates(const std::string& text) {
  PlateList p = plates::input::parse_plate_groups(text);
  if (!p) {
    FUZZ_CHECK(p.fault().field == "have" && p.fault().message.rfind("--have ", 0) == 0);
    return p;
  }
  for (const std::vector<uint64_t>& plate : *p) {
    FUZZ_CHECK(!plate.empty());
    for (size_t i = 0; i < plate.size(); ++i) {
      FUZZ_CHECK(plate[i] >= 2 && (i == 0 || plate[i - 1] < plate[i]));
    }
  }
  const PlateList again = plates::input::parse_plate_groups(plates::input::plates_text(*p));
  FUZZ_CHECK(again && *again == *p);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A head not built in is looked for in the user's heads file: there is none.
  setenv("XDG_CONFIG_HOME", "/nonexistent-vernier-fuzz", 1);
  unsetenv("HOME");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t switches = take_byte(in);
  const char* names[] = {"angle", "gears", "have", "method", "head", "ratio"};
  OptionTexts texts;
  std::vector<std::string> values;
  for (size_t i = 0; i < std::size(names); ++i) {
    values.push_back(take_text(in));
    if ((switches >> i & 1) != 0) texts[names[i]] = values.back();
  }
  check_angle(values[0]);
  const GearList gears = check_gears(values[1]);
  const PlateList plates = check_plates(values[2]);

  HeadChoice choice;
  const std::vector<Fault> faults = plates::input::resolve_head(texts, &choice).faults();
  for (const Fault& f : faults) {
    FUZZ_CHECK(one_line(f.message));
    FUZZ_CHECK(texts.count(f.field) == 1 || f.field == "heads");
  }
  if (!faults.empty()) return 0;
  if (texts.count("gears") != 0) FUZZ_CHECK(gears && choice.head.gears == *gears);
  if (texts.count("have") != 0) {
    FUZZ_CHECK(plates && choice.head.plates == *plates);
  }
  if (texts.count("method") != 0) {
    FUZZ_CHECK(choice.forced && workshop::method_name(*choice.forced) == values[3]);
  }
  if (texts.count("angle") != 0) {
    const auto r = plates::units::parse_angle(values[0], workshop::DIVISIONS_MAX);
    FUZZ_CHECK(choice.angle && r && same_step(*choice.angle, *r));
  }
  if (texts.count("ratio") != 0) {
    FUZZ_CHECK(std::to_string(choice.head.ratio) ==
               values[5].substr(std::min(values[5].find_first_not_of('0'), values[5].size() - 1)));
  }
  FUZZ_CHECK(choice.head.ratio >= 1 && choice.head.ratio <= workshop::RATIO_MAX);
  return 0;
}
