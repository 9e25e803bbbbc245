// The plan of a request and every output it can give, made in one place
// for the two that show a plan: vernier-plates plan, which writes the
// outputs asked for, and the web page, which offers them for download.
// Each output is its bytes, or a writer that makes them as they are
// written where they are too many to hold, or the fault that says why the
// plan has none (a simple indexing plan drills no holes, so it has no
// drilling list). Nothing here writes a file or decides what fits on a
// disk or in a page: that is the caller's.
#ifndef PLATES_RENDER_PLAN_OUTPUTS_H_
#define PLATES_RENDER_PLAN_OUTPUTS_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plates/fault/fault.h"
#include "plates/input/plan_input.h"
#include "plates/render/division_steps.h"
#include "plates/render/piece_sink.h"
#include "plates/render/plan_context.h"
#include "plates/render/plates_to_drill.h"
#include "plates/render/step_sheet.h"
#include "workshop/indexing_methods.h"
#include "workshop/plan_search.h"
#include "workshop/search_progress.h"

namespace plates::render {

// The outputs of a plan, in the order they are written.
enum class PlanOutputKind { TABLE, CSV, SVG, SHEET, GCODE, STEPS };

// "table", "csv", "svg", "pdf", "gcode", "steps": the option that asks for
// each, without its dashes, and the field a refusal names.
const char* plan_output_field(PlanOutputKind kind);

// An output's text whole, or, for one too large to hold (a division table
// of millions of rows, a step sheet of thousands of pages), the writer
// that makes it as it goes.
struct OutputBytes {
  std::string text;
  PieceWriter writer = {};
};

struct PlanOutput {
  PlanOutputKind kind;
  fault::Result<OutputBytes> bytes;
};

// What to plan with: the request, and what the caller knows before the
// search.
struct PlanMaking {
  const input::PlanInput* input;
  // Why the table is left out where one would be written (too large to
  // want); kept only where the plan is a pair of plates.
  std::optional<std::string> table_skipped;
  // Told how far the search of the plates alone has come, where given.
  workshop::SearchProgress progress;
};

// A plan made, and what is made of it. Its parts refer to each other (the
// drilling the steps and the sheet draw, the steps the step list writes)
// until the outputs are written: it stays where it was made.
struct MadePlan {
  MadePlan() = default;
  MadePlan(const MadePlan&) = delete;
  MadePlan& operator=(const MadePlan&) = delete;

  // What was asked and written: the request, and the head (that of the
  // plan's ratio and circles, without a head).
  PlanContext context;
  // Every method's plan, with a head or without (the plates alone as the
  // methods they are, plates_alone_plans()).
  workshop::MethodPlans methods;
  // The drilled plan: with a head, the chosen method's where it drills
  // (kind NONE otherwise).
  workshop::WorkshopPlan plan;
  // The method chosen, with a head or without (the plates alone as the
  // method they are, workshop::plan_method()); none when nothing fits.
  std::optional<workshop::MethodOption> chosen;
  // The holes of the plates, which the outputs and the steps' drawing share.
  PlatesToDrill drilling{};
  PlateDrilling one_plate{};
  // The steps of the chosen plan; none when nothing fits.
  std::optional<StepPlan> steps;
  std::vector<PlanOutput> outputs;
};

// Plans the request into *made: every method with a head, else the plates
// alone; and the plan's steps.
void make_plan(const PlanMaking& making, MadePlan* made);

// The plan's text, and the same as one JSON object, for either form of
// request. The context's table is the table written, if any.
std::string made_plan_console_text(const MadePlan& made);
std::string made_plan_json_text(const MadePlan& made);

// Why the plan has no output of this kind, in the words of the command
// after "--OPTION PATH: "; nothing when it has one. The field is the
// output's (plan_output_field()).
std::optional<fault::Fault> output_refused(const MadePlan& made, PlanOutputKind kind);

// The outputs to make. The sheet is laid out here and made into its file
// above this layer (a PDF), by sheet_writer.
struct OutputsAsked {
  std::vector<PlanOutputKind> kinds;
  std::function<PieceWriter(StepSheet)> sheet_writer = {};
};

// Makes each output asked for into made->outputs, in the order asked:
// its bytes or writer, or why the plan has none.
void make_plan_outputs(const input::PlanInput& input, const OutputsAsked& asked, MadePlan* made);

}  // namespace plates::render

#endif  // PLATES_RENDER_PLAN_OUTPUTS_H_
