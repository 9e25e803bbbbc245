// The console summary: what a machinist reads before drilling. For each plate
// the holes to drill and how close the nearest two come (with a warning when
// the drill would break from one into the next), which divisions the plates
// reach, and whether the plan is an exact vernier or one true only within the
// alignment tolerance, with its largest error.
#ifndef PLATES_DRILLING_SUMMARY_H_
#define PLATES_DRILLING_SUMMARY_H_

#include <string>
#include <vector>

#include "plates/drilling_setup.h"
#include "plates/table_analysis.h"
#include "plates/table_reader.h"

std::string drilling_summary(const std::string& table_name, const DivisionTable& table,
                             const TableAnalysis& analysis, const DrillingSetup& setup);

// "A to I", "1, 3 to 5, 9": the holes by their labels, runs of neighbours
// joined.
std::string hole_list(Plate plate, const std::vector<uint64_t>& holes);

#endif  // PLATES_DRILLING_SUMMARY_H_
