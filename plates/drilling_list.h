// The drilling list: one CSV row per hole to drill, letter plate first, for a
// spreadsheet, a DRO or a CNC program. Columns: plate, label, the angle in
// degrees with 4 decimals, the same angle in whole degrees, minutes and
// seconds (to hundredths), and X, Y of the hole's centre from the plate's
// centre, with 0 degrees at the top (positive Y) and angles clockwise.
#ifndef PLATES_DRILLING_LIST_H_
#define PLATES_DRILLING_LIST_H_

#include <string>

#include "plates/drilling_setup.h"
#include "plates/table_analysis.h"

std::string drilling_list_csv(const TableAnalysis& analysis, const DrillingSetup& setup);

#endif  // PLATES_DRILLING_LIST_H_
