// The designed plate's report, JSON and drawing: see plate_design_report.h.
#include "plates/render/plate_design_report.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "plates/render/count_text.h"
#include "plates/render/hole_geometry.h"
#include "plates/render/index_chart_text.h"
#include "plates/units/length_text.h"
#include "plates/units/tolerance_text.h"

using plates::units::fixed_text;
using workshop::ChartEntry;

namespace plates::render {

namespace {

using Json = nlohmann::ordered_json;

// Lengths go out with three decimals, thousandths of a millimetre. The table, the JSON and the
// drawing all take them through here, so one diameter reads alike in all three.
std::string mm(double length) {
  return fixed_text(length, 3);
}

// Takes the last ring's plate as the count. This holds while the rings stand in plate order and
// plates are numbered from 1, as plate_design_svg() also assumes; sort them otherwise and the
// count is wrong.
uint64_t plates_used(const PlateDesign& d) {
  return d.rings.empty() ? 0 : d.rings.back().plate;
}

bool both_sides(const PlateDesign& d) {
  return std::any_of(d.rings.begin(), d.rings.end(), [](const Ring& r) { return r.side == 2; });
}

// The methods the new circles may serve by, as --methods names them.
std::string allowed_text(const DesignMethods& m) {
  return std::string("simple") + (m.compound ? ", compound" : "") +
         (m.differential ? ", differential" : "");
}

// The methods that serve the lines of positions m on the plate, in the
// order first met ("differential", "compound, differential"); empty where
// some line of them has none.
std::string serving_methods(const PlateDesign& d, uint64_t m) {
  // Kept as a vector, not a set, so that the names stay in the order first met and unserved_text()
  // can compare the joined text.
  std::vector<std::string> by;
  for (const ChartEntry& e : d.on) {
    // The same reduction as needs_of() in plate_design.cc, so a line finds the positions the cover
    // was asked for. On a 40:1 head, 52 gives 52 / 4 = 13 and 130 gives 130 / 10 = 13: both lines
    // must have a method before 13 counts as served.
    if (e.divisions / std::gcd(e.divisions, d.head.ratio) != m) continue;
    // One line without a method settles it for these positions, whatever the others have. The
    // empty answer is what unserved_text() tests.
    if (!e.plans.chosen) return "";
    const std::string name = workshop::method_name(e.plans.chosen->method);
    if (std::find(by.begin(), by.end(), name) == by.end()) by.push_back(name);
  }
  std::string text;
  for (size_t i = 0; i < by.size(); ++i) text += (i == 0 ? "" : ", ") + by[i];
  return text;
}

// The positions the cover found no new circle for split in two: those some
// line of still has no method on the plate, and those every line of is
// served all the same when planned again, by a method the new circles were
// not designed for (compound indexing on two of them, differential with
// the head's gears), told by the methods that serve them.
std::string unserved_text(const PlateDesign& d) {
  std::string none;
  std::vector<std::pair<std::string, std::string>> served;  // the methods, their positions
  for (const uint64_t m : d.cover.unserved) {
    // Asks the second chart, planned on the finished plate, rather than the cover, which knows
    // just the methods it was told to count.
    const std::string by = serving_methods(d, m);
    if (by.empty()) {
      none += " " + std::to_string(m);
      continue;
    }
    // Positions with the same method text share one clause: if 13 and 17 are both served by
    // compound, the line reads "by compound the positions 13 17".
    auto group =
        std::find_if(served.begin(), served.end(), [&](const auto& g) { return g.first == by; });
    // The iterator must be taken from insert(): growing the vector may move its elements, and the
    // old end would no longer point into it.
    if (group == served.end()) group = served.insert(served.end(), {by, ""});
    group->second += " " + std::to_string(m);
  }
  std::string text;
  if (!none.empty()) {
    // Pairs of circles are mentioned where compound indexing was allowed, since the cover was told
    // to count them in that case alone.
    text += d.methods.compound
                ? "No circle the plate holds, nor two on one face, serves the positions"
                : "No circle the plate holds serves the positions";
    text += none + "\n";
  }
  if (!served.empty()) {
    text +=
        "Served all the same on the plate by the head's own methods, though no new circle "
        "serves them by the methods allowed (" +
        allowed_text(d.methods) + "):";
    for (size_t i = 0; i < served.size(); ++i) {
      text += (i == 0 ? " by " : "; by ") + served[i].first + " the positions" + served[i].second;
    }
    text += "\n";
  }
  return text;
}

std::string cover_text(const PlateDesign& d) {
  const workshop::CoverResult& c = d.cover;
  std::string text = "New circles: " + std::to_string(c.circles.size());
  // The strongest claim is tested first. With the first two tests swapped, a cover proved in both
  // circles and holes would be reported as not proved in its holes.
  if (c.holes_proved) {
    text += ", the fewest there are (proved by branch and bound, " +
            plural(c.nodes, "node", "nodes") + "), then the fewest holes\n";
  } else if (c.proved) {
    text +=
        ", the fewest there are (the lower bound), but not proved the fewest holes (the "
        "search stopped after " +
        plural(c.nodes, "node", "nodes") + ")\n";
  } else {
    text += ", not proved the fewest: at least " + std::to_string(c.lower_bound) +
            " are needed (the search stopped after " + plural(c.nodes, "node", "nodes") + ")\n";
  }
  // A circle drilled on a second face adds a ring but no circle, so more rings than circles means
  // some circle is repeated. With 3 circles and 4 rings, one of them is drilled twice.
  if (d.rings.size() > c.circles.size()) {
    text += "Rings: " + std::to_string(d.rings.size()) +
            ", some circles drilled on more than one face, so that the two circles of each "
            "compound move share one\n";
  }
  text += unserved_text(d);
  return text;
}

std::string rings_text(const PlateDesign& d) {
  const PlateBlank& b = d.blank;
  std::string text = "Plate " + mm(b.outside_mm) + " mm outside, bore " + mm(b.bore_mm) +
                     " mm, drill " + mm(b.drill_mm) + " mm, web " + mm(b.web_mm) + " mm: ";
  const uint64_t plates = plates_used(d);
  text += plates == 0 ? std::string("nothing to drill")
                      : plural(plates, "plate", "plates") + (both_sides(d) ? ", both sides" : "");
  text += "\n";
  if (d.rings.empty()) return text;
  text += "  plate side ring holes pitch diameter\n";
  // A usual row takes 39 characters; snprintf cuts a longer one at the buffer's end. The casts
  // below are needed because uint64_t need not be unsigned long long, which %llu reads.
  char line[128];
  for (const Ring& r : d.rings) {
    std::snprintf(line, sizeof line, "  %5llu %4llu %4llu %5llu %11s mm\n",
                  static_cast<unsigned long long>(r.plate), static_cast<unsigned long long>(r.side),
                  static_cast<unsigned long long>(r.ring), static_cast<unsigned long long>(r.holes),
                  mm(r.pitch_diameter_mm).c_str());
    text += line;
  }
  return text;
}

}  // namespace

// Counts on the second chart, so a line the cover gave up on still counts as served if the planner
// found it a method on the plate. The report and the JSON both take their verdict from here.
size_t design_unserved(const PlateDesign& design) {
  return static_cast<size_t>(std::count_if(design.on.begin(), design.on.end(),
                                           [](const ChartEntry& e) { return !e.plans.chosen; }));
}

std::string plate_design_text(const PlateDesign& d) {
  const size_t lines = d.on.size();
  // Both charts come from the same request, the first on the owned head and the second on the head
  // with its new plates. The subtraction needs them to hold the same lines: the counts are
  // unsigned and would wrap if more were served than asked for.
  std::string text = "Plate design: " + plural(lines, "line", "lines") + " asked for, " +
                     std::to_string(d.owned_served) + " served by what you own, " +
                     std::to_string(lines - d.owned_served) + " need new circles\n";
  text += cover_text(d);
  text += rings_text(d);
  // Needs drilled_on, not head: the dial was taken out of head before planning. Where no error
  // comes back, the sentence about the dial is left out.
  if (const auto worst = rings_dial_error_centiarcsec(d.rings, d.drilled_on)) {
    text +=
        "Drilled on the head by its dial: each hole's reading, worked from the start hole, "
        "in the drilling list; the largest error " +
        units::centiarcsec_text(*worst) + " seconds of arc\n";
  }
  const size_t unserved = design_unserved(d);
  text += unserved == 0 ? "Proof: every line asked for planned again on the plate has its method\n"
                        : "Not every line is served: " + std::to_string(unserved) +
                              " have no method on the plate\n";
  text += "\n" + index_chart_text(d.on, d.head, d.head_name);
  return text;
}

// The ordered JSON type writes the keys in the order they are set here, so moving a statement
// changes the output.
std::string plate_design_json(const PlateDesign& d, const PlanContext& context) {
  Json j;
  j["format"] = "vernier-plates-design/1";
  Json circles = Json::array();
  for (const Ring& r : d.rings) {
    circles.push_back({{"holes", r.holes},
                       {"pitch_diameter", std::stod(mm(r.pitch_diameter_mm))},
                       {"plate", r.plate},
                       {"side", r.side},
                       {"ring", r.ring}});
  }
  j["circles"] = std::move(circles);
  j["proved_fewest"] = d.cover.proved;
  j["proved_fewest_holes"] = d.cover.holes_proved;
  j["lower_bound"] = d.cover.lower_bound;
  j["plates"] = plates_used(d);
  j["served"] = d.on.size() - design_unserved(d);
  j["unserved"] = design_unserved(d);
  // Each line's plan on the plate, as plan --json gives it.
  j["divisions"] = Json::parse(index_chart_json(d.on, context)).at("rows");
  return j.dump(2) + "\n";
}

std::string plate_design_svg(const PlateDesign& d) {
  const PlateBlank& b = d.blank;
  const double gap = 10;
  // Each face gets a square cell with half the gap on every side: 5 mm at the page's edge, 10 mm
  // between two plates.
  const double size = b.outside_mm + gap;
  uint64_t faces = 0;
  for (const Ring& r : d.rings) {
    // Faces are numbered in one run across the plates. With two sides to a plate, plate 2 side 1
    // is face (2 - 1) * 2 + 1 = 3. Taking the largest number also draws an earlier face that has
    // no rings.
    faces = std::max<uint64_t>(faces, (r.plate - 1) * b.sides + r.side);
  }
  // With no rings the page still shows one blank plate, and its width is not zero.
  faces = std::max<uint64_t>(faces, 1);
  const double width = size * static_cast<double>(faces), height = size;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The viewBox has the same numbers as the size in mm, so one user unit is one millimetre. The
  // 1:1 scale rests on this.
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + mm(width) + "mm\" height=\"" +
         mm(height) + "mm\" viewBox=\"0 0 " + mm(width) + " " + mm(height) + "\">\n";
  svg += "<title>Designed index plate, 1:1</title>\n";
  for (uint64_t f = 0; f < faces; ++f) {
    const double cx = size * static_cast<double>(f) + size / 2, cy = size / 2;
    const std::string x = mm(cx), y = mm(cy);
    // Undoes the face numbering, with f counted from 0: f = 2 on two-sided plates gives plate 2,
    // side 1. The blank's sides must be at least 1, since they divide here.
    svg += "<g id=\"plate" + std::to_string(f / b.sides + 1) + "-side" +
           std::to_string(f % b.sides + 1) +
           "\" fill=\"none\" stroke=\"black\" stroke-width=\"0.2\">\n";
    svg += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + mm(b.outside_mm / 2) + "\"/>\n";
    svg += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + mm(b.bore_mm / 2) + "\"/>\n";
    svg += "<text x=\"" + x + "\" y=\"" + mm(cy + b.bore_mm / 2 + 4) +
           "\" font-size=\"3\" text-anchor=\"middle\" fill=\"black\" stroke=\"none\">plate " +
           std::to_string(f / b.sides + 1) + " side " + std::to_string(f % b.sides + 1) +
           "</text>\n";
    for (const Ring& r : d.rings) {
      // The ring's face counts from 1 and f from 0, hence the f + 1.
      if ((r.plate - 1) * b.sides + r.side != f + 1) continue;
      const double radius = r.pitch_diameter_mm / 2;
      for (uint64_t h = 0; h < r.holes; ++h) {
        // hole_point() measures y upward and the page downward, so y is subtracted from the centre
        // below; adding it would mirror the plate.
        const HolePoint p = hole_point(h, r.holes, radius);
        // The start hole, hole 1, filled.
        svg += "<circle cx=\"" + mm(cx + p.x) + "\" cy=\"" + mm(cy - p.y) + "\" r=\"" +
               mm(b.drill_mm / 2) + "\"" + (h == 0 ? " fill=\"black\"" : "") + "/>\n";
      }
      // The count, engraved in the web inside the ring, under its start hole.
      svg += "<text x=\"" + x + "\" y=\"" + mm(cy - radius + b.drill_mm / 2 + b.web_mm * 0.85) +
             "\" font-size=\"" + mm(std::max(b.web_mm * 0.9, 0.5)) +
             "\" text-anchor=\"middle\" fill=\"black\" stroke=\"none\">" + std::to_string(r.holes) +
             "</text>\n";
    }
    svg += "</g>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace plates::render
