// The index chart of a head, as the makers print one in its manual: for
// each N of a list (and each angle), the plan of every method the head
// allows, ranked as plan ranks them (indexing_methods.h), the first that
// serves being the chart's line. All of it in one call, so that a chart of
// a thousand N is one process and not a thousand.
#ifndef WORKSHOP_INDEX_CHART_H_
#define WORKSHOP_INDEX_CHART_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "workshop/angle_steps.h"
#include "workshop/dividing_head.h"
#include "workshop/indexing_methods.h"
#include "workshop/plan_search.h"

namespace workshop {

struct ChartRequest {
  PlanRequest base;  // the ratio, the circles, the spacing and tolerance; N set for each line
  DividingHead head;
  std::vector<uint64_t> divisions;  // each from 2 to DIVISIONS_MAX
  std::vector<AngleStep> angles;    // after the divisions
  std::optional<Method> forced;
  bool drilled = false;  // whether the drilled plates are planned too
};

struct ChartEntry {
  uint64_t divisions;  // N, or for an angle the positions its steps visit
  std::optional<AngleStep> angle;
  uint64_t laps;      // k: the work turns k/N a step; 1 for divisions
  MethodPlans plans;  // plans.chosen is the chart's method; empty when none serves
};

// One entry for each N, in the order given, then one for each angle.
std::vector<ChartEntry> make_index_chart(const ChartRequest& request);

}  // namespace workshop

#endif  // WORKSHOP_INDEX_CHART_H_
