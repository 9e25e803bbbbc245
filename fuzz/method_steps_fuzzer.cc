// Fuzzes the steps of the methods a head allows, and the step sheet: the
// command vernier-plates plan run on a head (--head, or --ratio with --have
// groups and --gears), a method forced or chosen, N divisions or the steps
// of an angle, writing its steps (the list or the JSON) and now and then
// the PDF step sheet with its drawing of the gear train. The steps are
// read back and done by reference/step_doer.h, a dividing head in exact
// fractions that knows nothing of the planner: every step must land on its
// division within the plan's stated error, every hole named be where the
// pin or the stop is, and the last step be back at division 0 after the
// laps. The gear train the sheet draws must be the stated train, each
// wheel touching the next it meshes with; the sheet must be a whole PDF.
//
// Input: a byte of switches, a byte for the method, a byte for the head,
// two for N, then the texts of --angle, --gears, --have and --tolerance,
// each ended by a NUL. Requests are kept small (N below 400, an angle of
// fewer than 400 positions) so that each run takes milliseconds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plates/command/plan_command.h"
#include "plates/render/gear_train_layout.h"
#include "plates/units/angle_text.h"
#include "reference/step_doer.h"
#include "workshop/plan_search.h"

using reference::DoerGear;
using reference::DoneSteps;
using reference::StepsToDo;

