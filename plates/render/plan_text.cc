// The plan's console text: see plan_text.h.
#include "plates/render/plan_text.h"

#include <cmath>
#include <cstdio>

#include "plates/input/head_text.h"
#include "plates/input/outside_text.h"
#include "plates/render/count_text.h"
#include "plates/render/method_kind.h"
#include "plates/render/plan_words.h"
#include "plates/render/plates_to_drill.h"
#include "plates/units/angle_text.h"
#include "plates/units/drill_clearance.h"
#include "plates/units/tolerance_text.h"
#include "workshop/plan_rows.h"
#include "workshop/work_tolerance.h"

using plates::input::gears_text;
using plates::input::plates_text;
using plates::units::angle_arcsec_text;
using plates::units::angle_dms_text;
using plates::units::centiarcsec_text;
using workshop::ArcSeconds;
using workshop::ceil_scaled;
using workshop::CompoundPlan;
using workshop::crank_steps;
using workshop::CrankSteps;
using workshop::DialPlan;
using workshop::DifferentialPlan;
using workshop::Fraction;
using workshop::gcd_u64;
using workshop::GearMesh;
using workshop::Method;
using workshop::MethodOption;
using workshop::MethodPlans;
using workshop::PlanOption;
using workshop::SimpleIndexing;
using workshop::u128;
using workshop::whole_turns_only;
using workshop::WorkshopPlan;

