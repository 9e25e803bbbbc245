// vernier-plates plan: the workshop planner on the command line.
//
//   vernier-plates plan N --diameter D [--ratio R] [--drill W] [--web X]
//       [--tolerance S] [--have LIST|none] [--inch] [--table FILE]
//       [--csv FILE] [--svg FILE] [--json]
//
// Plans plates for N divisions on a dividing head (workshop/plan_search.h),
// writes the division table of a two-plate plan and, when asked, its
// drilling list and drawing, all whole or not at all, and prints the plan
// (or, with --json, one JSON object). Bad input gives one message on
// standard error, status 2 and nothing written; an output that cannot be
// written, status 1. A plan, and "none", are status 0.
#ifndef PLATES_COMMAND_PLAN_COMMAND_H_
#define PLATES_COMMAND_PLAN_COMMAND_H_

#include <CLI/CLI.hpp>

#include "plates/command/command_line.h"

namespace plates::command {

// The command as CLI11 declares it, its words and its options read into
// args: what the run parses and the shells' completion is made from.
void declare_plan_command(CLI::App* app, PlanArgs* args);

// argv[0] is the program, argv[1] "plan".
int run_plan_command(int argc, char** argv);

}  // namespace plates::command

#endif  // PLATES_COMMAND_PLAN_COMMAND_H_
