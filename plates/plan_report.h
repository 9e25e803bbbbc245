// What vernier-plates plan tells the machinist about a workshop plan: the
// console text, and the same as one JSON object for a program (the web page
// shows exactly this JSON). Both are made from the plan as data and returned
// as strings; nothing here writes a file.
#ifndef PLATES_PLAN_REPORT_H_
#define PLATES_PLAN_REPORT_H_

#include <optional>
#include <string>

#include "plates/drilling_setup.h"
#include "plates/table_analysis.h"
#include "workshop/plan_search.h"

// What the command was asked and what it wrote.
struct PlanContext {
  PlanRequest request;
  DrillingSetup setup;               // the lengths in the user's unit, for the text
  std::optional<std::string> table;  // the table written, if any
  // Why no table was written where one would have been: too large to want.
  std::optional<std::string> table_skipped;
};

// The drilling of a two-plate option: which holes each plate has drilled,
// and the nearest two.
TableAnalysis plan_drilling(const PlanOption& option, const CrankSteps& steps);

std::string plan_console_text(const WorkshopPlan& plan, const PlanContext& context);

std::string plan_json_text(const WorkshopPlan& plan, const PlanContext& context);

#endif  // PLATES_PLAN_REPORT_H_
