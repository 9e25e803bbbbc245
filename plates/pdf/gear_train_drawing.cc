// The drawing of a differential train: see gear_train_drawing.h.
#include "plates/pdf/gear_train_drawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Draws a gear train as a diagram in rows and tells the caller how much height it took. The wheels
// come from train_wheels with their centres and sizes in teeth; draw_gear_train finds one scale
// for the whole train, stacks the rows, draws studs and gears, then sets the labels and the
// caption over them. The two helpers draw where they are told and share only cairo's state.
constexpr double LABEL_FONT = 8;
constexpr double MAX_HEIGHT = 150;  // pt: the drawing is a diagram, not to scale

void gear(cairo_t* cr, double cx, double cy, double r, double teeth, bool idler) {
  // A toothed outline: the teeth as a fine zig-zag of the count's tenth, so
  // that a bigger gear reads bigger.
  const int marks = std::max(8, static_cast<int>(teeth / 2));
  cairo_new_path(cr);
  for (int i = 0; i <= 2 * marks; ++i) {
    // Two steps a mark, tip then root: 48 teeth give 24 marks, so 48 steps of 7.5 degrees, the
    // last ending on the first tip.
    const double a = std::numbers::pi * i / marks;
    const double rr = (i % 2 == 0) ? r : r * 0.93;
    const double px = cx + rr * std::cos(a), py = cy + rr * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, px, py);
    } else {
      cairo_line_to(cr, px, py);
    }
  }
  cairo_close_path(cr);
  if (idler) {
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
  } else {
    cairo_set_source_rgb(cr, 0.8, 0.88, 1.0);
  }
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 2.5, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
}

void centred_text(cairo_t* cr, const std::string& text, double cx, double baseline) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // x_bearing is the gap from the origin to the ink; taking it off centres the ink itself.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, baseline);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

double draw_gear_train(cairo_t* cr, const TrainPicture& train, double x, double y, double width,
                       double height) {
  const std::vector<TrainWheel> wheels = train_wheels(train);
  if (wheels.empty()) return 0;
  std::vector<double> centre;
  std::vector<int> row;
  for (const TrainWheel& w : wheels) {
    centre.push_back(w.centre);
    row.push_back(w.row);
  }
  // Relies on the last wheel being in the highest row: a higher one earlier would index past
  // row_teeth.
  const int rows = row.back() + 1;
  std::vector<double> row_teeth(static_cast<size_t>(rows), 0);
  double span = 0;
  for (size_t i = 0; i < wheels.size(); ++i) {
    auto& t = row_teeth[static_cast<size_t>(row[i])];
    t = std::max(t, wheels[i].teeth);
    span = std::max(span, centre[i] + wheels[i].teeth / 2);
  }
  const double labels = 3.4 * LABEL_FONT;  // under each row, and a gap for the stud
  double teeth_high = 0;
  for (double t : row_teeth) teeth_high += t;
  const double room = std::min(height, MAX_HEIGHT * rows) - rows * labels - 2 * LABEL_FONT;
  // One row, 60 teeth at most, span 200, in a box 548 by 400: room is 150 - 27.2 - 16 = 106.8, and
  // the least of 2.74, 1.78 and 3.5 gives 1.78.
  const double scale = std::max(0.1, std::min({width / span, room / teeth_high, 3.5}));
  std::vector<double> row_y(static_cast<size_t>(rows));  // the centres' height of each row
  double top = y;
  for (int r = 0; r < rows; ++r) {
    row_y[static_cast<size_t>(r)] = top + row_teeth[static_cast<size_t>(r)] * scale / 2;
    top += row_teeth[static_cast<size_t>(r)] * scale + labels;
  }
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, LABEL_FONT);
  for (size_t i = 0; i < wheels.size(); ++i) {
    const TrainWheel& w = wheels[i];
    const double cx = x + centre[i] * scale, cy = row_y[static_cast<size_t>(row[i])];
    if (w.on_stud_with_previous) {
      // The stud: a dashed line from the first wheel's centre to this one's.
      const double dashes[] = {3, 2};
      cairo_set_dash(cr, dashes, 2, 0);
      cairo_set_line_width(cr, 0.8);
      // From under the first wheel's labels to this wheel's rim.
      const size_t above = static_cast<size_t>(row[i - 1]);
      // Starts 2 points above the next row's top, below the label baselines. It reads the wheel
      // before, so the first wheel must not be marked as on a stud.
      cairo_move_to(cr, cx, row_y[above] + row_teeth[above] * scale / 2 + labels - 2);
      cairo_line_to(cr, cx, cy - w.teeth * scale / 2);
      cairo_stroke(cr);
      // Back to solid, or the gear's outline would be dashed too.
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    gear(cr, cx, cy, w.teeth * scale / 2, w.teeth, w.idler);
  }
  double bottom = y;
  for (size_t i = 0; i < wheels.size(); ++i) {
    const TrainWheel& w = wheels[i];
    const size_t r = static_cast<size_t>(row[i]);
    const double base = row_y[r] + row_teeth[r] * scale / 2 + LABEL_FONT * 1.4;
    centred_text(cr, w.label, x + centre[i] * scale, base);
    centred_text(cr, w.place, x + centre[i] * scale, base + LABEL_FONT * 1.2);
    bottom = std::max(bottom, base + LABEL_FONT * 1.2);
  }
  cairo_set_font_size(cr, LABEL_FONT + 1);
  cairo_move_to(cr, x, bottom + LABEL_FONT * 2);
  cairo_show_text(cr, train.caption.c_str());
  cairo_restore(cr);
  // Up to the caption's baseline, 36.8 points under the last row's largest wheel.
  return bottom + LABEL_FONT * 2 - y;
}
