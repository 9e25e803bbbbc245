// The plan of a request and its outputs: see plan_outputs.h.
#include "plates/render/plan_outputs.h"

#include <string>
#include <utility>

#include "io/progress.h"
#include "plates/render/drilling_list.h"
#include "plates/render/method_sheet.h"
#include "plates/render/plan_json.h"
#include "plates/render/plan_sheet.h"
#include "plates/render/plan_steps.h"
#include "plates/render/plan_table.h"
#include "plates/render/plan_text.h"
#include "plates/render/plate_drawing.h"
#include "plates/render/steps_json.h"
#include "table/table_format.h"
#include "workshop/work_tolerance.h"

using workshop::AngleStep;
using workshop::make_method_plans;
using workshop::Method;
using workshop::MethodOption;
using workshop::PlanKind;
using workshop::WorkshopPlan;

namespace plates::render {

namespace {

// What the plan is, for a message on what it cannot give: "simple
// indexing on the 18-hole circle drills no holes".
std::string plan_without(const std::optional<MethodOption>& chosen) {
  if (!chosen) return "no plan fits";
  switch (chosen->method) {
    case Method::SIMPLE:
      return "simple indexing on the " + std::to_string(chosen->crank.circle) +
             "-hole circle drills no holes";
    case Method::DIFFERENTIAL:
      return "differential indexing drills no holes";
    case Method::COMPOUND:
      return "compound indexing drills no holes";
    case Method::DIAL:
      return "the crank's dial drills no holes";
    case Method::PLATE:
      return "the plan is one plate of " + std::to_string(chosen->drilled.indexing.circle) +
             " holes, not a pair";
    case Method::VERNIER:
      break;
  }
  return "the plan is a pair of plates";
}

// What an output of each kind is, in a refusal: "no drilling list".
const char* output_none(PlanOutputKind kind) {
  switch (kind) {
    case PlanOutputKind::TABLE:
      return "no division table of two plates";
    case PlanOutputKind::CSV:
      return "no drilling list";
    case PlanOutputKind::SVG:
      return "no drawing";
    case PlanOutputKind::SHEET:
      return "no step sheet";
    case PlanOutputKind::GCODE:
      return "no drilling program";
    case PlanOutputKind::STEPS:
      break;
  }
  return "no step list";
}

// The angle whose steps a drilled plan's sheet gives, with a head; none for
// the divisions of a turn.
const AngleStep* sheet_angle(const input::PlanInput& input) {
  return input.methods && input.choice.angle ? &*input.choice.angle : nullptr;
}

// The table of a pair of plates, written as it is made: tables of millions
// of rows take seconds, and the terminal shows how far the writing has got.
PieceWriter table_writer(const WorkshopPlan& plan) {
  return [steps = plan.steps, chosen = plan.chosen](const PieceSink& sink) {
    io::progress_begin_rows("Writing the table", steps.divisions + 1);
    // A piece refused is the file's error, said as the file is finished.
    write_plan_table(steps, chosen, sink, [&](uint64_t rows, uint64_t bytes) {
      io::progress_rows(rows, steps.divisions + 1, bytes);
    });
    io::progress_end();
    return fault::Status{};
  };
}

// The step sheet of the plan, laid out; its steps are measured first, for
// the columns, as it is made.
StepSheet plan_sheet(const input::PlanInput& input, const MadePlan& made) {
  io::progress_begin_rows("Measuring the steps", input.range.to - input.range.from + 1);
  if (made.plan.chosen.kind == PlanKind::TWO_PLATE) {
    return plan_step_sheet(made.plan, made.context.error_centiarcsec, made.drilling, *made.steps,
                           input.setup, input.range, sheet_angle(input));
  }
  // Every other plan, of a head or of the plates alone: one sheet, the
  // context and the method choosing its words.
  const bool plate = made.plan.chosen.kind == PlanKind::SINGLE_PLATE;
  return method_step_sheet(made.methods, made.context, plate ? &made.one_plate : nullptr,
                           *made.steps, input.range);
}

// The output of a kind the plan has (output_refused() said nothing).
OutputBytes output_bytes(const input::PlanInput& input, const OutputsAsked& asked,
                         PlanOutputKind kind, const MadePlan& made) {
  const input::DrillingSetup& setup = input.setup;
  const WorkshopPlan& plan = made.plan;
  const bool two = plan.chosen.kind == PlanKind::TWO_PLATE;
  switch (kind) {
    case PlanOutputKind::TABLE:
      return {{}, table_writer(plan)};
    case PlanOutputKind::CSV:
      return {two ? drilling_list_csv(made.drilling, setup)
                  : one_plate_list_csv(made.one_plate, setup)};
    case PlanOutputKind::SVG:
      return {two ? plate_drawing_svg(table::TABLE_FILE_NAME, made.drilling, setup)
                  : one_plate_drawing_svg(plan.steps.divisions, plan.steps.ratio, made.one_plate,
                                          setup)};
    case PlanOutputKind::SHEET:
      return {{}, asked.sheet_writer(plan_sheet(input, made))};
    case PlanOutputKind::GCODE:
      return {drilling_program_gcode(
          two ? plan_program_job(plan, made.drilling) : one_plate_program_job(plan, made.one_plate),
          setup, input.settings.program)};
    case PlanOutputKind::STEPS:
      break;
  }
  const std::optional<StepPlan>* steps = &made.steps;
  return {{}, [steps, json = input.steps_json](const PieceSink& sink) {
            const auto piece = [&sink](const std::string& p) { return sink(p); };
            // A piece refused is the file's error, said as the file is finished.
            if (json) {
              write_steps_json(**steps, piece);
            } else {
              write_step_list(**steps, piece);
            }
            return fault::Status{};
          }};
}

}  // namespace

const char* plan_output_field(PlanOutputKind kind) {
  switch (kind) {
    case PlanOutputKind::TABLE:
      return "table";
    case PlanOutputKind::CSV:
      return "csv";
    case PlanOutputKind::SVG:
      return "svg";
    case PlanOutputKind::SHEET:
      return "pdf";
    case PlanOutputKind::GCODE:
      return "gcode";
    case PlanOutputKind::STEPS:
      break;
  }
  return "steps";
}

void make_plan(const PlanMaking& making, MadePlan* made) {
  const input::PlanInput& input = *making.input;
  const input::HeadChoice& choice = input.choice;
  if (input.methods) {
    made->methods =
        make_method_plans({input.request, choice.head, input.laps, choice.forced,
                           input.diameter_given, choice.angle.has_value(), input.count});
  } else {
    made->methods =
        workshop::plates_alone_plans(make_workshop_plan(input.request, making.progress));
  }
  made->plan = made->methods.drilled;
  const std::optional<MethodOption>& chosen = made->methods.chosen;
  if (chosen && (chosen->method == Method::VERNIER || chosen->method == Method::PLATE)) {
    made->plan.chosen = chosen->drilled;
  } else if (input.methods) {
    // A head's method that drills nothing; the plates alone keep their
    // owned circle, whose sheet is the plates'.
    made->plan.chosen.kind = PlanKind::NONE;
  }
  if (input.methods) {
    made->context = {.request = input.request,
                     .setup = input.setup,
                     .head = choice.head,
                     .head_name = choice.name,
                     .angle = choice.angle,
                     .forced = choice.forced,
                     .drilled = input.diameter_given,
                     .count = input.count,
                     .laps = input.laps,
                     .methods = true};
  } else {
    made->context = plates_alone_context(input.request, input.setup);
  }
  // Only a pair of plates has a table to leave out.
  if (made->plan.chosen.kind == PlanKind::TWO_PLATE)
    made->context.table_skipped = making.table_skipped;
  // A pair of plates' holes, which its outputs and its steps' drawing share:
  // worked out once, a walk over the positions.
  if (made->plan.chosen.kind == PlanKind::TWO_PLATE) {
    made->drilling = plan_drilling(made->plan.chosen, made->plan.steps);
  } else if (made->plan.chosen.kind == PlanKind::SINGLE_PLATE) {
    made->one_plate = one_plate_drilling(made->plan.chosen);
  }
  made->chosen = made->methods.chosen;
  // The chosen plan's error, worked out once for the text and the sheet
  // (a pair of plates' method has its plan's error).
  made->context.error_centiarcsec =
      made->chosen ? workshop::work_error_centiarcsec(made->chosen->error, made->plan.steps.ratio)
                   : 0;
  made->steps = plan_steps(made->chosen, made->plan.steps, made->drilling, input.laps);
  if (made->steps) made->steps->count = input.count;
}

std::string made_plan_console_text(const MadePlan& made) {
  return plan_console_text(made.methods, made.context);
}

std::string made_plan_json_text(const MadePlan& made) {
  return plan_json_text(made.methods, made.context);
}

// What the plan can give: a table and all the rest for a pair of plates;
// the drilling list, drawing, sheet and program of the one plate of a
// plan that needs no second; a sheet and steps for a plan that drills
// nothing.
std::optional<fault::Fault> output_refused(const MadePlan& made, PlanOutputKind kind) {
  const std::optional<Method> method =
      made.chosen ? std::optional<Method>(made.chosen->method) : std::nullopt;
  bool has = false;
  switch (kind) {
    case PlanOutputKind::TABLE:
      has = method == Method::VERNIER;
      break;
    case PlanOutputKind::CSV:
    case PlanOutputKind::SVG:
    case PlanOutputKind::GCODE:
      has = method == Method::VERNIER || method == Method::PLATE;
      break;
    case PlanOutputKind::SHEET:
    case PlanOutputKind::STEPS:
      has = method.has_value();
      break;
  }
  if (has) return std::nullopt;
  return fault::Fault{plan_output_field(kind), plan_without(made.chosen) + ", so there is " +
                                                   output_none(kind) + " to write"};
}

void make_plan_outputs(const input::PlanInput& input, const OutputsAsked& asked, MadePlan* made) {
  for (const PlanOutputKind kind : asked.kinds) {
    if (std::optional<fault::Fault> why = output_refused(*made, kind)) {
      made->outputs.push_back({kind, std::move(*why)});
    } else {
      made->outputs.push_back({kind, output_bytes(input, asked, kind, *made)});
    }
  }
}

}  // namespace plates::render
