// The console summary: what a machinist reads before drilling. For each plate
// the holes to drill and how close the nearest two come, which divisions the
// plates reach (a screenful of those they do not, at most), and whether the
// plan is an exact vernier or one true only within the alignment tolerance,
// with its largest error. A drill that would break from one hole into the
// next is refused before anything is written (check_drill_clearance).
#ifndef PLATES_DRILLING_SUMMARY_H_
#define PLATES_DRILLING_SUMMARY_H_

#include <optional>
#include <string>
#include <vector>

#include "plates/drilling_setup.h"
#include "plates/table_analysis.h"
#include "plates/table_reader.h"

std::string drilling_summary(const std::string& table_name, const DivisionTable& table,
                             const TableAnalysis& analysis, const DrillingSetup& setup);

// Why the plates cannot be drilled as set up: the nearest two holes of a plate
// stand closer, centre to centre, than the drill is wide, so it would break
// from one into the other. Names the holes, and a drill and a pitch circle
// that would do. Nothing when both plates can be drilled.
std::optional<std::string> check_drill_clearance(const TableAnalysis& analysis,
                                                 const DrillingSetup& setup);

// "A to I", "1, 3 to 5, 9": the holes by their labels, runs of neighbours
// joined.
std::string hole_list(Plate plate, const std::vector<uint64_t>& holes);

#endif  // PLATES_DRILLING_SUMMARY_H_
