// vernier-plates design: the index plate you lack.
//
//   vernier-plates design --diameter D [--bore B] [--drill W] [--web X]
//       [--sides 1|2] [--head NAME | --ratio R --have LIST --gears LIST]
//       [--divisions LIST] [--angles LIST] [--methods simple]
//       [--svg FILE] [--csv FILE] [--gcode FILE] [--json]
//
// The fewest new hole circles (then the fewest holes) that give every N
// asked for a method, on the circles owned and the new ones
// (workshop/circle_cover.h), laid out on rings of the plate
// (render/plate_rings.h), every N then planned again on the plate to prove
// it, and the plate's chart printed; its drawing, drilling list and
// drilling program written when asked.
#ifndef PLATES_COMMAND_DESIGN_COMMAND_H_
#define PLATES_COMMAND_DESIGN_COMMAND_H_

#include <CLI/CLI.hpp>

#include "plates/command/command_line.h"

namespace plates::command {

// The design's options as given: its own (input/tool_options.h declares
// them), and the drilling program's settings as the other commands take
// them.
struct DesignArgs {
  GivenOptions own;
  GivenOptions sheet_program;
};

// The design command as CLI11 declares it: what the run parses and the
// shells' completion is made from.
void declare_design_command(CLI::App* app, DesignArgs* args);

// argv[0] is the program, argv[1] "design".
int run_design_command(int argc, char** argv);

}  // namespace plates::command

#endif  // PLATES_COMMAND_DESIGN_COMMAND_H_
