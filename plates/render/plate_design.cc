// The designed plate: see plate_design.h.
#include "plates/render/plate_design.h"

#include <algorithm>
#include <numeric>

#include "workshop/differential_indexing.h"
#include "workshop/work_pool.h"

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

// For each line of needs_of, the positions of the approximate counts A that
// differential indexing with the head's gears reaches on some circle of the
// plate: A / gcd(A, k*R) for its laps k. A new circle they divide serves the
// line. Angles are left to simple and compound indexing.
std::vector<std::vector<uint64_t>> differential_positions(const std::vector<ChartEntry>& owned,
                                                          workshop::DividingHead head,
                                                          uint64_t circle_max) {
  // The circles past half the largest: every circle up to the largest has a
  // multiple among them, so they reach the same counts, in half the work.
  std::vector<uint64_t> every;
  for (uint64_t c = std::max(circle_max / 2 + 1, workshop::HEAD_CIRCLE_MIN); c <= circle_max; ++c) {
    every.push_back(c);
  }
  head.plates = {every};
  std::vector<const ChartEntry*> lines;
  for (const ChartEntry& e : owned) {
    if (!e.plans.chosen) lines.push_back(&e);
  }
  // Each line on its own, in its own place: the same on any number of
  // workers.
  std::vector<std::vector<uint64_t>> also(lines.size());
  workshop::WorkPool pool;
  pool.run(lines.size(), [&](size_t i, unsigned) {
    const ChartEntry& e = *lines[i];
    if (e.angle) return;
    // Only the plans the planner offers: those its proof holds.
    for (const workshop::DifferentialPlan& p : workshop::differential_plans(e.divisions, 0, head)) {
      if (workshop::differential_plan_holds(p, e.divisions, p.laps, head)) {
        also[i].push_back(p.approximate / std::gcd(p.approximate, p.laps * head.ratio));
      }
    }
  });
  return also;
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
                         const PlateBlank& blank, const DesignMethods& methods) {
  PlateDesign d;
  d.blank = blank;
  d.methods = methods;
  // The plate's circles are for indexing on plates: the dial, which serves
  // every N within its readings, drills them, and is no method here.
  workshop::ChartRequest without_dial = owned;
  without_dial.head.dial_marks.reset();
  without_dial.head.dial_lines.reset();
  d.drilled_on = owned.head;
  const std::vector<ChartEntry> chart = make_index_chart(without_dial);
  d.owned_served = static_cast<size_t>(std::count_if(
      chart.begin(), chart.end(), [](const ChartEntry& e) { return e.plans.chosen.has_value(); }));
  const uint64_t circle_max = ring_capacity(d.blank, 0);
  d.cover = workshop::fewest_circles(
      {needs_of(chart, owned.head.ratio), 2, circle_max,
       methods.compound ? workshop::COVER_PAIR_NODES_MAX : workshop::COVER_NODES_MAX,
       methods.compound,
       methods.differential ? differential_positions(chart, without_dial.head, circle_max)
                            : std::vector<std::vector<uint64_t>>{},
       ring_capacity(d.blank, 1)});
  d.rings = lay_out_rings(d.cover.circles, d.blank, d.cover.pairs).value_or(std::vector<Ring>{});
  d.head = head_with(without_dial.head, d.rings);
  d.head_name = head_name;
  workshop::ChartRequest again = without_dial;
  again.head = d.head;
  again.base.circles = head_circles(d.head);
  d.on = make_index_chart(again);
  return d;
}

}  // namespace plates::render
