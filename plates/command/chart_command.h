// vernier-plates chart: the index chart of a dividing head.
//
//   vernier-plates chart [--head NAME | --ratio R --have LIST --gears LIST]
//       [--divisions LIST] [--angles LIST] [--method M] [--diameter D]
//       [--csv FILE] [--pdf FILE] [--paper P] [--json]
//
// For each N of the list (and each angle), the first method that serves
// and its setting, all planned in one process by plan's own ranking
// (workshop/index_chart.h); printed as text or, with --json, one JSON
// object, and written as CSV and a printable PDF chart when asked. Bad
// input gives one message on standard error, status 2 and nothing written;
// an output that cannot be written, status 1.
#ifndef PLATES_COMMAND_CHART_COMMAND_H_
#define PLATES_COMMAND_CHART_COMMAND_H_

#include <CLI/CLI.hpp>

#include "plates/command/command_line.h"

namespace plates::command {

// The chart's options as given (input/tool_options.h declares them).
using ChartArgs = GivenOptions;

// The chart command as CLI11 declares it: what the run parses and the
// shells' completion is made from.
void declare_chart_command(CLI::App* app, ChartArgs* args);

// argv[0] is the program, argv[1] "chart".
int run_chart_command(int argc, char** argv);

}  // namespace plates::command

#endif  // PLATES_COMMAND_CHART_COMMAND_H_
