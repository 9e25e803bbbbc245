// What vernier-plates design tells the machinist: the new circles, whether
// they are proved the fewest (or the lower bound where the search stopped),
// the rings they go on, the proof that every N asked for has its method on
// the plate, and the index chart of the plate; the same as one JSON object;
// and the 1:1 drawing of each face (SVG).
#ifndef PLATES_RENDER_PLATE_DESIGN_REPORT_H_
#define PLATES_RENDER_PLATE_DESIGN_REPORT_H_

#include <string>
#include <vector>

#include "plates/render/plan_context.h"
#include "plates/render/plate_design.h"

namespace plates::render {

// The lines the plate still does not serve: none where the proof holds.
size_t design_unserved(const PlateDesign& design);

std::string plate_design_text(const PlateDesign& design);

std::string plate_design_json(const PlateDesign& design, const PlanContext& context);

std::string plate_design_svg(const PlateDesign& design);

}  // namespace plates::render

#endif  // PLATES_RENDER_PLATE_DESIGN_REPORT_H_
