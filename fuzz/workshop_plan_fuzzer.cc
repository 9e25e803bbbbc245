// Fuzzes vernier-plates plan: the command's reading of its arguments, and
// the workshop planner on small requests against the oracle of the tests,
// whose arithmetic works from two holes' angles alone.
//
// Input: a byte of switches, then seven texts each ended by a NUL (N, the
// diameter, the ratio, the drill, the web, the tolerance, the --have list),
// then the bytes of a planned request. The parsers of the tolerance and the
// list are checked on every input; then one of two (the last switch):
//
// 1. The command itself, with those texts as its arguments (the switches say
//    which options are given, --inch and --json), its table going to
//    /dev/null. Either it refuses, with one message on standard error,
//    status 2 and nothing on standard output; or it plans, status 0, and
//    then N, the ratio, the tolerance and the list were all as they must be
//    typed; or it plans what has no table of two plates, shows it, and
//    refuses the table named with status 1, writing nothing. Requests that
//    would take a fuzzer's input too long (a large N, a pitch circle that
//    lets the search try plates of more than 128 holes) are not run.
// 2. The planner on a request of N below 1000 and plates of up to 128 holes,
//    with the tolerance and the list of the texts where they are sound:
//    its options in its order, never worse than the single plate when that
//    can be drilled, simple indexing when an owned circle serves; a pair of
//    plates drills the holes it says, all of them drillable, and its table
//    names for every division a pair in line within the tolerance, as the
//    oracle works them out, and is read back by vernier-plates' reader.
//    Every plan with options has steps (plates/render/plan_steps.h) for divisions
//    0 to N: on a circle the pin ends where the crank stands, d*R/N of a
//    turn, to the hole; on two plates on drilled holes. Its step list and
//    its steps' JSON, done by the doer of reference/step_doer.h, land on
//    every division within the plan's stated error.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plates/command/plan_command.h"
#include "plates/input/circles_text.h"
#include "plates/input/drilling_setup.h"
#include "plates/reader/table_reader.h"
#include "plates/render/plan_json.h"
#include "plates/render/plan_steps.h"
#include "plates/render/plan_table.h"
#include "plates/render/plan_text.h"
#include "plates/render/plan_words.h"
#include "plates/render/steps_json.h"
#include "plates/units/drill_clearance.h"
#include "plates/units/tolerance_text.h"
#include "reference/step_doer.h"
#include "reference/within_oracle.h"
#include "reference/workshop_oracle.h"
#include "table/table_format.h"
#include "workshop/index_circles.h"
#include "workshop/plan_rows.h"
#include "workshop/plan_search.h"

using plates::command::run_plan_command;
using plates::input::DrillingSetup;
using plates::input::parse_index_circles;
using plates::reader::describe_table_fault;
using plates::reader::DivisionTable;
using plates::reader::TableRow;
using plates::render::DivisionStep;
using plates::render::plan_drilling;
using plates::render::plan_table_text;
using plates::render::PlanContext;
using plates::render::PlatesToDrill;
using plates::render::StepMark;
using plates::render::StepPlan;
using plates::render::write_step_list;
using plates::render::write_steps_json;
using plates::units::drill_spacing;
using plates::units::parse_arcseconds;
using reference::do_steps;
using reference::oracle_check_table;
using reference::oracle_clear;
using reference::oracle_drillable;
using reference::oracle_drilling;
using reference::oracle_within;
using reference::OracleDrilling;
using reference::OracleHoles;
using reference::OracleRows;
using reference::read_steps_json;
using reference::read_steps_text;
using reference::StepsToDo;
using reference::WithinCase;
using table::parse_count;
using workshop::ArcSeconds;
using workshop::CrankSteps;
using workshop::DIVISIONS_MAX;
using workshop::EXACT_ONLY;
using workshop::plan_error_centiarcsec;
using workshop::plan_method;
using workshop::PLAN_OPTIONS;
using workshop::PlanKind;
using workshop::PlanOption;
using workshop::PlanRequest;
using workshop::RATIO_MAX;
using workshop::TOLERANCE_MAX_ARCSEC;
using workshop::whole_turns_only;
using workshop::WorkshopPlan;

