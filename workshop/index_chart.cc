// The index chart of a head: see index_chart.h.
#include "workshop/index_chart.h"

namespace workshop {

namespace {

ChartEntry chart_entry(const ChartRequest& request, uint64_t positions,
                       const std::optional<AngleStep>& angle) {
  PlanRequest plan = request.base;
  plan.divisions = positions;
  const uint64_t laps = angle ? angle->laps : 1;
  // The last field says whether laps is binding. For an angle every method steps k positions; for
  // divisions the differential and compound planners are passed 0 instead and find their own.
  // count keeps its default 0, so the plans are for the whole turn.
  MethodRequest methods{plan,           request.head,    laps,
                        request.forced, request.drilled, angle.has_value()};
  return {positions, angle, laps, make_method_plans(methods)};
}

}  // namespace

std::vector<ChartEntry> make_index_chart(const ChartRequest& request) {
  std::vector<ChartEntry> chart;
  chart.reserve(request.divisions.size() + request.angles.size());
  // An N that no method serves still gets its entry, with plans.chosen empty.
  for (const uint64_t n : request.divisions) chart.push_back(chart_entry(request, n, std::nullopt));
  for (const AngleStep& a : request.angles) chart.push_back(chart_entry(request, a.positions, a));
  return chart;
}

}  // namespace workshop
