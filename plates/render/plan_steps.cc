// A plan's steps: see plan_steps.h.
#include "plates/render/plan_steps.h"

#include "plates/render/method_kind.h"
#include "workshop/plan_rows.h"

using workshop::CompoundPlan;
using workshop::CrankSteps;
using workshop::dial_reading;
using workshop::DialPlan;
using workshop::DialReading;
using workshop::HolePair;
using workshop::Method;
using workshop::MethodOption;
using workshop::MethodPlans;
using workshop::PlanKind;
using workshop::PlanOption;
using workshop::PlanRow;
using workshop::PlanRows;
using workshop::SimpleIndexing;
using workshop::turns_between;
using workshop::TwoPlates;
using workshop::u128;
using workshop::whole_turns_only;
using workshop::WorkshopPlan;

namespace plates::render {

namespace {

// A ratio of 1 means there is no gearing between crank and work, so the title speaks of the
// spindle; 40 gives " on a 40:1 dividing head". The leading space lets callers append the result
// straight after "divisions".
std::string head_text(const CrankSteps& s) {
  return s.ratio > 1 ? " on a " + std::to_string(s.ratio) + ":1 dividing head" : " on the spindle";
}

// Where the pair of step d of k laps puts the crank: the pair of row
// d*k mod N, and the whole crank turns from the start, those of that row
// and R for every turn of the work before it (the last step, d = N, is row
// 0 after k turns: k*R whole turns).
struct LapPlace {
  HolePair pair;
  // Counted from the start of the work, not from the previous step, so two of these can be
  // subtracted whatever laps lie between them.
  uint64_t whole_turns;
  // The row's own place, kept beside whole_turns because turns_between() needs both for each end
  // of a move.
  uint64_t place;
};

LapPlace lap_place(const PlanRows& rows, const CrankSteps& steps, uint64_t laps, uint64_t step) {
  // The product is taken in 128 bits because step times laps may pass 64. With N = 7, k = 3 and R
  // = 40, step 5 reaches 15: row 1, after two full laps. Divisions must not be 0, as it divides
  // here and below.
  const u128 reached = static_cast<u128>(step) * laps;
  const PlanRow row = rows.row(static_cast<uint64_t>(reached % steps.divisions));
  // Dividing before multiplying by the ratio drops the unfinished lap, whose turns the row already
  // counts. In the example 15 / 7 * 40 adds 80 turns to those of row 1; step 7 reaches 21, which
  // is row 0 plus 120 turns.
  return {row.pair,
          static_cast<uint64_t>(row.whole_turns + reached / steps.divisions * steps.ratio),
          row.place};
}

std::string circle_text(uint64_t holes) {
  return std::to_string(holes) + "-hole circle";
}

// The steps of whole crank turns alone, turns a step: no circle, no plate.
StepPlan whole_turns_plan(const std::string& title, uint64_t n, bool on_head, uint64_t turns,
                          uint64_t laps) {
  // The step function keeps copies of its numbers, since it is called after this function has
  // returned. The list of plates stays empty, and ratio is left for the caller to set, as both
  // callers do.
  StepPlan p{WHOLE_TURNS_KIND,
             title + ": simple indexing by whole turns of the crank",
             n,
             on_head,
             {},
             [n, turns, laps](uint64_t d) {
               DivisionStep s = whole_turns_step(d, n, turns);
               step_in_laps(&s, n, laps);
               return s;
             }};
  p.laps = laps;
  return p;
}

// The part of the title after the colon, for methods that drill nothing. A plate or vernier plan
// yields an empty string, because drilled_steps() words its own title.
std::string undrilled_title(const MethodOption& o) {
  switch (o.method) {
    case Method::SIMPLE:
      return "simple indexing on the " + circle_text(o.crank.circle);
    case Method::DIFFERENTIAL:
      return "differential indexing on the " + circle_text(o.crank.circle) + ", as for " +
             std::to_string(o.differential.approximate) + ", the plate turning " +
             (o.differential.plate_with_crank ? "with" : "against") + " the crank";
    case Method::COMPOUND:
      // The first circle is given as a bare number so that both share one noun: "on the 15- and
      // 20-hole circles of one plate".
      return "compound indexing on the " + std::to_string(o.compound.circle) + "- and " +
             circle_text(o.compound.plate_circle) + "s of one plate";
    case Method::DIAL:
      return "the crank's dial of " + std::to_string(o.dial.marks) + " marks" +
             (o.dial.lines > 1 ? ", a vernier of " + std::to_string(o.dial.lines) + " lines" : "");
    case Method::PLATE:
    case Method::VERNIER:
      break;
  }
  return "";
}

// Compound indexing's steps and circles, into *p.
void compound_steps(const CompoundPlan& c, uint64_t n, uint64_t laps, StepPlan* p) {
  // Both entries are circles of the same physical plate, listed apart because crank and plate each
  // count holes on their own. The last braces leave the list of drilled holes empty.
  p->plates = {{"Crank's circle of " + std::to_string(c.circle) + " holes",
                c.circle,
                HoleNames::COUNTED,
                {}},
               {"Plate's circle of " + std::to_string(c.plate_circle) + " holes",
                c.plate_circle,
                HoleNames::COUNTED,
                {}}};
  // Filled by position: the crank's turns, circle and holes, then the plate's circle, holes and
  // direction. Captured whole by value, so the steps do not depend on c staying alive.
  const CompoundMoves moves{c.turns,        c.circle,      c.holes,
                            c.plate_circle, c.plate_holes, c.plate_with};
  p->step = [n, moves, laps](uint64_t d) {
    DivisionStep s = compound_step(d, n, moves);
    step_in_laps(&s, n, laps);
    return s;
  };
}

// The dial's steps, each reading worked out from division 0
// (dial_indexing.h), into *p; no plate to draw.
void dial_steps(const DialPlan& dial, uint64_t n, uint64_t ratio, uint64_t laps, StepPlan* p) {
  p->dial_marks = dial.marks;
  p->dial_lines = dial.lines;
  // plan_steps() sets a numbering text for every undrilled method before it calls here, so this
  // clearing has to come after that.
  p->numbering.clear();  // no holes to number
  p->step = [n, dial, ratio, laps](uint64_t d) {
    const DialReading r = dial_reading(dial, n, ratio, d);
    // The last value is how many readings one turn of the work spans: a 40:1 head with 100 marks
    // and 10 vernier lines gives 40 * 100 * 10 = 40000. Without a vernier, lines has to be 1, as 0
    // would make the product 0.
    DivisionStep s = dial_step(
        d, n, {r.turns, r.place, r.mark, r.line, dial.lines, ratio * dial.marks * dial.lines});
    step_in_laps(&s, n, laps);
    return s;
  };
}

// The steps of a drilled plan, one plate or two.
std::optional<StepPlan> drilled_steps(const PlanOption& o, const CrankSteps& steps,
                                      const PlatesToDrill& drilling, uint64_t laps) {
  const std::string divisions = std::to_string(steps.divisions) + " divisions" + head_text(steps) +
                                (laps > 1 ? ", " + std::to_string(laps) + " laps" : "");
  const bool on_head = steps.ratio > 1;
  switch (o.kind) {
    case PlanKind::STANDARD_CIRCLE:
    case PlanKind::SINGLE_PLATE: {
      const SimpleIndexing x = o.indexing;
      // Tested before any circle is named: when whole turns serve, the plan shows no circle and no
      // plate, even if the option's kind is one of these two.
      if (whole_turns_only(x)) {
        StepPlan p = whole_turns_plan(divisions, steps.divisions, on_head, x.turns, laps);
        p.ratio = steps.ratio;
        return p;
      }
      const bool standard = o.kind == PlanKind::STANDARD_CIRCLE;
      const std::string circle = std::to_string(x.circle) + "-hole circle";
      StepPlan p{plan_kind_name(o.kind),
                 divisions + (standard ? ": simple indexing on the " + circle
                                       : ": one plate drilled all round, the " + circle),
                 steps.divisions,
                 on_head,
                 {{standard ? "Index circle of " + std::to_string(x.circle) + " holes"
                            : "Plate of " + std::to_string(x.circle) + " holes",
                   x.circle,
                   HoleNames::COUNTED,
                   {}}},
                 [steps, x, laps](uint64_t d) {
                   // For 36 divisions at 40:1 a step is 40/36 turns, which on a 54-hole circle is
                   // 1 turn and 6 holes.
                   DivisionStep s = circle_step(d, steps.divisions, x.circle, x.turns, x.holes);
                   step_in_laps(&s, steps.divisions, laps);
                   return s;
                 }};
      p.laps = laps;
      p.ratio = steps.ratio;
      p.numbering = circle_numbering_text(false);
      return p;
    }
    case PlanKind::TWO_PLATE: {
      const TwoPlates& t = o.plates;
      StepPlan p{plan_kind_name(PlanKind::TWO_PLATE),
                 divisions + ": plates of " + std::to_string(t.letter_holes) + " and " +
                     std::to_string(t.number_holes) + " holes",
                 steps.divisions,
                 on_head,
                 {{"Letter plate, " + std::to_string(t.letter_holes) + " holes", t.letter_holes,
                   HoleNames::LETTERS, drilling.letter.drilled},
                  {"Number plate, " + std::to_string(t.number_holes) + " holes", t.number_holes,
                   HoleNames::NUMBERS, drilling.number.drilled}},
                 [rows = PlanRows(steps, t), steps, on_head, laps](uint64_t d) {
                   // In one lap the steps follow the rows, so the row's own turns, counted from
                   // the division before, already fit. With N = 7 and k = 3, step 3 stands at row
                   // 2 but comes from row 6, so the turns must be worked out from both places.
                   if (laps == 1) {
                     const PlanRow row = rows.row(d);
                     return two_plate_step(d, steps.divisions, on_head, row.turns, row.pair, true);
                   }
                   // The whole turns from the previous step's pair, then on, less
                   // than a turn, to this one's (plan_rows.h).
                   const LapPlace here = lap_place(rows, steps, laps, d);
                   // Step 0 is compared with itself, since d - 1 would wrap round in unsigned
                   // arithmetic. Working out the previous place afresh keeps no state between
                   // calls, so steps may be asked for in any order.
                   const LapPlace before = d == 0 ? here : lap_place(rows, steps, laps, d - 1);
                   const uint64_t turns = turns_between(before.whole_turns, before.place,
                                                        here.whole_turns, here.place);
                   DivisionStep s =
                       two_plate_step(d, steps.divisions, on_head, turns, here.pair, true);
                   step_in_laps(&s, steps.divisions, laps);
                   return s;
                 }};
      p.laps = laps;
      p.ratio = steps.ratio;
      p.numbering = TWO_PLATE_NUMBERING_TEXT;
      return p;
    }
    // No plan was found, so there are no steps; plan_steps() hands the empty result on to its
    // caller.
    case PlanKind::NONE:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<StepPlan> plan_steps(const std::optional<MethodOption>& chosen,
                                   const CrankSteps& steps, const PlatesToDrill& drilling,
                                   uint64_t laps) {
  if (!chosen) return std::nullopt;
  const MethodOption& o = *chosen;
  // Drilled plans leave here with the caller's laps; the changes to laps below concern undrilled
  // methods.
  if (o.method == Method::PLATE || o.method == Method::VERNIER) {
    return drilled_steps(o.drilled, steps, drilling, laps);
  }
  const uint64_t n = steps.divisions;
  // Compound indexing may itself step k divisions at a time (for N
  // divisions too): its moves are those of its own laps, an angle's k when
  // it steps an angle.
  if (o.method == Method::COMPOUND && o.compound.laps > 1) laps = o.compound.laps;
  // Must come before the titles and step functions are made, as they take laps by value. A method
  // whose own laps is 1 keeps the caller's number.
  if (o.method == Method::DIFFERENTIAL && o.differential.laps > 1) laps = o.differential.laps;
  // For example 20 divisions at 40:1, where each step is 2 turns and no circle is needed.
  if (o.method == Method::SIMPLE && whole_turns_only(o.crank)) {
    StepPlan p = whole_turns_plan(std::to_string(n) + " divisions" + head_text(steps) +
                                      (laps > 1 ? ", " + std::to_string(laps) + " laps" : ""),
                                  n, steps.ratio > 1, o.crank.turns, laps);
    p.ratio = steps.ratio;
    return p;
  }
  // The title reads like "36 divisions on a 40:1 dividing head: simple indexing on the 54-hole
  // circle". The step function is still empty here; each path below must fill it before returning
  // p.
  StepPlan p{method_kind_name(o.method),
             std::to_string(n) + " divisions" + head_text(steps) +
                 (laps > 1 ? ", " + std::to_string(laps) + " laps" : "") + ": " +
                 undrilled_title(o),
             n,
             steps.ratio > 1,
             {},
             {}};
  p.laps = laps;
  p.ratio = steps.ratio;
  p.numbering = circle_numbering_text(o.method == Method::COMPOUND);
  if (o.method == Method::COMPOUND) {
    compound_steps(o.compound, n, laps, &p);
    return p;
  }
  if (o.method == Method::DIAL) {
    dial_steps(o.dial, n, steps.ratio, laps, &p);
    return p;
  }
  // Simple indexing on a circle and differential indexing are what remain, and both take the
  // crank's move from o.crank.
  const SimpleIndexing x = o.crank;
  p.plates = {
      {"Index circle of " + std::to_string(x.circle) + " holes", x.circle, HoleNames::COUNTED, {}}};
  const bool differential = o.method == Method::DIFFERENTIAL;
  const bool with = o.differential.plate_with_crank;
  // Gears and the plate's direction are set for differential indexing alone; other methods keep
  // the defaults.
  if (differential) {
    p.gears = o.differential.gears;
    p.plate_with_crank = with;
  }
  // The method is captured as a flag, not through o, which refers to the caller's option and may
  // be gone when a step is asked for.
  p.step = [n, x, laps, differential, with](uint64_t d) {
    DivisionStep s = differential ? differential_step(d, n, x.circle, x.turns, x.holes, with)
                                  : circle_step(d, n, x.circle, x.turns, x.holes);
    step_in_laps(&s, n, laps);
    return s;
  };
  return p;
}

}  // namespace plates::render
