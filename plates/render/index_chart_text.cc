// The index chart's text, CSV and JSON: see index_chart_text.h.
#include "plates/render/index_chart_text.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "plates/input/head_text.h"
#include "plates/render/count_text.h"
#include "plates/render/plan_json.h"
#include "plates/units/angle_text.h"
#include "plates/units/tolerance_text.h"
#include "workshop/dial_indexing.h"
#include "workshop/plan_rows.h"
#include "workshop/work_tolerance.h"

using plates::input::gears_text;
using plates::input::plates_text;
using plates::units::angle_dms_text;
using plates::units::centiarcsec_text;
using workshop::ChartEntry;
using workshop::CompoundPlan;
using workshop::DifferentialPlan;
using workshop::DividingHead;
using workshop::Method;
using workshop::method_name;
using workshop::method_option_exact;
using workshop::MethodOption;
using workshop::plan_error_centiarcsec;
using workshop::SimpleIndexing;
using workshop::work_error_centiarcsec;

namespace plates::render {

namespace {

using Json = nlohmann::ordered_json;

// The differential setting in one cell: the count the crank is set for, each mesh as
// driver/driven, the idlers and the plate's way. Meshes of 40 driving 24 and 48 driving 32 read
// "gears 40/24 48/32". Laps are named only above one.
std::string train_cells(const DifferentialPlan& d) {
  std::string text = "as for " + std::to_string(d.approximate) + ", gears";
  for (const workshop::GearMesh& m : d.gears) {
    text += " " + std::to_string(m.driver) + "/" + std::to_string(m.driven);
  }
  text += ", " + plural(d.idlers, "idler", "idlers") + ", plate " +
          (d.plate_with_crank ? "with" : "against") + " crank";
  if (d.laps > 1) text += ", " + std::to_string(d.laps) + " laps";
  return text;
}

// The sign carries the plate's way: with plate_with false, 3 holes on the 33 circle read "then
// plate -3/33". Laps are named only above one.
std::string compound_cells(const CompoundPlan& c) {
  std::string text = "then plate " + std::string(c.plate_with ? "+" : "-") +
                     std::to_string(c.plate_holes) + "/" + std::to_string(c.plate_circle);
  if (c.laps > 1) text += ", " + std::to_string(c.laps) + " laps";
  return text;
}

// Fills the four crank cells and leaves the others alone, so chart_line() can share it between the
// methods. A step of 5 turns and 15 holes on the 21 circle gives "5", "15", "21" and a sector of
// "16".
void crank_cells(const SimpleIndexing& x, ChartLine* line) {
  line->turns = std::to_string(x.turns);
  line->holes = std::to_string(x.holes);
  // With no holes past the whole turns the pin comes back to the hole it left, so the circle makes
  // no difference and its number is not given.
  line->circle = x.holes == 0 ? "any" : std::to_string(x.circle);
  // One more than the holes moved, because the arms span the holes at both ends of the move; a
  // step of whole turns needs no arms, and the cell stays empty instead of reading 1.
  line->sector = x.holes == 0 ? "" : std::to_string(x.holes + 1);
}

std::string error_cell(const MethodOption& o, uint64_t ratio) {
  if (method_option_exact(o)) return "exact";
  // A vernier plan's error is worked out from its drilled plan, the other methods' from the
  // option's own error. Both come in hundredths of a second, the unit centiarcsec_text() takes.
  const uint64_t centi = o.method == Method::VERNIER ? plan_error_centiarcsec(o.drilled, ratio)
                                                     : work_error_centiarcsec(o.error, ratio);
  return centiarcsec_text(centi) + "\"";
}

std::string label(const ChartEntry& e) {
  return e.angle ? angle_dms_text(*e.angle) : std::to_string(e.divisions);
}

// A CSV field: quoted where it holds a comma or a quote.
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside a quoted field is doubled, as CSV readers expect: 0.5" becomes "0.5""". The
  // error cell of an inexact plan ends in such a mark, so it goes this way.
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

// The text and the CSV both take their cells from here, so a change to a cell's wording shows in
// both. A cell the method does not set stays empty.
ChartLine chart_line(const ChartEntry& entry, uint64_t ratio) {
  ChartLine line;
  line.label = label(entry);
  // Without a chosen plan only the label and the method are filled, and the return comes before
  // the choice is dereferenced.
  if (!entry.plans.chosen) {
    line.method = "none";
    return line;
  }
  const MethodOption& o = *entry.plans.chosen;
  line.method = method_name(o.method);
  line.error = error_cell(o, ratio);
  switch (o.method) {
    case Method::SIMPLE:
      crank_cells(o.crank, &line);
      break;
    case Method::DIFFERENTIAL:
      crank_cells(o.crank, &line);
      line.setting = train_cells(o.differential);
      break;
    case Method::COMPOUND:
      crank_cells(o.crank, &line);
      line.setting = compound_cells(o.compound);
      break;
    case Method::DIAL: {
      // Each step is read from division 0: the first step's reading stands
      // for them, the step list gives the rest.
      const workshop::DialReading r = workshop::dial_reading(o.dial, entry.divisions, ratio, 1);
      // The dial stands in for a circle, so holes, circle and sector stay empty. The line is named
      // only where there is more than one to tell apart.
      line.turns = std::to_string(r.turns);
      line.setting = "dial " + input::dial_text(o.dial.marks, o.dial.lines) + ", step 1: mark " +
                     std::to_string(r.mark) +
                     (o.dial.lines > 1 ? " line " + std::to_string(r.line) : std::string()) +
                     (o.dial.laps > 1 ? ", " + std::to_string(o.dial.laps) + " laps" : "");
      break;
    }
    case Method::PLATE:
      crank_cells(o.crank, &line);
      line.setting = "drill " + plural(o.drilled.holes_to_drill, "hole", "holes");
      break;
    case Method::VERNIER:
      // No crank_cells() here: turns, holes, circle and sector stay empty, and the setting gives
      // the sizes of the two plates instead.
      line.setting = "plates of " + std::to_string(o.drilled.plates.letter_holes) + " and " +
                     std::to_string(o.drilled.plates.number_holes) + ", drill " +
                     plural(o.drilled.holes_to_drill, "hole", "holes");
      break;
  }
  return line;
}

std::string chart_heading(const std::vector<ChartEntry>& chart, const DividingHead& head,
                          const std::string& head_name) {
  size_t served = 0;
  // An entry counts as served when a method was chosen for it, the same test by which chart_line()
  // writes "none".
  for (const ChartEntry& e : chart) served += e.plans.chosen ? 1 : 0;
  std::string text = "Index chart of the " +
                     (head_name.empty() ? std::string("dividing") : head_name) + " head, " +
                     std::to_string(head.ratio) + ":1\n";
  text += "Plates " + (head.plates.empty() ? std::string("none") : plates_text(head.plates));
  if (head.takes_train) text += "; gears " + gears_text(head.gears);
  if (workshop::dial_marks_of(head) > 0) {
    text +=
        "; dial " + input::dial_text(workshop::dial_marks_of(head), workshop::dial_lines_of(head));
  }
  text +=
      "\n" + std::to_string(served) + " of " + plural(chart.size(), "line", "lines") + " served";
  // Said only when some line went unserved; the test also keeps the unsigned subtraction to a real
  // remainder.
  if (served < chart.size()) text += ", " + std::to_string(chart.size() - served) + " by no method";
  return text + "\n";
}

std::string index_chart_text(const std::vector<ChartEntry>& chart, const DividingHead& head,
                             const std::string& head_name) {
  // The heading already ends its last line, so this newline leaves a blank one before the column
  // names.
  std::string text = chart_heading(chart, head, head_name) + "\n";
  char row[512];
  std::snprintf(row, sizeof row, "%10s  %-12s %5s %5s %6s %6s  %-9s %s\n", "N", "method", "turns",
                "holes", "circle", "sector", "error", "setting");
  text += row;
  for (const ChartEntry& e : chart) {
    const ChartLine l = chart_line(e, head.ratio);
    // The widths must match those of the column names above. The setting comes last and unpadded,
    // so its length shifts no column; snprintf() cuts a row at 511 characters, and the newline is
    // added afterwards so that a cut cannot lose it.
    std::snprintf(row, sizeof row, "%10s  %-12s %5s %5s %6s %6s  %-9s %s", l.label.c_str(),
                  l.method.c_str(), l.turns.c_str(), l.holes.c_str(), l.circle.c_str(),
                  l.sector.c_str(), l.error.c_str(), l.setting.c_str());
    // An empty setting leaves the error column's padding at the end of the row, which is trimmed
    // here.
    std::string line = row;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  text +=
      "\nturns and holes: the crank's move a step, the holes on the circle past the whole turns;\n"
      "sector: the holes the sector arms take in, counting the one the pin is in.\n";
  return text;
}

std::string index_chart_csv(const std::vector<ChartEntry>& chart, uint64_t ratio) {
  std::string text = "n,method,turns,holes,circle,sector,error,setting\n";
  for (const ChartEntry& e : chart) {
    const ChartLine l = chart_line(e, ratio);
    // The order follows the header row, not the struct, where the setting stands before the error.
    // The setting is written after the loop because it ends the row and takes a newline, not a
    // comma.
    for (const std::string* cell :
         {&l.label, &l.method, &l.turns, &l.holes, &l.circle, &l.sector, &l.error}) {
      text += csv_field(*cell) + ",";
    }
    text += csv_field(l.setting) + "\n";
  }
  return text;
}

std::string index_chart_json(const std::vector<ChartEntry>& chart, const PlanContext& context) {
  Json j;
  j["format"] = "vernier-plates-chart/1";
  j["head"] = context.head_name.empty() ? Json(nullptr) : Json(context.head_name);
  j["ratio"] = context.head.ratio;
  size_t served = 0;
  Json rows = Json::array();
  for (const ChartEntry& e : chart) {
    served += e.plans.chosen ? 1 : 0;
    // A fresh copy for each row, so one entry's divisions, angle and laps do not carry over to the
    // next; the angle is assigned even when empty.
    PlanContext c = context;
    c.request.divisions = e.divisions;
    c.angle = e.angle;
    c.laps = e.laps;
    Json row;
    row["n"] = e.divisions;
    if (e.angle) row["angle"] = angle_dms_text(*e.angle);
    // plan --json's object for this N, as that command gives it.
    row["plan"] = Json::parse(plan_json_text(e.plans, c));
    rows.push_back(std::move(row));
  }
  // The rows are gathered apart and added last: ordered_json keeps the order of insertion, so the
  // counts, known only after the loop, still stand ahead of them.
  j["served"] = served;
  j["unserved"] = chart.size() - served;
  j["rows"] = std::move(rows);
  return j.dump(2) + "\n";
}

}  // namespace plates::render
