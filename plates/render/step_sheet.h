// The step sheet: what a machinist ticks off at the dividing head, one step
// per division, so that a miscounted circle or a missed crank turn shows at
// the step where it happens and not at the last tooth.
//
// A sheet is made from a plan (a checked division table, or the workshop
// planner's answer) and printed by step_sheet_pdf.h. Its first page says the
// plan in words and shows both plates; then come the steps: the division,
// its angle at the work, the whole crank turns to make first where the
// dividing head's ratio asks for them, and the pair of holes to bring into
// line. The step of division N is the full turn: the work is back at
// division 0.
//
// A sheet of ten million steps is tens of thousands of pages, so it never
// holds its steps: it has a source that hands them out one by one, once to
// size the columns (measure_steps) and once more as the pages are printed.
#ifndef PLATES_RENDER_STEP_SHEET_H_
#define PLATES_RENDER_STEP_SHEET_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plates/fault/fault.h"
#include "plates/input/drilling_setup.h"
#include "plates/input/sheet_options.h"
#include "plates/render/gear_train_layout.h"
#include "plates/render/plates_to_drill.h"

namespace plates::render {

struct SheetStep {
  uint64_t division;
  uint64_t turns;     // whole crank turns from the previous division's position
  std::string holes;  // the pair to line up, "B2"; empty where the plates do not reach
};

// Takes the steps of a sheet one by one.
using StepVisitor = std::function<void(const SheetStep&)>;
// Hands visit every step of the sheet's range, ascending, one for each
// division. Fails when the steps could not be had (a table that is not as
// it was when it was checked), the fault's words saying it whole.
using StepSource = std::function<fault::Status(const StepVisitor& visit)>;

// What the columns of the steps must hold, from a pass over them.
struct StepMeasure {
  uint64_t most_turns;  // the most crank turns of a step
  size_t widest_holes;  // the longest pair of holes, in bytes (labels are ASCII)
  bool unreached;       // a step that no pair of holes reaches
};

struct StepSheet {
  std::string title;                  // heads every page
  std::string summary;                // the plan in one line, under the title on every page
  std::vector<std::string> plan;      // page one, in words: a paragraph each
  std::vector<std::string> warnings;  // page one, in red: divisions not reached and such
  uint64_t divisions;                 // N
  bool show_turns;                    // the ratio asks for whole crank turns
  bool one_plate = false;             // one index plate: the holes of a step are one hole's
  // The drawing on page one: the plates with the holes to drill.
  std::vector<const PlateDrilling*> plates;
  input::DrillingSetup setup;
  input::StepRange range;  // the divisions of the steps
  StepSource steps;        // those of the range, ascending
  StepMeasure measure;     // of the steps, by measure_steps
  // The holes column's header ("Holes"), and for differential indexing the
  // train drawn on page one (method_sheet.h).
  std::string holes_header = "Holes";
  std::optional<TrainPicture> train;
};

// Takes the measure of the sheet's steps, a pass over them; the source's
// fault when the steps could not be had.
fault::Status measure_steps(StepSheet* sheet);

// What the words of a sheet say: the plan as a table gives it, or as the
// workshop planner made it.
struct SheetPlan {
  std::string source;  // "From VERNIER.OUT.", the first words of the plan
  uint64_t divisions;  // N
  uint64_t ratio;      // R: crank turns for a turn of the work; 1 on the spindle
  const PlateDrilling* letter;
  const PlateDrilling* number;
  bool exact;
  long double largest_error_arcsec;  // at the work, when not exact
  // Where the table tells them: how many divisions are within the
  // tolerance only, of how many reached, and the first with the largest
  // error.
  std::optional<uint64_t> inexact;
  uint64_t reached;
  uint64_t worst_division;
  std::vector<DivisionRange> unreachable;  // the first of them, where there are many
  bool more_unreachable;                   // more ranges than those
  input::DrillingSetup setup;
};

// The sheet's title, plan in words and drawing; no steps yet.
StepSheet step_sheet_words(const SheetPlan& plan);

}  // namespace plates::render

#endif  // PLATES_RENDER_STEP_SHEET_H_
