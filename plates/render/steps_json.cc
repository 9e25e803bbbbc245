// The steps as JSON: see steps_json.h.
#include "plates/render/steps_json.h"

#include <nlohmann/json.hpp>

#include "table/table_format.h"

using table::letter_label;

namespace plates::render {

namespace {

using Wide = unsigned __int128;
using Json = nlohmann::ordered_json;

constexpr uint64_t CENTIARCSEC_PER_TURN = 360ULL * 3600 * 100;

// The angle of position p of N at the work in seconds of arc, rounded half
// up to hundredths, as division_angle_text() rounds it.
double angle_arcsec(uint64_t position, uint64_t divisions) {
  const Wide twice = static_cast<Wide>(position) * CENTIARCSEC_PER_TURN * 2 + divisions;
  const auto hundredths = static_cast<uint64_t>(twice / (static_cast<Wide>(divisions) * 2));
  return static_cast<double>(hundredths) / 100;
}

Json move_json(const StepMove& m) {
  Json inner;
  switch (m.kind) {
    case MoveKind::CRANK:
      inner["turns"] = m.turns;
      if (m.circle != 0) {
        inner["holes"] = m.holes;
        inner["circle"] = m.circle;
        inner["to_hole"] = m.hole;
      }
      return Json{{"crank", inner}};
    case MoveKind::PAIR:
      inner["turns"] = m.turns;
      inner["letter"] = letter_label(m.pair.letter);
      inner["number"] = m.pair.number + 1;
      return Json{{"pair", inner}};
    case MoveKind::PLATE:
      inner["holes"] = m.holes;
      inner["circle"] = m.circle;
      inner["direction"] = m.with ? "with" : "back";
      inner["stop_hole"] = m.hole;
      return Json{{"plate", inner}};
  }
  return inner;
}

Json step_json(const DivisionStep& s, uint64_t divisions) {
  Json moves = Json::array();
  for (const StepMove& m : s.moves) moves.push_back(move_json(m));
  return Json{{"step", s.division},
              {"division", s.position % divisions},
              {"angle_arcsec", angle_arcsec(s.position, divisions)},
              {"moves", std::move(moves)},
              {"words", s.instruction}};
}

// The object's fields before its steps, as text without the closing brace.
std::string head_text(const StepPlan& plan) {
  Json head{{"divisions", plan.divisions},
            {"ratio", plan.ratio},
            {"laps", plan.laps},
            {"method", plan.method},
            {"title", plan.title}};
  if (plan.method == "two-plate" && plan.plates.size() == 2) {
    head["letter_holes"] = plan.plates[0].holes;
    head["number_holes"] = plan.plates[1].holes;
  }
  if (!plan.gears.empty()) {
    Json gears = Json::array();
    for (const workshop::GearMesh& g : plan.gears) gears.push_back({g.driver, g.driven});
    head["gears"] = std::move(gears);
    head["plate_turns"] = plan.plate_with_crank ? "with" : "against";
  }
  std::string text = head.dump();
  text.pop_back();
  return text;
}

}  // namespace

bool write_steps_json(const StepPlan& plan, const std::function<bool(const std::string&)>& sink) {
  if (!sink(head_text(plan) + ",\"steps\":[\n")) return false;
  // Steps gathered into pieces of some kilobytes: a plan can have millions.
  constexpr size_t PIECE_BYTES = 1 << 16;
  std::string piece;
  for (uint64_t d = 0; d <= plan.divisions; ++d) {
    piece += step_json(plan.step(d), plan.divisions).dump();
    piece += d < plan.divisions ? ",\n" : "\n";
    if (piece.size() >= PIECE_BYTES) {
      if (!sink(piece)) return false;
      piece.clear();
    }
  }
  return sink(piece + "]}\n");
}

}  // namespace plates::render
