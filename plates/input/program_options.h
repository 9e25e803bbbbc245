// What the drilling programs are asked to do: the depth, the feed, the safe
// height, the R plane and the height the tool stands at while the operator
// changes a plate, pecks, the spindle and a rotary axis, as the user
// gives them, checked as the program will write them (drilling_program.h
// writes them), and how the program writes its numbers, which the check
// and the writer share so that they see the same digits.
#ifndef PLATES_INPUT_PROGRAM_OPTIONS_H_
#define PLATES_INPUT_PROGRAM_OPTIONS_H_

#include <optional>
#include <string>

#include "plates/fault/fault.h"
#include "plates/units/length_text.h"

namespace plates::input {

// The defaults, in mm and mm per minute; with --inch they are converted.
constexpr long double DEFAULT_DEPTH_MM = 6.0L;
constexpr long double DEFAULT_FEED_MM_PER_MIN = 100.0L;
constexpr long double DEFAULT_SAFE_HEIGHT_MM = 5.0L;
constexpr long double DEFAULT_RETRACT_MM = 1.0L;
// Where the tool stands while the operator's hands are at the plate: clear
// of the work, the clamps and a hand tightening them.
constexpr long double DEFAULT_CHANGE_HEIGHT_MM = 50.0L;
constexpr unsigned DEFAULT_SPINDLE_RPM = 1000;
// The dwell after the spindle is started, for it to come up to speed before
// the first move down.
constexpr unsigned SPIN_UP_SECONDS = 3;
// A rotary table lying flat turns about Z, which RS274 names C.
constexpr char DEFAULT_ROTARY_AXIS = 'C';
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
  std::optional<double> change_height;
  std::optional<double> peck;
  std::optional<double> spindle;
  bool rotary = false;
  char rotary_axis = DEFAULT_ROTARY_AXIS;
  bool rotary_clockwise = false;
};

// What the program does, lengths in mm.
struct ProgramOptions {
  long double depth_mm;  // of each hole, below the top face
  long double feed_mm_per_min;
  long double safe_height_mm;          // the moves between holes; where the program starts and ends
  long double retract_mm;              // the R plane, where the feed begins; above the top face
  long double change_height_mm;        // the tool at every stop for the operator, and at the end
  std::optional<long double> peck_mm;  // G83 in pecks of this depth, instead of G81
  unsigned spindle_rpm;                // 0: the operator runs the spindle, told when by stops (M0)
  bool rotary;
  char rotary_axis;       // 'A', 'B' or 'C'
  bool rotary_clockwise;  // positive turns the plate clockwise, seen from the spindle
};

// Checks the values as the program will write them (numbers, written as
// more than 0 where they must be, within reason, the R plane above the top
// face, the safe height above the R plane, the change height at or above
// the safe height, a peck at most the depth) and fills options with the
// values written; else the fault of the option to blame, its words naming
// it.
fault::Result<ProgramOptions> make_program_options(const GivenProgramValues& given,
                                                   units::LengthUnit unit);

// The decimals the program writes a length with in the unit, and a feed:
// see program_options.cc.
int length_decimals(units::LengthUnit unit);
int feed_decimals(units::LengthUnit unit);

// A length in the user's unit, as briefly as the program writes it: "6 mm",
// "0.2362 in".
std::string short_length(long double mm, units::LengthUnit unit);

}  // namespace plates::input

#endif  // PLATES_INPUT_PROGRAM_OPTIONS_H_