namespace {

// The bounds keep a request to a few milliseconds under the fuzzer's
// instrumentation, with the fuzz build's smaller search (WORKSHOP_SMALL_SEARCH,
// workshop/plan_search.h): some 150 inputs a second, each plan's steps done
// twice by the doer (500 without), where the full search on twice these
// bounds ran 20 to 30. The command's N beyond which its table takes too long
// to write.
constexpr uint64_t COMMAND_DIVISIONS_MAX = 5000;
// The pitch circle over the drill and web beyond which the search tries
// plates of more than 128 holes.
constexpr double CIRCLE_OVER_CLEARANCE_MAX = 20;
// The planned requests: N below this, for the oracle's pass over every row.
constexpr uint64_t PLANNED_DIVISIONS_MAX = 1000;
constexpr uint64_t RATIOS[] = {1, 40, 60, 72, 90, 120, 360, 5, 24, 4, 100, 10000};

enum Switch : uint8_t {
  GIVE_RATIO = 1,
  GIVE_DRILL = 2,
  GIVE_WEB = 4,
  GIVE_TOLERANCE = 8,
  GIVE_HAVE = 16,
  INCH = 32,
  JSON = 64,
  PLANNER = 128,  // the planner on the request of the bytes, not the command
};

struct Texts {
  std::string n, diameter, ratio, drill, web, tolerance, have;
};

// A length as CLI11 would read it, roughly: strtod over the whole text.
std::optional<double> length_of(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return v;
}

// Whether the command can be run on these texts, and quickly: the only slow
// runs are those that plan for a large N or on a pitch circle wide for its
// drill.
bool quick_command(uint8_t switches, const Texts& t) {
  // A text that is an option of its own (--csv=FILE) could make the run
  // write a file of the fuzzer's choosing.
  for (const std::string* text :
       {&t.n, &t.diameter, &t.ratio, &t.drill, &t.web, &t.tolerance, &t.have}) {
    if (text->rfind("--", 0) == 0) return false;
  }
  if (auto n = parse_count(t.n); n && *n > COMMAND_DIVISIONS_MAX) return false;
  const double unit = (switches & INCH) != 0 ? 25.4 : 1.0;
  const auto d = length_of(t.diameter);
  const auto w = (switches & GIVE_DRILL) != 0 ? length_of(t.drill) : std::optional(3.0 / unit);
  const auto x = (switches & GIVE_WEB) != 0 ? length_of(t.web) : std::optional(1.0 / unit);
  if (!d || !w || !x) return true;  // refused, or read as CLI11 reads it: quick either way
  return std::isfinite(*d) && *d <= CIRCLE_OVER_CLEARANCE_MAX * (*w + *x);
}

void check_command(uint8_t switches, const Texts& t) {
  std::vector<std::string> args = {"vernier-plates", "plan", t.n, "--diameter", t.diameter};
  const auto give = [&](Switch s, const char* option, const std::string& value) {
    if ((switches & s) == 0) return;
    args.push_back(option);
    args.push_back(value);
  };
  give(GIVE_RATIO, "--ratio", t.ratio);
  give(GIVE_DRILL, "--drill", t.drill);
  give(GIVE_WEB, "--web", t.web);
  give(GIVE_TOLERANCE, "--tolerance", t.tolerance);
  give(GIVE_HAVE, "--have", t.have);
  if ((switches & INCH) != 0) args.push_back("--inch");
  if ((switches & JSON) != 0) args.push_back("--json");
  args.push_back("--table");
  args.push_back("/dev/null");
  const CapturedRun run = run_captured(run_plan_command, std::move(args));
  const int status = run.status;
  const std::string& error = run.error;
  const std::string& output = run.output;

  FUZZ_CHECK(status == 0 || status == 1 || status == 2);
  if (status == 2) {
    // With --json the refusal is one object on standard output too.
    if ((switches & JSON) != 0) {
      const nlohmann::json refusal = nlohmann::json::parse(output);
      FUZZ_CHECK(refusal["format"] == "vernier-plates-refusal/1" && refusal["status"] == 2);
    } else {
      FUZZ_CHECK(output.empty());
    }
    FUZZ_CHECK(error.rfind("vernier-plates plan: ", 0) == 0);
    FUZZ_CHECK(error.size() > 21 && error.back() == '\n');
    return;
  }
  if (status == 1) {
    // The plan is one plate, simple indexing or none: no table to write.
    FUZZ_CHECK(!output.empty());
    FUZZ_CHECK(error.size() > 40);
    FUZZ_CHECK(error == "vernier-plates plan: --table /dev/null: " +
                            error.substr(40, error.find(", so there is ") - 40) +
                            ", so there is no division table of two plates to write\n"
                            "vernier-plates plan: nothing was written\n");
    return;
  }
  FUZZ_CHECK(error.empty());
  FUZZ_CHECK(!output.empty());
  // A text that CLI11 takes for --help or -h prints the help instead.
  if (output.rfind("Plans the plates", 0) == 0) return;
  // What was planned was typed as it must be.
  const std::optional<uint64_t> n = parse_count(t.n);
  FUZZ_CHECK(n && *n >= 2 && *n <= DIVISIONS_MAX);
  if ((switches & GIVE_RATIO) != 0) {
    const std::optional<uint64_t> r = parse_count(t.ratio);
    FUZZ_CHECK(r && *r >= 1 && *r <= RATIO_MAX);
  }
  if ((switches & GIVE_TOLERANCE) != 0) FUZZ_CHECK(parse_arcseconds(t.tolerance).has_value());
  if ((switches & GIVE_HAVE) != 0) FUZZ_CHECK(parse_index_circles(t.have).ok());
  if ((switches & JSON) != 0) {
    const nlohmann::json plan = nlohmann::json::parse(output);
    FUZZ_CHECK(plan["divisions"] == *n);
  } else {
    FUZZ_CHECK(output.rfind(std::to_string(*n) + " divisions", 0) == 0);
  }
}

// What the parsers of the request promise.
void check_parsers(const Texts& t) {
  if (const auto s = parse_arcseconds(t.tolerance)) {
    FUZZ_CHECK(s->den >= 1 && s->den <= 1000000);
    FUZZ_CHECK(s->num <= TOLERANCE_MAX_ARCSEC * s->den);
    FUZZ_CHECK(t.tolerance.find_first_not_of("0123456789.") == std::string::npos);
  }
  const auto list = parse_index_circles(t.have);
  if (list) {
    const std::vector<uint64_t>& circles = *list;
    for (size_t i = 0; i < circles.size(); ++i) {
      FUZZ_CHECK(circles[i] >= 2 && circles[i] <= 100000);
      FUZZ_CHECK(i == 0 || circles[i - 1] < circles[i]);
    }
    FUZZ_CHECK(!circles.empty() || t.have == "none");
  } else {
    FUZZ_CHECK(list.fault().field == "have" && list.fault().message.rfind("--have ", 0) == 0);
  }
}

PlanRequest planned_request(FuzzInput& in, const Texts& t) {
  PlanRequest q{};
  q.divisions = 2 + take_number(in, 2) % (PLANNED_DIVISIONS_MAX - 2);
  const uint8_t r = take_byte(in);
  q.ratio = r < 128 ? RATIOS[r % std::size(RATIOS)] : 1 + r % 128u;
  const double drill_mm = 0.5 + take_byte(in) / 32.0;
  const double web_mm = take_byte(in) / 64.0;
  // At least twice the drill and web, at most 20 times: plates of up to
  // 128 holes.
  const double clearance = drill_mm + web_mm;
  q.spacing = drill_spacing(clearance * (2 + take_byte(in) % 73 / 4.0), drill_mm, web_mm);
  q.tolerance = parse_arcseconds(t.tolerance).value_or(EXACT_ONLY);
  const auto list = parse_index_circles(t.have);
  if (list) q.circles = *list;
  return q;
}

// The oracle's count of the holes of a pair of plates, and its checks.
void check_two_plates(const PlanRequest& q, const CrankSteps& s, const PlanOption& o,
                      ArcSeconds tolerance) {
  FUZZ_CHECK(o.kind == PlanKind::TWO_PLATE);
  if (o.plates.within.num != 0) {
    // A plan within a tolerance, from its drilled holes alone: every
    // position has a pair of them in line within it, the error it states is
    // the largest of the pairs its rows take, and the holes can be drilled.
    const WithinCase w{
        o.plates.letter_holes, o.plates.number_holes, s.positions, q.ratio, tolerance, q.spacing};
    OracleHoles holes;
    for (uint64_t h = 0; h < o.plates.letter_holes; ++h) {
      if (o.plates.letter_set.contains(h)) holes.letter.insert(h);
    }
    for (uint64_t h = 0; h < o.plates.number_holes; ++h) {
      if (o.plates.number_set.contains(h)) holes.number.insert(h);
    }
    FUZZ_CHECK(o.plates.letter_drilled == holes.letter.size());
    FUZZ_CHECK(o.plates.number_drilled == holes.number.size());
    FUZZ_CHECK(o.holes_to_drill == holes.holes());
    FUZZ_CHECK(oracle_holes_drillable(w, holes));
    const std::optional<OracleRows> rows = oracle_rows_within(w, holes);
    FUZZ_CHECK(rows.has_value());
    FUZZ_CHECK(static_cast<unsigned __int128>(o.error.num) * rows->worst_den ==
               static_cast<unsigned __int128>(rows->worst_num) * o.error.den);
    return;
  }
  const OracleDrilling d =
      oracle_drilling(o.plates.letter_holes, o.plates.number_holes, s.positions, o.plates.rule);
  FUZZ_CHECK(o.plates.letter_drilled == d.letter.size());
  FUZZ_CHECK(o.plates.number_drilled == d.number.size());
  FUZZ_CHECK(o.holes_to_drill == d.holes());
  FUZZ_CHECK(oracle_drillable(d.letter, o.plates.letter_holes, q.spacing));
  FUZZ_CHECK(oracle_drillable(d.number, o.plates.number_holes, q.spacing));
  FUZZ_CHECK(oracle_within(d.worst_num, d.worst_den, q.ratio, tolerance));
  FUZZ_CHECK(static_cast<unsigned __int128>(o.error.num) * d.worst_den ==
             static_cast<unsigned __int128>(d.worst_num) * o.error.den);
}

// The steps as the command writes them, text and JSON, done by the doer at
// a head it keeps in exact fractions: each lands within the stated error.
void check_steps_done(const WorkshopPlan& plan, const StepPlan& steps) {
  const uint64_t error = plan_error_centiarcsec(plan.chosen, plan.steps.ratio);
  for (const bool json : {false, true}) {
    std::string text;
    const auto sink = [&text](const std::string& piece) {
      text += piece;
      return true;
    };
    FUZZ_CHECK(json ? write_steps_json(steps, sink) : write_step_list(steps, sink));
    std::string why;
    const std::optional<StepsToDo> read =
        json ? read_steps_json(text, &why) : read_steps_text(text, {}, &why);
    if (!read) std::fprintf(stderr, "steps not read: %s\n", why.c_str());
    FUZZ_CHECK(read.has_value());
    const reference::DoneSteps done = do_steps(*read, error);
    if (!done.fault.empty()) std::fprintf(stderr, "steps done: %s\n", done.fault.c_str());
    FUZZ_CHECK(done.fault.empty() && done.steps == plan.steps.divisions + 1);
  }
}

void check_steps(const WorkshopPlan& plan) {
  const CrankSteps& s = plan.steps;
  const bool two = plan.chosen.kind == PlanKind::TWO_PLATE;
  const PlatesToDrill drilling = two ? plan_drilling(plan.chosen, s) : PlatesToDrill{};
  const std::optional<StepPlan> steps = plan_steps(plan_method(plan.chosen), s, drilling);
  FUZZ_CHECK(steps.has_value() == (plan.chosen.kind != PlanKind::NONE));
  if (!steps) return;
  check_steps_done(plan, *steps);
  // Whole turns (M = 1) name no circle and no hole.
  const bool whole = s.positions == 1;
  FUZZ_CHECK(steps->divisions == s.divisions && steps->plates.size() == (two     ? 2u
                                                                         : whole ? 0u
                                                                                 : 1u));
  for (uint64_t d = 0; d <= s.divisions; ++d) {
    const DivisionStep step = steps->step(d);
    FUZZ_CHECK(step.division == d && !step.figure.empty() && !step.instruction.empty());
    FUZZ_CHECK(step.marks.size() == steps->plates.size());
    if (whole) {
      FUZZ_CHECK(step.turns == (d == 0 ? 0 : s.ratio / s.divisions));
      continue;
    }
    if (two) {
      for (const StepMark& m : step.marks) {
        const std::vector<uint64_t>& drilled = steps->plates[m.plate].drilled;
        FUZZ_CHECK(std::binary_search(drilled.begin(), drilled.end(), m.hole));
      }
      continue;
    }
    // The crank at d*R/N turns: on a circle of C holes, d*R*C/N holes round.
    const uint64_t c = steps->plates[0].holes;
    const unsigned __int128 holes = static_cast<unsigned __int128>(d) * s.ratio * c;
    FUZZ_CHECK(holes % s.divisions == 0);
    FUZZ_CHECK(step.marks[0].hole == static_cast<uint64_t>(holes / s.divisions % c));
  }
}

void check_plan(const PlanRequest& q) {
  const WorkshopPlan plan = make_workshop_plan(q);
  const CrankSteps& s = plan.steps;
  FUZZ_CHECK(s.divisions == q.divisions && s.positions >= 1 && q.divisions % s.positions == 0);

  // The options in the planner's order, the chosen one first.
  FUZZ_CHECK(plan.options.size() <= PLAN_OPTIONS);
  FUZZ_CHECK(plan.options.empty() == (plan.chosen.kind == PlanKind::NONE));
  for (size_t i = 1; i < plan.options.size(); ++i) {
    FUZZ_CHECK(better_option(plan.options[i - 1], plan.options[i]));
  }
  if (!plan.options.empty())
    FUZZ_CHECK(!better_option(plan.options[0], plan.chosen) &&
               !better_option(plan.chosen, plan.options[0]));

  // Simple indexing when an owned circle serves, on the smallest; whole
  // turns (M = 1) on no circle, and then nothing else.
  std::optional<uint64_t> serving;
  if (s.positions == 1) serving = workshop::WHOLE_TURNS_CIRCLE;
  for (uint64_t c : q.circles) {
    if (serving) break;
    if (c % s.positions == 0) serving = c;
  }
  FUZZ_CHECK(serving.has_value() == (plan.chosen.kind == PlanKind::STANDARD_CIRCLE));
  if (serving) {
    FUZZ_CHECK(plan.chosen.indexing.circle == *serving && plan.chosen.holes_to_drill == 0);
  }
  if (s.positions == 1) FUZZ_CHECK(plan.options.size() == 1);

  // Never worse than the single plate of M holes when it can be drilled.
  const bool single_drillable = s.positions == 1 || oracle_clear(1, s.positions, q.spacing);
  if (single_drillable) {
    FUZZ_CHECK(plan.chosen.kind != PlanKind::NONE);
    FUZZ_CHECK(plan.chosen.holes_to_drill <= s.positions);
  }
  FUZZ_CHECK(plan.hint.has_value() == (plan.chosen.kind == PlanKind::NONE));

  // Every two-plate option holds, and the chosen one's table is right row
  // by row and reads back.
  for (const PlanOption& o : plan.options) {
    if (o.kind == PlanKind::TWO_PLATE) check_two_plates(q, s, o, q.tolerance);
  }
  for (size_t i = 0; i < plan.suggestions.size(); ++i) {
    const PlanOption& p = plan.suggestions[i];
    if (i > 0) {
      FUZZ_CHECK(compare_fractions(plan.suggestions[i - 1].error, p.error) < 0);
      FUZZ_CHECK(plan.suggestions[i - 1].holes_to_drill > p.holes_to_drill);
    }
    if (i == 0 || i + 1 == plan.suggestions.size()) {
      check_two_plates(q, s, p, {work_error_centiarcsec(p.error, q.ratio), 100});
    }
  }
  if (plan.chosen.kind == PlanKind::TWO_PLATE) {
    const std::string table = plan_table_text(s, plan.chosen);
    // The tolerance in hundredths of a second, rounded up.
    const uint64_t hundredths = (q.tolerance.num * 100 + q.tolerance.den - 1) / q.tolerance.den;
    const std::string wrong = oracle_check_table(table, q.divisions, q.ratio, hundredths);
    if (!wrong.empty()) {
      std::fprintf(stderr, "the oracle: %s\n", wrong.c_str());
      FUZZ_CHECK(wrong.empty());
    }
    FILE* stream = fmemopen(const_cast<char*>(table.data()), table.size(), "rb");
    FUZZ_CHECK(stream != nullptr);
    DivisionTable read;
    uint64_t rows = 0;
    const plates::fault::Status read_back = parse_division_table(
        stream, "VERNIER.OUT", &read, [&](const DivisionTable&, const TableRow&) { ++rows; });
    std::fclose(stream);
    if (!read_back) std::fprintf(stderr, "%s\n", describe_table_fault(read_back.fault()).c_str());
    FUZZ_CHECK(read_back.ok());
    FUZZ_CHECK(read.divisions == q.divisions && rows == q.divisions + 1);
    FUZZ_CHECK(read.letter_total == plan.chosen.plates.letter_drilled &&
               read.number_total == plan.chosen.plates.number_drilled);
  }

  check_steps(plan);

  // The texts, and the JSON that says the same.
  const auto made_setup =
      plates::input::make_drilling_setup(q.spacing.diameter_mm, q.spacing.drill_mm, false);
  FUZZ_CHECK(made_setup.ok());
  const DrillingSetup& setup = *made_setup;
  PlanContext context = plates::render::plates_alone_context(q, setup);
  const workshop::MethodPlans plans = workshop::plates_alone_plans(plan);
  if (plans.chosen) {
    context.error_centiarcsec = plates::render::method_error_centiarcsec(*plans.chosen, s.ratio);
  }
  FUZZ_CHECK(!plan_console_text(plans, context).empty());
  const nlohmann::json json = nlohmann::json::parse(plan_json_text(plans, context));
  FUZZ_CHECK(json["positions"] == s.positions);
  const char* kinds[] = {"standard-circle", "single-plate", "two-plate", "none"};
  const bool whole_turns =
      plan.chosen.kind == PlanKind::STANDARD_CIRCLE && whole_turns_only(plan.chosen.indexing);
  FUZZ_CHECK(json["kind"] ==
             (whole_turns ? "whole-turns" : kinds[static_cast<int>(plan.chosen.kind)]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t switches = take_byte(in);
  Texts t;
  for (std::string* text : {&t.n, &t.diameter, &t.ratio, &t.drill, &t.web, &t.tolerance, &t.have}) {
    *text = take_text(in);
  }
  check_parsers(t);
  // One plan for each input, so that each runs in milliseconds: the
  // command's, or the planner's on the request of the bytes.
  if ((switches & PLANNER) != 0) {
    check_plan(planned_request(in, t));
  } else if (quick_command(switches, t)) {
    check_command(switches, t);
  }
  return 0;
}
