// The console summary: what a machinist reads before drilling. For each plate
// the holes to drill and how close the nearest two come, which divisions the
// plates reach (a screenful of those they do not, at most), and whether the
// plan is an exact vernier or one true only within the alignment tolerance,
// with its largest error: what the reader found in a table, said on the
// console. (A drill that would break from one hole into the next is
// refused before, by check_drill_clearance(), plates_to_drill.h.)
#ifndef PLATES_READER_DRILLING_SUMMARY_H_
#define PLATES_READER_DRILLING_SUMMARY_H_

#include <optional>
#include <string>

#include "plates/input/drilling_setup.h"
#include "plates/reader/table_analysis.h"
#include "plates/reader/table_reader.h"

std::string drilling_summary(const std::string& table_name, const DivisionTable& table,
                             const TableAnalysis& analysis, const DrillingSetup& setup);

#endif  // PLATES_READER_DRILLING_SUMMARY_H_
