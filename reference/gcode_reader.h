// A reader of drilling programs, for the tests: it runs a G-code program the
// way a control would, over the small dialect a drilling program needs, and
// reports where the tool went. It knows nothing of how vernier-plates writes
// its programs; it takes the words as any control reads them, modal state
// included, so that a program it accepts is one a control would drill the
// same way.
//
// Understood: G0, G80, G81, G83 (motion, the cycles repeating on a line of
// axis words alone), G4 (a dwell of P seconds), G17, G20, G21, G90, G94,
// G98, G99; M0, M3, M5, M30; the words X Y Z A B C R Q F S P; comments in parentheses, "(MSG,...)"
// among them. Anything else (G91, G1, an arc, a word it does not know) is an error: a drilling
// program has no use for it.
#ifndef REFERENCE_GCODE_READER_H_
#define REFERENCE_GCODE_READER_H_

#include <optional>
#include <string>
#include <vector>

namespace reference {

struct ToolPosition {
  double x, y, z, a, b, c;
  bool x_known, y_known, z_known;  // a control starts where the tool stands
};

// One hole drilled by a cycle.
struct DrilledHole {
  double x, y, a, b, c;  // where it was drilled
  double bottom;         // the cycle's Z
  double r;              // its R plane
  double start_z;        // the Z the cycle began at, its initial level
  bool peck;             // G83
  double q;              // the peck, for G83
  double feed;           // F in force
  std::string comment;   // the line's comment, if any
  size_t program;        // how many M0 stops came before it
  bool spindle_on;       // M3 in force
  bool spun_up;          // a dwell since the M3
};

// Where things stood at a stop (M0).
struct ProgramStop {
  ToolPosition at;
  bool spindle_on;
  std::optional<std::string> message;  // the last (MSG,...) before it, if any since the last stop
};

struct GcodeRun {
  bool inch = false;   // G20 in force at the end; units must not change midway
  bool ended = false;  // M30 seen
  std::vector<DrilledHole> holes;
  std::vector<ToolPosition> path;     // the tool after every move, cycle moves included
  std::vector<std::string> messages;  // the (MSG,...) texts, in order
  size_t stops = 0;                   // M0
  std::vector<ProgramStop> stop_states;
  std::optional<double> first_z;  // the first move's Z, which must be the first axis moved
  bool first_move_only_z = false;
};

// Runs the program text; the run in *run. Returns why the program is not
// one this reader accepts (with its line number), or nothing.
std::optional<std::string> run_gcode(const std::string& text, GcodeRun* run);

}  // namespace reference

#endif  // REFERENCE_GCODE_READER_H_
