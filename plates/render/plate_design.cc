// The designed plate: see plate_design.h.
#include "plates/render/plate_design.h"

#include <algorithm>
#include <numeric>

using workshop::ChartEntry;

namespace plates::render {

namespace {

// The positions each line no owned circle or method serves needs a new
// circle for: M = N / gcd(N, R) (for an angle, its positions').
std::vector<uint64_t> needs_of(const std::vector<ChartEntry>& owned, uint64_t ratio) {
  std::vector<uint64_t> needs;
  for (const ChartEntry& e : owned) {
    if (!e.plans.chosen) needs.push_back(e.divisions / std::gcd(e.divisions, ratio));
  }
  return needs;
}

// The owned head with a plate for each face of the design.
workshop::DividingHead head_with(workshop::DividingHead head, const std::vector<Ring>& rings) {
  std::vector<uint64_t> face;
  for (size_t i = 0; i < rings.size(); ++i) {
    face.push_back(rings[i].holes);
    if (i + 1 == rings.size() || rings[i + 1].plate != rings[i].plate ||
        rings[i + 1].side != rings[i].side) {
      std::sort(face.begin(), face.end());
      head.plates.push_back(face);
      face.clear();
    }
  }
  return head;
}

}  // namespace

PlateDesign design_plate(const workshop::ChartRequest& owned, const std::string& head_name,
                         const PlateBlank& blank) {
  PlateDesign d;
  d.blank = blank;
  // The plate's circles are for indexing on plates: the dial, which serves
  // every N within its readings, drills them, and is no method here.
  workshop::ChartRequest without_dial = owned;
  without_dial.head.dial_marks.reset();
  without_dial.head.dial_lines.reset();
  d.drilled_on = owned.head;
  const std::vector<ChartEntry> chart = make_index_chart(without_dial);
  d.owned_served = static_cast<size_t>(std::count_if(
      chart.begin(), chart.end(), [](const ChartEntry& e) { return e.plans.chosen.has_value(); }));
  d.cover = workshop::fewest_circles(
      {needs_of(chart, owned.head.ratio), 2, ring_capacity(d.blank, 0), workshop::COVER_NODES_MAX});
  d.rings = lay_out_rings(d.cover.circles, d.blank).value_or(std::vector<Ring>{});
  d.head = head_with(without_dial.head, d.rings);
  d.head_name = head_name;
  workshop::ChartRequest again = without_dial;
  again.head = d.head;
  again.base.circles = head_circles(d.head);
  d.on = make_index_chart(again);
  return d;
}

}  // namespace plates::render
