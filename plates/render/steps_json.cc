// The steps as JSON: see steps_json.h.
#include "plates/render/steps_json.h"

#include <nlohmann/json.hpp>

#include "plates/render/method_kind.h"
#include "table/table_format.h"

using table::letter_label;

namespace plates::render {

namespace {

using Wide = unsigned __int128;
using Json = nlohmann::ordered_json;

constexpr uint64_t CENTIARCSEC_PER_TURN = 360ULL * 3600 * 100;

// The angle of position p of N at the work in hundredths of a second of
// arc, rounded half up, as division_angle_text() rounds it, written with
// its two decimals.
std::string angle_arcsec(uint64_t position, uint64_t divisions) {
  const Wide twice = static_cast<Wide>(position) * CENTIARCSEC_PER_TURN * 2 + divisions;
  const auto hundredths = static_cast<uint64_t>(twice / (static_cast<Wide>(divisions) * 2));
  const uint64_t cents = hundredths % 100;
  return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

// A move's object, written field by field: a step is written a million
// times in a large plan, and building a JSON value for each would take
// several times as long as the writing.
void append_move(const StepMove& m, std::string* out) {
  auto field = [out](const char* name, uint64_t value, bool last = false) {
    *out += '"';
    *out += name;
    *out += "\":";
    *out += std::to_string(value);
    if (!last) *out += ',';
  };
  switch (m.kind) {
    case MoveKind::CRANK:
      *out += "{\"crank\":{";
      field("turns", m.turns, m.circle == 0);
      if (m.circle != 0) {
        field("holes", m.holes);
        field("circle", m.circle);
        field("to_hole", m.hole, true);
      }
      break;
    case MoveKind::PAIR:
      *out += "{\"pair\":{";
      field("turns", m.turns);
      *out += "\"letter\":" + Json(letter_label(m.pair.letter)).dump() + ',';
      field("number", m.pair.number + 1, true);
      break;
    case MoveKind::PLATE:
      *out += "{\"plate\":{";
      field("holes", m.holes);
      field("circle", m.circle);
      *out += m.with ? "\"direction\":\"with\"," : "\"direction\":\"back\",";
      field("stop_hole", m.hole, true);
      break;
    case MoveKind::DIAL:
      *out += "{\"dial\":{";
      field("turns", m.turns);
      field("mark", m.mark);
      field("line", m.line);
      *out += "\"reading_arcsec\":\"" + angle_arcsec(m.place, m.readings) + '"';
      break;
  }
  *out += "}}";
}

void append_step(const DivisionStep& s, uint64_t divisions, std::string* out) {
  *out += "{\"step\":" + std::to_string(s.division) +
          ",\"division\":" + std::to_string(s.position % divisions) +
          ",\"angle_arcsec\":" + angle_arcsec(s.position, divisions) + ",\"moves\":[";
  for (size_t i = 0; i < s.moves.size(); ++i) {
    if (i > 0) *out += ',';
    append_move(s.moves[i], out);
  }
  // The words as JSON spells a string, escapes and all.
  *out += "],\"words\":" + Json(s.instruction).dump() + '}';
}

// The object's fields before its steps, as text without the closing brace.
std::string head_text(const StepPlan& plan) {
  Json head{{"format", STEPS_JSON_FORMAT}, {"divisions", plan.divisions}, {"ratio", plan.ratio},
            {"laps", plan.laps},           {"method", plan.method},       {"title", plan.title}};
  if (plan.method == plan_kind_name(workshop::PlanKind::TWO_PLATE) && plan.plates.size() == 2) {
    head["letter_holes"] = plan.plates[0].holes;
    head["number_holes"] = plan.plates[1].holes;
  }
  if (plan.dial_marks != 0) {
    head["marks"] = plan.dial_marks;
    head["lines"] = plan.dial_lines;
  }
  if (plan.count != 0) head["count"] = plan.count;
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
  const uint64_t last = plan.count != 0 ? plan.count : plan.divisions;
  for (uint64_t d = 0; d <= last; ++d) {
    append_step(plan.step(d), plan.divisions, &piece);
    piece += d < last ? ",\n" : "\n";
    if (piece.size() >= PIECE_BYTES) {
      if (!sink(piece)) return false;
      piece.clear();
    }
  }
  return sink(piece + "]}\n");
}

}  // namespace plates::render
