// The drilling programs' settings: see program_options.h.
#include "plates/input/program_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <utility>

using plates::units::fixed_text;
using plates::units::given_number_text;
using plates::units::length_in_unit;
using plates::units::LengthUnit;
using plates::units::MM_PER_INCH;
using plates::units::unit_name;

namespace plates::input {

namespace {

// A number with the given decimals without the zeros a fixed format would
// add: "6", "0.2362", "0.0001".
std::string short_number(long double value, int decimals) {
  std::string text = fixed_text(value, decimals);
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// How a value is checked: a length or a feed, written as more than 0, and
// at most high_mm; rule, if any, says why it must be above 0.
struct ValueCheck {
  const char* option;
  const char* what;
  bool feed;  // per minute, with the feed's decimals
  long double high_mm;
  const char* rule = nullptr;
};

// A fault of the option ("--depth"), under its field ("depth").
fault::Fault option_fault(const char* option, std::string message) {
  return {std::string(option).substr(2), std::move(message)};
}

// Checks a value given in the user's unit as the program will write it,
// rounded to its decimals: at most check.high_mm, and not written as 0 (a
// depth of 0.00001 mm would be Z0.0000, a hole that drills nothing; an R
// plane of 0 would rapid the drill onto the top face). Gives the written
// value, in mm, so that the checks that follow and the program see the same
// number.
fault::Result<long double> checked_value(const ValueCheck& check, std::optional<double> given,
                                         long double fallback_mm, LengthUnit unit) {
  const int decimals = check.feed ? feed_decimals(unit) : length_decimals(unit);
  const long double scale = unit == LengthUnit::INCH ? MM_PER_INCH : 1.0L;
  const long double value = given ? static_cast<long double>(*given) : fallback_mm / scale;
  // The value as written, read back; a NaN stays one and fails below.
  const long double written = std::strtold(fixed_text(value, decimals).c_str(), nullptr);
  const long double least = std::pow(10.0L, -decimals);
  // A value written with some digit above 0 is at least the least. Written
  // so that a NaN fails as well.
  if (!(value >= 0 && written > 0 && value * scale <= check.high_mm)) {
    const std::string per = check.feed ? " per minute" : "";
    const std::string rule = check.rule != nullptr ? std::string(check.rule) + ", " : "";
    return option_fault(
        check.option,
        std::string(check.option) + " " + given_number_text(given.value_or(0)) + ": " + check.what +
            " must " + rule + "be at least " + short_number(least, decimals) + " " +
            unit_name(unit) + per + " (the least the program can write) and at most " +
            short_number(check.high_mm / scale, decimals) + " " + unit_name(unit) + per);
  }
  return written * scale;
}

// The change height, once the safe height is known: at or above it, so that
// the tool rises, or stays, for the operator.
fault::Status change_height(const GivenProgramValues& given, LengthUnit unit, ProgramOptions* o) {
  const fault::Result<long double> change =
      checked_value({"--change-height", "the change height", false, MAX_HEIGHT_MM},
                    given.change_height, DEFAULT_CHANGE_HEIGHT_MM, unit);
  if (!change) return change.faults();
  o->change_height_mm = *change;
  if (o->change_height_mm >= o->safe_height_mm) return {};
  if (given.change_height) {
    return fault::Fault{"change-height", "--change-height " +
                                             given_number_text(*given.change_height) +
                                             ": the change height must be at or above the safe "
                                             "height, " +
                                             short_length(o->safe_height_mm, unit)};
  }
  return fault::Fault{"safe-height", "--safe-height " + given_number_text(*given.safe_height) +
                                         ": the safe height must be at most the change height, " +
                                         short_length(o->change_height_mm, unit) +
                                         " (--change-height)"};
}

}  // namespace

// A length in the user's unit, as the program writes it: the drilling
// list's decimals. A feed has fewer in millimetres, more in inches, so that
// 100 mm/min is F100.0 and F3.937, not the F3.9 that would drill 1 % slow.
int length_decimals(LengthUnit unit) {
  return unit == LengthUnit::INCH ? 5 : 4;
}

int feed_decimals(LengthUnit unit) {
  return unit == LengthUnit::INCH ? 3 : 1;
}

std::string short_length(long double mm, LengthUnit unit) {
  return short_number(length_in_unit(mm, unit), length_decimals(unit)) + " " + unit_name(unit);
}

fault::Result<ProgramOptions> make_program_options(const GivenProgramValues& given,
                                                   LengthUnit unit) {
  ProgramOptions o{};
  const std::tuple<ValueCheck, std::optional<double>, long double, long double*> lengths[] = {
      {{"--depth", "the depth of the holes", false, MAX_DEPTH_MM},
       given.depth,
       DEFAULT_DEPTH_MM,
       &o.depth_mm},
      {{"--safe-height", "the safe height", false, MAX_HEIGHT_MM},
       given.safe_height,
       DEFAULT_SAFE_HEIGHT_MM,
       &o.safe_height_mm},
      {{"--retract", "the retract plane", false, MAX_HEIGHT_MM, "stand above the top face"},
       given.retract,
       DEFAULT_RETRACT_MM,
       &o.retract_mm}};
  for (const auto& [check, value, fallback, out] : lengths) {
    const fault::Result<long double> written = checked_value(check, value, fallback, unit);
    if (!written) return written.faults();
    *out = *written;
  }
  // As written: a safe height of 1.00001 mm over an R plane of 1 mm would
  // both be 1.0000, and the moves between holes would run at the R plane.
  if (!(o.safe_height_mm > o.retract_mm)) {
    // Blame the one the user gave; where both were given, the retract plane.
    if (given.retract) {
      return fault::Fault{"retract", "--retract " + given_number_text(*given.retract) +
                                         ": the retract plane must be below the safe height, " +
                                         short_length(o.safe_height_mm, unit)};
    }
    return fault::Fault{"safe-height", "--safe-height " + given_number_text(*given.safe_height) +
                                           ": the safe height must be above the retract plane, " +
                                           short_length(o.retract_mm, unit)};
  }
  if (fault::Status change = change_height(given, unit, &o); !change) return change.faults();
  const fault::Result<long double> feed = checked_value(
      {"--feed", "the feed", true, MAX_FEED_MM_PER_MIN}, given.feed, DEFAULT_FEED_MM_PER_MIN, unit);
  if (!feed) return feed.faults();
  o.feed_mm_per_min = *feed;
  if (given.peck) {
    const fault::Result<long double> peck =
        checked_value({"--peck", "a peck", false, o.depth_mm}, given.peck, 0, unit);
    if (!peck) {
      return fault::Fault{"peck", peck.fault().message + " (the depth of the holes)"};
    }
    o.peck_mm = *peck;
  }
  o.spindle_rpm = DEFAULT_SPINDLE_RPM;
  if (given.spindle) {
    const double rpm = *given.spindle;
    if (!(rpm >= 0 && rpm <= MAX_SPINDLE_RPM && rpm == std::floor(rpm))) {
      return fault::Fault{"spindle", "--spindle " + given_number_text(rpm) +
                                         ": the spindle speed must be a whole number of " +
                                         "revolutions per minute from 0 (set by hand) to " +
                                         std::to_string(MAX_SPINDLE_RPM)};
    }
    o.spindle_rpm = static_cast<unsigned>(rpm);
  }
  o.rotary = given.rotary;
  o.rotary_axis = given.rotary_axis;
  o.rotary_clockwise = given.rotary_clockwise;
  return o;
}

}  // namespace plates::input
