// The step sheet of a plan that drills nothing: see method_sheet.h.
#include "plates/render/method_sheet.h"

#include "plates/render/plan_sheet.h"
#include "plates/render/plan_text.h"
#include "plates/units/angle_text.h"

using plates::units::angle_dms_text;
using workshop::CompoundPlan;
using workshop::GearMesh;
using workshop::Method;
using workshop::MethodOption;
using workshop::MethodPlans;
using workshop::SimpleIndexing;
using workshop::whole_turns_only;

namespace plates::render {

namespace {

// Needs a chosen plan. Simple indexing of 7 divisions with holes to count, at 40:1 and with no
// head named, gives "7 divisions, simple indexing, 40:1".
std::string title_of(const MethodPlans& plans, const PlanContext& c) {
  const MethodOption& o = *plans.chosen;
  const char* what = whole_turns_only(o.crank)          ? "simple indexing by whole turns"
                     : o.method == Method::SIMPLE       ? "simple indexing"
                     : o.method == Method::DIFFERENTIAL ? "differential indexing"
                     : o.method == Method::DIAL         ? "the crank's dial"
                                                        : "compound indexing";
  // The steps of an angle are titled by the angle the user asked for, not by the number of
  // divisions it works out to.
  std::string text = c.angle ? "Steps of " + angle_dms_text(*c.angle)
                             : std::to_string(plans.drilled.steps.divisions) + " divisions";
  text += std::string(", ") + what;
  if (!c.head_name.empty()) text += " on the " + c.head_name + " head";
  return text + ", " + std::to_string(plans.drilled.steps.ratio) + ":1";
}

std::string summary_of(const MethodOption& o) {
  // The dial is told first and returns, since its step is a reading and the circle words below do
  // not fit it.
  if (o.method == Method::DIAL) {
    return "whole turns and a reading of the dial of " + std::to_string(o.dial.marks) + " marks" +
           (o.dial.lines > 1 ? " and a vernier of " + std::to_string(o.dial.lines) + " lines"
                             : "") +
           " a step, each from division 0, every step turned forward";
  }
  const SimpleIndexing& x = o.crank;
  if (whole_turns_only(x)) {
    return std::to_string(x.turns) + " whole turns of the crank a step, on no circle";
  }
  // The crank's part, to which differential and compound plans add their own: 5 turns and 15 holes
  // on a circle of 21 read "5 turns and 15 holes on the 21-hole circle a step".
  std::string text = std::to_string(x.turns) + " turns and " + std::to_string(x.holes) +
                     " holes on the " + std::to_string(x.circle) + "-hole circle a step";
  if (o.method == Method::DIFFERENTIAL) {
    text += ", as for " + std::to_string(o.differential.approximate) + "; gears";
    for (const GearMesh& m : o.differential.gears) {
      text += " " + std::to_string(m.driver) + "/" + std::to_string(m.driven);
    }
    text += ", " + std::to_string(o.differential.idlers) + " idler" +
            (o.differential.idlers == 1 ? "" : "s") + ", the plate " +
            (o.differential.plate_with_crank ? "with" : "against") + " the crank";
    if (o.differential.laps > 1) text += ", " + std::to_string(o.differential.laps) + " laps";
  }
  if (o.method == Method::COMPOUND) {
    const CompoundPlan& p = o.compound;
    // Here the plate's way is put in words, "with it" or "back", where the chart's cell uses a
    // sign.
    text += ", then the plate " + std::to_string(p.plate_holes) + " holes on the " +
            std::to_string(p.plate_circle) + "-hole circle " + (p.plate_with ? "with it" : "back");
  }
  return text;
}

// Page one's words of a head's plan: the title, the summary, the plan's
// text as the console gives it, and how to start.
void head_plan_words(const MethodPlans& plans, const PlanContext& c, StepSheet* sheet) {
  // Needs a chosen plan, like title_of() and summary_of(), which it calls.
  const MethodOption& o = *plans.chosen;
  sheet->title = title_of(plans, c);
  sheet->summary = summary_of(o);
  sheet->show_turns = true;
  sheet->setup = c.setup;
  // The console's text is cut into separate lines for the sheet, without indentation or blank
  // lines: "Plan: a", an empty line and "  b" become the two entries "Plan: a" and "b".
  std::string words = method_plan_text(plans, c);
  size_t start = 0;
  while (start < words.size()) {
    const size_t end = words.find('\n', start);
    // On a last line without a newline, end is npos and substr() stops at the end of the text, so
    // that line is kept before the break below.
    std::string line = words.substr(start, end - start);
    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
    if (!line.empty()) sheet->plan.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // How to start depends on what the steps are counted from: the dial's zero, a mark at the
  // crank's place, or the hole the pin starts in.
  if (o.method == Method::DIAL) {
    sheet->plan.push_back(
        "Start with the crank at zero and the dial set to zero: every reading is counted from "
        "there, each step's from division 0.");
  } else if (whole_turns_only(o.crank)) {
    sheet->plan.push_back(
        "Start with the crank at zero, marked where it stands: each step is whole turns of the "
        "crank back to that mark, and no circle is needed.");
  } else {
    // For a compound plan circle_numbering_text() is asked for its other wording, as the plate's
    // stop is counted in holes too.
    sheet->plan.push_back(
        "Start with the crank pin in a hole of its circle: that hole is hole 1. " +
        circle_numbering_text(o.method == Method::COMPOUND));
  }
}

}  // namespace

// Page one's words come first, by one of two ways, then the parts common to both. The chosen plan
// must be there; plate is used only for a plan told in the words of the plates.
StepSheet method_step_sheet(const MethodPlans& plans, const PlanContext& c,
                            const PlateDrilling* plate, const StepPlan& steps,
                            input::StepRange range) {
  const MethodOption& o = *plans.chosen;
  const uint64_t n = plans.drilled.steps.divisions;
  StepSheet sheet{};
  // One circle, owned by a plan of the plates alone or drilled as one plate
  // for a head or the plates, is told in the words of a plan of the plates;
  // every other plan of a head as its console text tells it.
  if (o.method == Method::PLATE || !c.methods) {
    // The angle is passed as a pointer into the caller's context, null when the plan is for a
    // number of divisions.
    simple_indexing_words(plans.drilled.steps, o.drilled, plate, c.setup,
                          c.angle ? &*c.angle : nullptr, &sheet);
  } else {
    head_plan_words(plans, c, &sheet);
    // The two warnings differ because the errors do: a dial reading is taken from division 0 each
    // time, so its error stays its own, while a repeated crank move repeats its error. At 2
    // seconds a step, the seventh step is 14 out.
    if (o.method == Method::DIAL && !method_option_exact(o)) {
      sheet.warnings.push_back(
          "Not exact: each reading is the dial's nearest to its place, the error not adding up.");
    } else if (!method_option_exact(o)) {
      sheet.warnings.push_back(
          "Not exact: the error adds up step by step, to its largest at the last step.");
    }
  }
  sheet.divisions = n;
  // The crank pin's hole after the step, and for compound the plate's stop's.
  if (o.method == Method::COMPOUND) sheet.holes_header = "Pin, plate stop";
  // The column's name follows what a step gives: a mark alone, or a mark and a line when the dial
  // has a vernier. Other methods but compound keep the name already in the sheet.
  if (o.method == Method::DIAL)
    sheet.holes_header = o.dial.lines > 1 ? "Reading (mark, line)" : "Reading (mark)";
  if (o.method == Method::DIFFERENTIAL) {
    sheet.train = differential_train_picture(o.differential);
  }
  sheet.range = range;
  sheet.steps = plan_step_source(steps, range);
  // Measuring comes last because it works on the sheet itself, which by now has its words, range
  // and steps.
  static_cast<void>(measure_steps(&sheet));  // the plan's steps are always there to be had
  return sheet;
}

}  // namespace plates::render
