// The step sheet of a checked division table: its words from what the
// check found, its steps the table's rows, read again from the file each
// time the sheet asks for them, as the reader keeps none.
#ifndef PLATES_READER_TABLE_SHEET_H_
#define PLATES_READER_TABLE_SHEET_H_

#include <string>

#include "plates/fault/fault.h"
#include "plates/input/drilling_setup.h"
#include "plates/input/sheet_options.h"
#include "plates/reader/table_analysis.h"
#include "plates/reader/table_reader.h"
#include "plates/render/step_sheet.h"

namespace plates::reader {

// The sheet of the division table at path, read and analysed already into
// table and analysis, its steps those of range, measured: the source reads
// the rows of the range again each time, as the reader keeps none. Returns
// why the reading failed (the file changed since), or done.
[[nodiscard]] fault::Status step_sheet_for_table(const std::string& path,
                                                 const DivisionTable& table,
                                                 const TableAnalysis& analysis,
                                                 const input::DrillingSetup& setup,
                                                 input::StepRange range, render::StepSheet* sheet);

}  // namespace plates::reader

#endif  // PLATES_READER_TABLE_SHEET_H_