namespace {

constexpr uint64_t POSITIONS_MAX = 400;

enum Switch : uint8_t {
  ANGLE = 1,
  GEARS = 2,
  PDF = 4,
  TEXT_STEPS = 8,
  TOLERANCE = 16,
  HAVE = 32,
  RATIO = 64,  // a ratio given, with no head
};

std::string folder;  // the run's files, made once

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

CapturedRun run_command(std::vector<std::string> args) {
  return run_captured(plates::command::run_plan_command, std::move(args));
}

// The steps read back and done, within the plan's stated error.
void check_steps(const std::string& path, bool text, const nlohmann::json& plan) {
  const uint64_t error =
      static_cast<uint64_t>(plan.at("max_error_arcsec").get<double>() * 100 + 0.5);
  std::vector<DoerGear> gears;
  if (plan.contains("gears")) {
    for (const nlohmann::json& g : plan.at("gears")) {
      gears.push_back({g.at(0).get<uint64_t>(), g.at(1).get<uint64_t>()});
    }
  }
  std::string why;
  const std::string written = contents(path);
  const std::optional<StepsToDo> steps = text ? reference::read_steps_text(written, gears, &why)
                                              : reference::read_steps_json(written, &why);
  if (!steps) std::fprintf(stderr, "the doer cannot read the steps: %s\n", why.c_str());
  FUZZ_CHECK(steps.has_value());
  const DoneSteps done = reference::do_steps(*steps, error);
  if (!done.fault.empty()) std::fprintf(stderr, "the doer: %s\n", done.fault.c_str());
  FUZZ_CHECK(done.fault.empty());
  FUZZ_CHECK(done.steps == steps->divisions + 1);
  FUZZ_CHECK(done.largest_error_centiarcsec <= error);
}

// The gear train as the sheet and the page draw it, from the gears and
// idlers the plan states: each gear in its order, from the spindle to the
// plate's shaft; each wheel touching the one it meshes with, on its row; a
// compound pair's second gear on the stud of its first, a row under it.
void check_train_drawing(const nlohmann::json& plan) {
  if (!plan.contains("gears")) return;
  plates::render::TrainPicture train;
  for (const nlohmann::json& g : plan.at("gears")) {
    train.meshes.push_back({g.at(0).get<uint64_t>(), g.at(1).get<uint64_t>()});
  }
  train.idlers = plan.at("idlers").get<uint64_t>();
  FUZZ_CHECK(train.meshes.size() == 1 || train.meshes.size() == 2);
  const std::vector<plates::render::TrainWheel> wheels = plates::render::train_wheels(train);
  FUZZ_CHECK(wheels.size() == 2 * train.meshes.size() + train.idlers);
  FUZZ_CHECK(wheels.front().place == "on the spindle" &&
             wheels.back().place == "on the plate's shaft");
  std::vector<uint64_t> stated, drawn;
  for (const auto& [driver, driven] : train.meshes) stated.insert(stated.end(), {driver, driven});
  for (size_t i = 0; i < wheels.size(); ++i) {
    const plates::render::TrainWheel& w = wheels[i];
    if (!w.idler) {
      drawn.push_back(static_cast<uint64_t>(w.teeth));
      FUZZ_CHECK(w.label == std::to_string(drawn.back()) + " T");
    }
    if (i == 0) continue;
    const plates::render::TrainWheel& before = wheels[i - 1];
    if (w.on_stud_with_previous) {
      FUZZ_CHECK(w.centre == before.centre && w.row == before.row + 1);
    } else {
      FUZZ_CHECK(w.row == before.row && w.centre - before.centre == (w.teeth + before.teeth) / 2);
    }
  }
  FUZZ_CHECK(drawn == stated);
}

void check_sheet(const std::string& path) {
  const std::string pdf = contents(path);
  FUZZ_CHECK(pdf.rfind("%PDF-", 0) == 0);
  FUZZ_CHECK(pdf.size() > 1000 && pdf.find("%%EOF", pdf.size() - 32) != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("XDG_CONFIG_HOME", "/nonexistent-vernier-fuzz", 1);
  char name[] = "/tmp/vernier-fuzz-steps.XXXXXX";
  if (mkdtemp(name) == nullptr) std::abort();
  folder = name;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t switches = take_byte(in);
  const char* methods[] = {"differential", "compound", "differential", "compound",
                           "simple",       "plate",    "vernier",      nullptr};
  const char* method = methods[take_byte(in) % std::size(methods)];
  const char* heads[] = {"bs", "cincinnati", "rotary90", nullptr};
  const char* head = heads[take_byte(in) % std::size(heads)];
  const uint64_t n = 2 + take_number(in, 2) % (POSITIONS_MAX - 2);
  const std::string angle = take_text(in), gears = take_text(in), have = take_text(in);
  const std::string tolerance = take_text(in);

  std::vector<std::string> args = {"vernier-plates", "plan"};
  if ((switches & ANGLE) != 0) {
    // Only angles of few positions: the steps go round N' of them.
    if (!plates::units::parse_angle(angle, POSITIONS_MAX) || angle.rfind('-', 0) == 0) return 0;
    args.insert(args.end(), {"--angle", angle});
  } else {
    args.push_back(std::to_string(n));
  }
  if (head != nullptr) args.insert(args.end(), {"--head", head});
  if ((switches & RATIO) != 0 || head == nullptr) {
    args.insert(args.end(), {"--ratio", head == nullptr ? "40" : std::to_string(1 + n % 120)});
  }
  // A text taken for an option could name a file of the fuzzer's choosing:
  // none is given that begins with '-'.
  for (const auto& [given, option, value] :
       {std::tuple{(switches & GEARS) != 0, "--gears", &gears},
        std::tuple{(switches & HAVE) != 0, "--have", &have},
        std::tuple{(switches & TOLERANCE) != 0, "--tolerance", &tolerance}}) {
    if (!given) continue;
    if (value->rfind('-', 0) == 0) return 0;
    args.insert(args.end(), {option, *value});
  }
  if (method != nullptr) args.insert(args.end(), {"--method", method});
  const bool text = (switches & TEXT_STEPS) != 0;
  const std::string steps = folder + (text ? "/s.txt" : "/s.json");
  const std::string sheet = folder + "/p.pdf";
  args.insert(args.end(), {"-d", "150", "--no-table", "--json", "--steps", steps});
  if ((switches & PDF) != 0) args.insert(args.end(), {"--pdf", sheet});

  const CapturedRun run = run_command(args);
  FUZZ_CHECK(run.status == 0 || run.status == 1 || run.status == 2);
  if (run.status == 0) {
    FUZZ_CHECK(run.error.empty());
    if (run.output.rfind("Plans the plates", 0) != 0) {
      const nlohmann::json plan = nlohmann::json::parse(run.output);
      check_steps(steps, text, plan);
      check_train_drawing(plan);
      if ((switches & PDF) != 0) check_sheet(sheet);
    }
  } else {
    // Refused, or planned and some output asked for cannot be made: a
    // message on standard error, and nothing written.
    FUZZ_CHECK(run.error.rfind("vernier-plates plan: ", 0) == 0 && run.error.back() == '\n');
    FUZZ_CHECK(access(steps.c_str(), F_OK) != 0 && access(sheet.c_str(), F_OK) != 0);
  }
  std::remove(steps.c_str());
  std::remove(sheet.c_str());
  return 0;
}