namespace plates::render {

namespace {

// The words of the plates alone: their options, a pair of plates, the
// plans nearest to exact.

std::string error_text(const PlanOption& o, uint64_t ratio) {
  if (option_is_exact(o)) return "exact";
  return centiarcsec_text(plan_error_centiarcsec(o, ratio)) + " arcsec";
}

// The gap comes back in millimetres whatever unit the setup uses, and format_length() turns it
// into that unit. A gap of 0 is shown as a dash, so the column never gives a length of nothing as
// if it were a spacing.
std::string spacing_text(const PlanOption& o, const PlanContext& c) {
  const double mm = units::nearest_spacing_mm(o, c.request.spacing.diameter_mm);
  if (mm == 0) return "-";
  return format_length(mm, c.setup.unit, 3);
}

std::string options_table(const std::vector<PlanOption>& options, const PlanContext& c,
                          bool with_tolerance) {
  // The column widths are minimums: a longer name pushes the rest of its row to the right. A whole
  // row must fit in the buffer with its terminator, since snprintf() cuts what is over from the
  // end, where the newline is. The heading and the rows use the same widths and have to be changed
  // together.
  char line[160];
  std::snprintf(line, sizeof line, "  %-26s %6s  %-12s %s\n", "plan", "holes", "nearest",
                with_tolerance ? "largest error (the --tolerance it needs)" : "largest error");
  std::string text = line;
  for (const PlanOption& o : options) {
    std::string error = error_text(o, c.request.ratio);
    // The bracketed figure is the same error without its unit, ready to be typed after
    // --tolerance: an error of 12.5 is shown both as a length of arc and as the bare number. An
    // exact option needs no tolerance and gets no brackets.
    if (with_tolerance && !option_is_exact(o)) {
      error += " (" + centiarcsec_text(plan_error_centiarcsec(o, c.request.ratio)) + ")";
    }
    std::snprintf(line, sizeof line, "  %-26s %6llu  %-12s %s\n", option_name(o).c_str(),
                  static_cast<unsigned long long>(o.holes_to_drill), spacing_text(o, c).c_str(),
                  error.c_str());
    text += line;
  }
  return text;
}

// How the crank is worked at each division of a plan of the plates whose
// pairs are off by at most error (crank turns).
std::string crank_steps_text(const CrankSteps& s, Fraction error) {
  // At ratio 1 the plates sit on the spindle, so there is no crank to describe and the plan gets
  // no line about it.
  if (s.ratio == 1) return "";
  const uint64_t q = s.turns_per_step;
  if (s.step_position == 0) {
    return "  Each division: " + plural(q, "whole turn", "whole turns") +
           " of the crank, the pin back in the same hole\n";
  }
  // A step is q + f turns and each pair is within e of its division, so the
  // move from one row's pair to the next is within 2e of q + f, and its
  // whole turns (the Turns column) are q while 2e < f < 1 - 2e. Beyond that
  // (an error near the step itself) the table says what each row takes.
  const u128 f = s.step_position, m = s.positions;
  // The bounds are compared as whole numbers, multiplied through by m and the error's denominator,
  // so no rounding can tip a close case. For 40:1 and 7 divisions a step is 5 + 5/7 turns: f = 5,
  // m = 7. With an error of 1/1000 turn e2 is 14, against 5000 and 2000, so 5 whole turns hold for
  // every row.
  const u128 e2 = static_cast<u128>(error.num) * 2 * m;
  // Equality counts as out of bounds, because a move may then come to exactly a whole turn. With f
  // = 5, m = 7 and an error of 1/7, e2 is 14 and (m - f) * 7 is 14 too, so the text sends the
  // reader to the table instead of promising 5 turns.
  if (f * error.den <= e2 || (m - f) * error.den <= e2) {
    return "  Each division: the whole turns of the crank the table's Turns column gives, then "
           "on to the division's pair of holes\n";
  }
  return "  Each division: " + plural(q, "whole turn", "whole turns") +
         " of the crank (the table's Turns column), then on, less than a turn, to the "
         "division's pair of holes\n";
}

// Tells a pair of plates from the drilling list down to the crank. plan_drilling() sorts the
// option's holes by plate, and the error passed on at the end is in crank turns, as
// crank_steps_text() needs it, not in seconds of arc at the work.
std::string two_plate_text(const PlanOption& o, const CrankSteps& s, const PlanContext& c) {
  const PlatesToDrill d = plan_drilling(o, s);
  std::string text = "Plan: " + option_name(o) + " holes" +
                     (s.ratio == 1 ? " on the spindle" : " on the crank") + ", " +
                     plural(o.holes_to_drill, "hole", "holes") + " to drill\n";
  // The list holds pointers into d, so d has to stay a named local for the whole loop. Each line
  // gives two counts that differ in meaning: p->holes is the full circle the plate is divided
  // into, and drilled.size() is how many of those places get a hole.
  for (const PlateDrilling* p : {&d.letter, &d.number}) {
    text += std::string("  ") + (p->plate == Plate::LETTER ? "Letter" : "Number") + " plate, " +
            std::to_string(p->holes) + " holes: drill " + std::to_string(p->drilled.size()) + ", " +
            hole_list(p->plate, p->drilled) + "\n";
  }
  text += "  Nearest drilled holes " + spacing_text(o, c) + " apart centre to centre (drill " +
          format_length(c.setup.drill_mm, c.setup.unit, 3) + " and web " +
          format_length(c.request.spacing.web_mm, c.setup.unit, 3) + ")\n";
  // The figure printed for an inexact plan is the context's error_centiarcsec, not one worked out
  // here from the option as error_text() does for the tables.
  if (option_is_exact(o)) {
    text += "  Exact: every division lands exactly on a pair of holes\n";
  } else {
    // With --count the error is held to the first K steps alone.
    text += "  Within " + centiarcsec_text(c.error_centiarcsec) + " seconds of arc at the work " +
            (c.count == 0 ? std::string("at every division")
                          : "at each of the first " + std::to_string(c.count) + " steps") +
            "\n";
  }
  text += crank_steps_text(s, o.error);
  return text;
}

std::string plan_options_text(const WorkshopPlan& plan, const PlanContext& context) {
  return options_table(plan.options, context, false);
}

std::string two_plate_plan_text(const PlanOption& option, const CrankSteps& steps,
                                const PlanContext& context) {
  return two_plate_text(option, steps, context);
}

// Uses the table form with the bracketed tolerances, since these plans are outside what was asked
// and the reader needs the value that would admit them. With no suggestions it gives an empty
// string, without the heading.
std::string plan_suggestions_text(const WorkshopPlan& plan, const PlanContext& context) {
  if (plan.suggestions.empty()) return "";
  return "No exact plan can be drilled. The drillable plans with the least error for their "
         "holes:\n" +
         options_table(plan.suggestions, context, true);
}

// The same wording as the overload for PlanOption, chosen by the argument's type: options_table()
// passes plate options, methods_table() passes methods, whose error method_error_centiarcsec()
// finds by method.
std::string error_text(const MethodOption& o, uint64_t ratio) {
  if (method_option_exact(o)) return "exact";
  return centiarcsec_text(method_error_centiarcsec(o, ratio)) + " arcsec";
}

std::string train_text(const DifferentialPlan& d) {
  std::string text;
  for (const GearMesh& m : d.gears) {
    if (!text.empty()) text += " ";
    text += std::to_string(m.driver) + "/" + std::to_string(m.driven);
  }
  return text;
}

// The short form for a table cell; crank_move_text() is the long form for the plan's own lines.
// The fraction is left unreduced because its lower number names the circle: 15 holes on the
// 21-hole circle must read 15/21, not 5/7.
std::string move_text(const SimpleIndexing& x) {
  // A move of no holes is whole turns, on no circle or back in the same hole.
  if (x.holes == 0) return plural(x.turns, "whole turn", "whole turns");
  return plural(x.turns, "turn", "turns") + " " + std::to_string(x.holes) + "/" +
         std::to_string(x.circle);
}

// "dial 240/6": the dial as --dial names it.
std::string dial_name(const DialPlan& d) {
  return "dial " + input::dial_text(d.marks, d.lines);
}

// One line of the methods table: what a step is, and what must be set up.
void method_cells(const MethodOption& o, std::string* step, std::string* setup) {
  switch (o.method) {
    case Method::SIMPLE:
      *step = move_text(o.crank);
      *setup = "nothing";
      return;
    case Method::DIFFERENTIAL:
      *step = move_text(o.crank) + " as for " + std::to_string(o.differential.approximate);
      *setup = "gears " + train_text(o.differential) + ", " +
               plural(o.differential.idlers, "idler", "idlers");
      if (o.differential.laps > 1) *setup += ", " + std::to_string(o.differential.laps) + " laps";
      return;
    case Method::COMPOUND: {
      const CompoundPlan& c = o.compound;
      *step = move_text(o.crank) + (c.plate_with ? " + " : " - ") + std::to_string(c.plate_holes) +
              "/" + std::to_string(c.plate_circle);
      *setup = "two moves a step";
      if (c.laps > 1) *setup += ", " + std::to_string(c.laps) + " laps";
      return;
    }
    case Method::DIAL:
      *step = "a reading of " + dial_name(o.dial);
      *setup = "nothing";
      return;
    case Method::PLATE:
      *step = move_text(o.crank);
      *setup = plural(o.drilled.holes_to_drill, "hole", "holes") + " to drill";
      return;
    // A pair of plates is named by its two circles and not by a crank move: where the pin goes
    // depends on the division, so no single move describes every step.
    case Method::VERNIER:
      *step = "plates of " + std::to_string(o.drilled.plates.letter_holes) + " and " +
              std::to_string(o.drilled.plates.number_holes);
      *setup = plural(o.drilled.holes_to_drill, "hole", "holes") + " to drill";
      return;
  }
}

std::string methods_table(const MethodPlans& plans, uint64_t ratio) {
  char line[256];
  std::snprintf(line, sizeof line, "  %-13s %-30s %-30s %s\n", "method", "each step", "to set up",
                "largest error");
  std::string text = line;
  for (const MethodOption& o : plans.options) {
    std::string step, setup;
    method_cells(o, &step, &setup);
    // A drilled plan for K steps says so in its holes; another method
    // held to K steps, beside it.
    if (o.drilled.count != 0) {
      setup = plural(o.drilled.holes_to_drill, "hole", "holes") + " for " +
              plural(o.drilled.count, "step", "steps") + " only";
    } else if (!o.whole_turn) {
      setup += ", not a whole turn";
    }
    // The strings made inside the call live until the whole statement ends, so the pointers from
    // c_str() stay good while snprintf() reads them. They could not be stored in pointer variables
    // first and used on a later line.
    std::snprintf(line, sizeof line, "  %-13s %-30s %-30s %s\n", method_name(o.method),
                  step.c_str(), setup.c_str(), error_text(o, ratio).c_str());
    text += line;
  }
  return text;
}

std::string crank_move_text(const SimpleIndexing& x) {
  // This test has to come before the one for no holes. A move it accepts needs no circle, so its
  // words speak of no hole; a move with no holes left over that it refuses still has its pin in a
  // circle, and is told to go back in the same hole.
  if (whole_turns_only(x)) return plural(x.turns, "whole turn", "whole turns") + " of the crank";
  if (x.holes == 0) {
    return plural(x.turns, "whole turn", "whole turns") +
           " of the crank, the pin back in the same "
           "hole";
  }
  return plural(x.turns, "whole turn", "whole turns") + " and " + plural(x.holes, "hole", "holes") +
         " on the " + std::to_string(x.circle) + "-hole circle";
}

std::string sector_text(const SimpleIndexing& x) {
  if (x.holes == 0) return "";
  // Spaces and holes differ by one, since the hole the pin is in bounds the first space. A move of
  // 15 holes is 15 spaces between the arms, which then show 16 holes. A move of no holes needs no
  // sector and gets no line.
  return "  Set the sector arms to take in " + plural(x.holes, "space", "spaces") + " (" +
         plural(x.holes + 1, "hole", "holes") + ", counting the one the pin is in)\n";
}

// "Each division" or, for the steps of an angle, "Each step".
// The line of a drilled plan for the first K steps only: the holes it
// drills are those the steps use, not a whole turn's.
std::string count_drilling_text(const PlanOption& p) {
  if (p.count == 0) return "";
  return "  Drilled for the first " + plural(p.count, "step", "steps") +
         " only, not a whole turn: the " + plural(p.holes_to_drill, "hole", "holes") +
         " those steps use\n";
}

std::string each(const PlanContext& c) {
  return c.angle ? "Each step" : "Each division";
}

// Stopping at every division once holds when laps and positions have no common factor, which is
// taken for granted here. Three laps of 7 positions stop at 3, 6, 2, 5, 1, 4 and 0; two laps of 4
// would come to 2 and 0 and never to 1 or 3.
std::string laps_text(uint64_t laps, uint64_t positions) {
  if (laps <= 1) return "";
  return "  Each step turns the work " + std::to_string(laps) + "/" + std::to_string(positions) +
         " of a turn: in " + std::to_string(positions) + " steps it goes round " +
         std::to_string(laps) + " times and stops at every division once\n";
}

// A step of two plates in k > 1 laps: k*R/N turns of the crank, q + f/M,
// and each pair within e of its place, so the move from one step's pair to
// the next is within 2e of q + f/M, and its whole turns are q while
// 2e < f/M < 1 - 2e (as the table's rows, crank_steps_text()). Beyond that the
// steps say.
std::string lap_turns_text(uint64_t n, uint64_t ratio, uint64_t laps, Fraction error) {
  if (laps <= 1) return "";
  // The table is in the order of the divisions, but a lapped step skips among them, so the text
  // gives the rule for finding the row. With 3 laps of 7 divisions, step 3 is at 9 mod 7, which is
  // row 2.
  const std::string which = "the pair of holes of the division it reaches, step d at division d*" +
                            std::to_string(laps) + " mod " + std::to_string(n) + " of the table\n";
  if (ratio == 1) return "  Each step: on to " + which;
  // Passing laps * ratio in place of the ratio makes the turns and the remainder those of one
  // lapped step. For 7 divisions at 40:1 in 3 laps that is 120/7 turns, or 17 + 1/7, where a
  // single division would be 5 + 5/7.
  const CrankSteps s = crank_steps(n, laps * ratio);
  const uint64_t q = s.turns_per_step;
  if (s.step_position == 0) {
    return "  Each step: " + plural(q, "whole turn", "whole turns") + " of the crank, then on to " +
           which;
  }
  const u128 f = s.step_position, m = s.positions;
  const u128 e2 = static_cast<u128>(error.num) * 2 * m;
  // The same exact comparison as for a plain step, now on the lapped remainder. With f = 1 and m =
  // 7, an error of 1/20 gives e2 = 14 against 20 and 120, so the 17 turns hold; an error of 1/14
  // gives 14 against 14, and the step list has to say.
  if (f * error.den <= e2 || (m - f) * error.den <= e2) {
    return "  Each step: the whole turns of the crank the step list gives, then on to " + which;
  }
  return "  Each step: " + plural(q, "whole turn", "whole turns") +
         " of the crank, then on, less than a turn, to " + which;
}

std::string fraction_text(uint64_t num, uint64_t den) {
  // Reduces to lowest terms but keeps the lower number even when it is 1: 40/12 becomes 10/3 and
  // 40/8 becomes 5/1. It is for sums, not for moves on a circle, where the lower number has to
  // stay the circle's. den must be above 0.
  const uint64_t g = gcd_u64(num, den);
  return std::to_string(num / g) + "/" + std::to_string(den / g);
}

// Serves an owned circle and a single drilled plate alike, as both are worked by one repeated
// crank move. It calls the step exact without testing it, so the option passed in has to be one
// whose crank move equals laps * ratio / n.
std::string simple_text(const MethodOption& o, const PlanContext& c, uint64_t n, uint64_t ratio,
                        uint64_t laps) {
  std::string text;
  // Whole turns come first because the lines further down name a circle and set the sector arms,
  // and this move uses neither. That holds for either method that reaches this function.
  if (whole_turns_only(o.crank)) {
    text = "Plan: simple indexing by whole turns: no circle, nothing to drill\n";
    text += "  " + each(c) + ": " + crank_move_text(o.crank) + "\n";
    text += laps_text(laps, n);
    if (c.methods) {
      text += "  Exact: " + std::to_string(laps * ratio) + "/" + std::to_string(n) + " = " +
              plural(o.crank.turns, "turn", "turns") + " of the crank a step\n";
    }
    return text;
  }
  if (o.method == Method::SIMPLE) {
    text = "Plan: simple indexing on the " + std::to_string(o.crank.circle) +
           "-hole circle: nothing to drill\n";
  } else {
    text = "Plan: one plate of " + plural(o.crank.circle, "hole", "holes") + ", " +
           plural(o.drilled.holes_to_drill, "hole", "holes") + " to drill\n";
  }
  text += "  " + each(c) + ": " + crank_move_text(o.crank) + "\n";
  text += sector_text(o.crank);
  text += laps_text(laps, n);
  // The plates alone say the plan, not the sum that proves it.
  if (!c.methods) return text;
  // Turns and the reduced part of a circle add up to the crank's step. For 7 divisions at 40:1 on
  // the 21-hole circle the move is 5 turns and 15 holes, and the line reads 5 + 5/7 = 40/7.
  text += "  Exact: " + std::to_string(o.crank.turns) + " + " +
          fraction_text(o.crank.holes, o.crank.circle) + " = " + fraction_text(laps * ratio, n) +
          " turns of the crank a step\n";
  if (o.method == Method::PLATE) text += count_drilling_text(o.drilled);
  return text;
}

std::string differential_text(const MethodOption& o, const PlanContext& c, uint64_t n,
                              uint64_t ratio, uint64_t laps) {
  const DifferentialPlan& d = o.differential;
  std::string text = "Plan: differential indexing, the crank indexed as for " +
                     std::to_string(d.approximate) +
                     " divisions, the plate geared to the spindle\n";
  text += "  " + each(c) + ": " + crank_move_text(o.crank) + "\n";
  text += sector_text(o.crank);
  laps = d.laps;  // an angle's k, or the laps found for divisions
  text += laps_text(laps, n);
  std::string train;
  // One pair of gears is a simple train and two pairs are a compound one, with the middle two
  // gears together on the stud. The second branch reads gears[0] and gears[1], so a plan given
  // here must hold at least one pair, and two when it is not one.
  if (d.gears.size() == 1) {
    train = std::to_string(d.gears[0].driver) + " on the spindle, " +
            std::to_string(d.gears[0].driven) + " on the plate's shaft";
  } else {
    train = std::to_string(d.gears[0].driver) + " on the spindle driving " +
            std::to_string(d.gears[0].driven) + " on the stud, " +
            std::to_string(d.gears[1].driver) + " on the stud with it driving " +
            std::to_string(d.gears[1].driven) + " on the plate's shaft";
  }
  text += "  Gears: " + train + ", " + plural(d.idlers, "idler", "idlers") + "\n";
  // The direction is told in words from plate_with_crank, so the ratio is printed without its
  // sign. The numerator is negated before the cast because fraction_text() takes unsigned numbers,
  // and a negative one cast directly would turn into a huge value.
  text += std::string("  The plate turns ") + (d.plate_with_crank ? "with" : "against") +
          " the crank, " +
          fraction_text(
              static_cast<uint64_t>(d.gear_ratio.num < 0 ? -d.gear_ratio.num : d.gear_ratio.num),
              static_cast<uint64_t>(d.gear_ratio.den)) +
          " of a turn for each turn of the spindle; take its stop pin out\n";
  // For 127 divisions at 40:1 indexed as for 120, the crank must turn 40/127 a step while its move
  // on the plate is 1/3. The plate makes up the difference by going back 7/381 of a turn in each
  // step, which is 7/3 of a turn for each turn of the spindle.
  text += "  Exact: the crank turns " + fraction_text(laps * ratio, n) +
          " a step, of which the plate's turn takes up the difference from " +
          fraction_text(laps * ratio, d.approximate) + "\n";
  text +=
      "  Not while the spindle is geared to the table for spiral milling: the spindle's gearing is "
      "then taken\n";
  return text;
}

// Takes no laps argument, unlike its neighbours, and reads them from the compound plan itself.
// p.plate is an index into the context's head, so the plans and the context must come from the
// same head with its plates in the same order.
std::string compound_text(const MethodOption& o, const PlanContext& c, uint64_t n, uint64_t ratio) {
  const CompoundPlan& p = o.compound;
  std::string text = "Plan: compound indexing on the plate " +
                     plates_text({c.head.plates[p.plate]}) +
                     ": two moves a step, nothing to drill\n";
  text += "  " + each(c) +
          ", first the crank, the plate held by its stop: " + crank_move_text(o.crank) + "\n";
  text += "  then the plate, the crank pin in it: " + plural(p.plate_holes, "hole", "holes") +
          " on the " + std::to_string(p.plate_circle) + "-hole circle, " +
          (p.plate_with ? "with the crank's move" : "back, against the crank's move") + "\n";
  text += laps_text(p.laps, n);
  // Both fractions stay unreduced so that they name the circles used. For 87 divisions at 40:1 the
  // sum can be 0 + 23/29 - 11/33, which is 69/87 - 29/87 = 40/87; the sign follows plate_with, as
  // the direction of the second move does.
  const std::string sum = std::to_string(p.turns) + " + " + std::to_string(p.holes) + "/" +
                          std::to_string(p.circle) + (p.plate_with ? " + " : " - ") +
                          std::to_string(p.plate_holes) + "/" + std::to_string(p.plate_circle);
  if (method_option_exact(o)) {
    text += "  Exact: " + sum + " = " + fraction_text(p.laps * ratio, n) +
            " turns of the crank a step\n";
  } else if (c.count != 0) {
    text += "  Within " + centiarcsec_text(c.error_centiarcsec) +
            " seconds of arc at the work over the first " + plural(c.count, "step", "steps") +
            ": " + sum + " against " + fraction_text(p.laps * ratio, n) +
            " turns of the crank a step, the error adding up to its largest at the last of them\n";
    // A plan may be held to the first steps and still be good for a whole turn. The warning is
    // added just where whole_turn is false, since going on past the count would then carry the
    // added-up error over the tolerance.
    if (!o.whole_turn) {
      text += "  Serves the first " + plural(c.count, "step", "steps") +
              " only, not a whole turn: the error of " + std::to_string(n) +
              " steps is beyond the tolerance\n";
    }
  } else {
    text += "  Within " + centiarcsec_text(c.error_centiarcsec) +
            " seconds of arc at the work: " + sum + " against " + fraction_text(p.laps * ratio, n) +
            " turns of the crank a step, the error adding up to its largest at the last step\n";
  }
  return text;
}

std::string dial_plan_text(const MethodOption& o, const PlanContext& c, uint64_t n, uint64_t ratio,
                           uint64_t laps) {
  const DialPlan& d = o.dial;
  // Each mark is split by the vernier's lines, so 240 marks and 6 lines give 1440 readings a turn.
  // A dial without a vernier has to count as 1 line, not 0, or it would have no readings.
  const uint64_t readings = d.marks * d.lines;
  std::string text = "Plan: the crank's dial, " + plural(d.marks, "mark", "marks") + " a turn" +
                     (d.lines > 1 ? " and a vernier of " + plural(d.lines, "line", "lines") : "") +
                     ": nothing to drill, no plate and no gears\n";
  text += "  " + each(c) +
          ": the whole turns of the crank and the reading the step list gives, each worked out "
          "from division 0 so that the errors do not add up: step d at d*" +
          fraction_text(laps * ratio, n) + " turns of the crank, read at the nearest of the " +
          std::to_string(readings) + " readings a turn\n";
  text += laps_text(laps, n);
  text +=
      "  Take up the backlash: turn the crank forward only, coming to each reading in that "
      "direction; after an overshoot back off past the backlash and come to it forward again\n";
  // The size of one reading at the work, in hundredths of a second of arc. On a 40:1 head with
  // 1440 readings it is 1296000 / 57600 = 22.5 seconds, or 2250. The nearest reading is then at
  // most 11.25 seconds from the wanted place.
  const uint64_t finest = ceil_scaled({workshop::ARCSEC_PER_TURN, ratio * readings}, 100);
  if (method_option_exact(o)) {
    text += "  Exact: every step's place is a reading of the dial\n";
  } else {
    text += "  Within " + centiarcsec_text(c.error_centiarcsec) +
            " seconds of arc at the work: each reading within half a reading of its place (a "
            "reading is " +
            centiarcsec_text(finest) + " seconds of arc at the work), not adding up\n";
  }
  return text;
}

// The first lines: what is divided on what, and with what.
std::string heading_text(const MethodPlans& plans, const PlanContext& c) {
  // The steps are read from the drilled plan even where no plate is to be drilled, so that part of
  // the plans has to be filled in for every kind of plan.
  const CrankSteps& s = plans.drilled.steps;
  const uint64_t n = s.divisions, ratio = s.ratio;
  const uint64_t laps = c.laps;
  std::string text;
  const std::string on = c.head_name.empty()
                             ? "on a " + std::to_string(ratio) + ":1 head"
                             : "on the " + c.head_name + " head, " + std::to_string(ratio) + ":1";
  if (!c.methods) {
    text = std::to_string(n) + " divisions" +
           (ratio == 1 ? " with the plates on the spindle\n"
                       : " on a " + std::to_string(ratio) + ":1 dividing head: " +
                             plural(s.positions, "position", "positions") + " of the crank\n");
  } else if (c.angle) {
    text = "Steps of " + angle_dms_text(*c.angle) + " (" + angle_arcsec_text(*c.angle) +
           " seconds of arc) " + on + ": " + plural(n, "position", "positions") + " of the work, " +
           plural(laps, "lap", "laps") + "\n";
  } else {
    text = std::to_string(n) + " divisions " + on + ": " +
           plural(s.positions, "position", "positions") + " of the crank\n";
  }
  if (c.methods) {
    text += "Plates " + plates_text(c.head.plates) + "; gears " +
            (c.head.takes_train ? gears_text(c.head.gears) : "none (no train to the plate)") + "\n";
  }
  // Both branches leave the line open after a comma, and the tolerance that follows ends it. A
  // part put in between must end the same way, without a newline.
  if (c.drilled) {
    text += "Pitch circle " + format_length(c.setup.diameter_mm, c.setup.unit, 3) + ", drill " +
            format_length(c.setup.drill_mm, c.setup.unit, 3) + ", web " +
            format_length(c.request.spacing.web_mm, c.setup.unit, 3) + ", ";
  } else {
    text += "No plates to drill (no --diameter), ";
  }
  const ArcSeconds& t = c.request.tolerance;
  // A tolerance of 0 means that exact plans alone will do, and is told as a word. Any other is a
  // fraction of a second of arc, scaled by 100 for centiarcsec_text(): 5/2 becomes 250.
  text += t.num == 0 ? "exact\n"
                     : "within " + centiarcsec_text(ceil_scaled({t.num, t.den}, 100)) +
                           " seconds of arc at the work\n";
  if (c.count != 0) {
    text += "The first " + plural(c.count, "step", "steps") + " only, of " + std::to_string(n) +
            ": a method need reach only those\n";
  }
  return text;
}

}  // namespace

std::string plan_console_text(const MethodPlans& plans, const PlanContext& c) {
  std::string text = heading_text(plans, c) + "\n";
  if (!plans.options.empty()) {
    text += c.methods ? "Methods, by the work at the machine:\n" +
                            methods_table(plans, plans.drilled.steps.ratio) + "\n"
                      : "Options:\n" + plan_options_text(plans.drilled, c) + "\n";
  }
  if (!plans.chosen) {
    // The plates alone have no other method to say why not.
    if (c.methods) text += why_none(plans, c);
    // The hint speaks of plates, so it is given when drilling was possible and the request was
    // open or for one of the two plate methods. It follows why_none(), which returns an empty
    // string for a forced plate method in that case and leaves the reason to the hint.
    if (c.drilled && (!c.forced || *c.forced == Method::PLATE || *c.forced == Method::VERNIER)) {
      text += plan_hint_text(plans.drilled, c);
    }
  } else {
    text += method_plan_text(plans, c);
  }
  // The plans nearest to exact, where none is: beside the plates chosen,
  // or beside whatever the plates alone found.
  const bool vernier = plans.chosen && plans.chosen->method == Method::VERNIER;
  if (!plans.drilled.suggestions.empty() && (vernier || !c.methods)) {
    text += "\n" + plan_suggestions_text(plans.drilled, c);
  }
  if (c.table) text += "\nWrote " + input::printable_text(*c.table) + "\n";
  if (c.table_skipped) text += "\n" + input::printable_text(*c.table_skipped) + "\n";
  return text;
}

// Gives an empty string when nothing was chosen, so a caller may add the result without asking
// first. The common laps are passed on, but the differential and compound texts use the laps of
// their own plan.
std::string method_plan_text(const MethodPlans& plans, const PlanContext& c) {
  const CrankSteps& s = plans.drilled.steps;
  const uint64_t n = s.divisions, ratio = s.ratio;
  const uint64_t laps = c.laps;
  std::string text;
  if (plans.chosen) {
    const MethodOption& o = *plans.chosen;
    switch (o.method) {
      case Method::SIMPLE:
      case Method::PLATE:
        text += simple_text(o, c, n, ratio, laps);
        break;
      case Method::DIFFERENTIAL:
        text += differential_text(o, c, n, ratio, laps);
        break;
      case Method::COMPOUND:
        text += compound_text(o, c, n, ratio);
        break;
      case Method::DIAL:
        text += dial_plan_text(o, c, n, ratio, laps);
        break;
      case Method::VERNIER:
        // The pair's own text tells the move from one row of the table to the next. The lap lines
        // come after it and tell the step actually made when there is more than one lap; for one
        // lap both are empty and the first description stands alone.
        text += two_plate_plan_text(o.drilled, s, c);
        text += laps_text(laps, n);
        text += lap_turns_text(n, ratio, laps, o.drilled.error);
        text += count_drilling_text(o.drilled);
        break;
    }
  }
  return text;
}

}  // namespace plates::render
