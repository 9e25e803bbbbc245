// The index chart of a head (workshop/index_chart.h) as the machinist reads
// it: one line for each N (and each angle) with the first method that
// serves and its setting, as the makers' charts give it (the crank's turns,
// holes and circle, the sector arms; the gears, idlers and the plate's way;
// the plate's move of compound indexing); the same as CSV, and as one JSON
// object whose rows give each N's plan as plan --json gives it. The PDF
// chart (plates/pdf/index_chart_pdf.h) sets the same lines in columns.
#ifndef PLATES_RENDER_INDEX_CHART_TEXT_H_
#define PLATES_RENDER_INDEX_CHART_TEXT_H_

#include <string>
#include <vector>

#include "plates/render/plan_context.h"
#include "workshop/index_chart.h"

namespace plates::render {

// The cells of one line of the chart, as text; "" where a cell says nothing.
struct ChartLine {
  std::string label;    // N, or the angle ("7d30m" as the angle reads)
  std::string method;   // "simple", ..., or "none"
  std::string turns;    // the crank's whole turns a step
  std::string holes;    // the holes past them
  std::string circle;   // on this circle ("any" where the holes are 0)
  std::string sector;   // the holes the sector arms take in, counting the pin's
  std::string setting;  // the rest: as for A and the gears, the plate's move, the holes to drill
  std::string error;    // "exact", or the largest error at the work in seconds of arc
};

ChartLine chart_line(const workshop::ChartEntry& entry, uint64_t ratio);

// The head's title line and the counts served: the chart's heading.
std::string chart_heading(const std::vector<workshop::ChartEntry>& chart,
                          const workshop::DividingHead& head, const std::string& head_name);

std::string index_chart_text(const std::vector<workshop::ChartEntry>& chart,
                             const workshop::DividingHead& head, const std::string& head_name);

std::string index_chart_csv(const std::vector<workshop::ChartEntry>& chart, uint64_t ratio);

// The JSON object: the head, the counts, and "rows", one object for each
// line with "n" (and "angle" for an angle) and "plan", plan --json's object.
std::string index_chart_json(const std::vector<workshop::ChartEntry>& chart,
                             const PlanContext& context);

}  // namespace plates::render

#endif  // PLATES_RENDER_INDEX_CHART_TEXT_H_
