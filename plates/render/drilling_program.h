// The drilling programs: G-code that drills the holes of the plates on a CNC
// mill, in the dialect that most hobby and industrial controls accept (G20 or
// G21, G90, the G81 drilling cycle, G83 for pecking, M0 and M30).
//
// One file holds a program for each plate, one after the other, with a stop
// (M0) and a message between them for changing the plate. The work origin is
// the plate's centre, X0 Y0, on its top face, Z0; 0 degrees is +Y and angles
// run clockwise, as in the drilling list and the drawing. Every hole comes
// from drill_points(), so the program and the drilling list give it the same
// X and Y, digit for digit.
//
// On a mill the holes are visited round the circle, starting from the hole
// nearest to where the spindle stands, and in the direction that leaves out
// the longer of that hole's two gaps: the shortest tour of points on a
// circle from there. For a rotary axis (--rotary) the spindle stays at X0 and
// Y on the pitch radius, and the rotary axis's word (A, B or C, in degrees)
// turns each hole under it; the axis is taken to be parallel to the spindle
// (a rotary table lying flat), and the header says so. The holes then come
// in ascending angle, so that the axis always reaches a position from the
// same side and its backlash does not enter.
//
// Every value is checked as the program writes it, rounded to its decimals:
// a feed, a depth, a peck or a safe height that would be written as 0, or a
// safe height that would not be above the R plane, is refused.
#ifndef PLATES_DRILLING_PROGRAM_H_
#define PLATES_DRILLING_PROGRAM_H_

#include <optional>
#include <string>
#include <vector>

#include "plates/drilling_setup.h"
#include "plates/table_analysis.h"
#include "plates/table_reader.h"

// The defaults, in mm and mm per minute; with --inch they are converted.
constexpr long double DEFAULT_DEPTH_MM = 6.0L;
constexpr long double DEFAULT_FEED_MM_PER_MIN = 100.0L;
constexpr long double DEFAULT_SAFE_HEIGHT_MM = 5.0L;
constexpr long double DEFAULT_RETRACT_MM = 1.0L;
constexpr unsigned DEFAULT_SPINDLE_RPM = 1000;
// Beyond these a value is a slip of the keyboard.
constexpr long double MAX_DEPTH_MM = 100.0L;
constexpr long double MAX_FEED_MM_PER_MIN = 10000.0L;
constexpr long double MAX_HEIGHT_MM = 500.0L;
constexpr unsigned MAX_SPINDLE_RPM = 100000;

// The values as the user gave them, in the user's unit (inches and inches
// per minute with --inch); those not given take the defaults.
struct GivenProgramValues {
  std::optional<double> depth;
  std::optional<double> feed;
  std::optional<double> safe_height;
  std::optional<double> retract;
  std::optional<double> peck;
  std::optional<double> spindle;
  bool rotary = false;
  char rotary_axis = 'A';
  bool rotary_clockwise = false;
};

// What the program does, lengths in mm.
struct ProgramOptions {
  long double depth_mm;  // of each hole, below the top face
  long double feed_mm_per_min;
  long double safe_height_mm;          // the moves between holes; where the program starts and ends
  long double retract_mm;              // the R plane, where the feed begins
  std::optional<long double> peck_mm;  // G83 in pecks of this depth, instead of G81
  unsigned spindle_rpm;                // 0: the operator runs the spindle, told when by stops (M0)
  bool rotary;
  char rotary_axis;       // 'A', 'B' or 'C'
  bool rotary_clockwise;  // positive turns the plate clockwise, seen from the spindle
};

// Checks the values as the program will write them (numbers, written as
// more than 0 where they must be, within reason, the safe height above the
// retract plane, a peck at most the depth) and fills options with the
// values written. Returns the complaint, naming the option, or nothing when
// all is well.
std::optional<std::string> make_program_options(const GivenProgramValues& given, LengthUnit unit,
                                                ProgramOptions* options);

// A plate to drill, and what its program's comments call the job.
struct ProgramJob {
  std::vector<std::string> about;  // comment lines at the top: the plan, the source
  std::vector<const PlateDrilling*> plates;
  bool one_plate = false;  // the index plate of a plan that needs no second
};

// Both plates of a checked division table, letter plate first.
ProgramJob table_program_job(const std::string& table_name, const DivisionTable& table,
                             const TableAnalysis& analysis);

std::string drilling_program_gcode(const ProgramJob& job, const DrillingSetup& setup,
                                   const ProgramOptions& options);

#endif  // PLATES_DRILLING_PROGRAM_H_
