// LinuxCNC's standalone G-code interpreter, rs274 (Debian's linuxcnc-uspace),
// run on a drilling program for the tests: the real client of the programs
// vernier-plates writes. rs274 reads the program as a LinuxCNC control does
// and prints the canonical machining commands it would give the motion
// controller, one a line; this reads them back as a list of events.
//
// A program rs274 refuses (a zero feed, an unknown word, a cycle without its
// R plane) ends it with a status other than 0 and its complaint on the
// output; that is the run's error.
#ifndef TESTS_RS274_RUN_H_
#define TESTS_RS274_RUN_H_

#include <optional>
#include <string>
#include <vector>

// Where rs274 is expected; tools/install-deps.sh installs it.
constexpr const char* RS274_BINARY = "/usr/bin/rs274";

bool have_rs274();

enum class CanonKind {
  TRAVERSE,       // STRAIGHT_TRAVERSE: a rapid move
  FEED,           // STRAIGHT_FEED: a move at the feed in force
  FEED_RATE,      // SET_FEED_RATE(value)
  SPINDLE_SPEED,  // SET_SPINDLE_SPEED(spindle, value)
  SPINDLE_START,  // START_SPINDLE_CLOCKWISE or _COUNTERCLOCKWISE
  SPINDLE_STOP,   // STOP_SPINDLE_TURNING
  MESSAGE,        // MESSAGE(text): the operator is shown text
  COMMENT,        // COMMENT(text)
  DWELL,          // DWELL(seconds): G4
  PROGRAM_STOP,   // M0
  PROGRAM_END,    // M2, M30
  UNITS,          // USE_LENGTH_UNITS: inch is set for CANON_UNITS_INCHES
};

// One canonical command; for a move the end point, in the program's units
// (degrees for A, B and C).
struct CanonEvent {
  CanonKind kind;
  double x = 0, y = 0, z = 0, a = 0, b = 0, c = 0;
  double value = 0;  // a feed, a spindle speed or a dwell's seconds
  bool inch = false;
  std::string text;  // a message or a comment
};

struct CanonRun {
  std::vector<CanonEvent> events;
  bool inch = false;  // the units in force at the end
};

// Runs rs274 on the program text; the run in *run. Returns rs274's
// complaint, or why its output could not be read, or nothing.
std::optional<std::string> run_rs274(const std::string& program, CanonRun* run);

// A hole as rs274 drills it: a feed that ends at the depth given (in the
// program's units, within near), with what was in force then.
struct CanonHole {
  double x, y, a, b, c;
  double feed;          // the feed rate in force
  bool spindle_on;      // started, at a speed above 0, and not stopped since
  size_t stops;         // program stops (M0) before it
  std::string comment;  // the last comment before it
};

std::vector<CanonHole> holes_to_depth(const CanonRun& run, double depth, double near);

#endif  // TESTS_RS274_RUN_H_
