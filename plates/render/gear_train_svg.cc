// The train as SVG: see gear_train_svg.h.
#include "plates/render/gear_train_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plates/render/hole_geometry.h"

namespace {

constexpr double SCALE = 2.5;  // units per tooth of diameter
constexpr double FONT = 11;
constexpr double LABELS = 3.4 * FONT;  // two lines under each row, and a gap
constexpr double MARGIN = 8;

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// A toothed outline: a zig-zag of half the teeth, so a bigger gear reads
// bigger.
std::string outline(double cx, double cy, double r, double teeth) {
  const int marks = std::max(8, static_cast<int>(teeth / 2));
  std::string points;
  for (int i = 0; i < 2 * marks; ++i) {
    // i/(2 marks) of a turn, from the sine every platform computes alike.
    const TurnSinCos a = turn_sin_cos(static_cast<uint64_t>(i), 2 * static_cast<uint64_t>(marks));
    const double rr = i % 2 == 0 ? r : r * 0.93;
    if (!points.empty()) points += ' ';
    points += number(cx + rr * a.cosine) + "," + number(cy + rr * a.sine);
  }
  return points;
}

}  // namespace

std::string gear_train_svg(const TrainPicture& train) {
  const std::vector<TrainWheel> wheels = train_wheels(train);
  if (wheels.empty()) return "";
  const int rows = wheels.back().row + 1;
  std::vector<double> row_teeth(static_cast<size_t>(rows), 0);
  double span = 0;
  for (const TrainWheel& w : wheels) {
    double& t = row_teeth[static_cast<size_t>(w.row)];
    t = std::max(t, w.teeth);
    span = std::max(span, w.centre + w.teeth / 2);
  }
  std::vector<double> row_y(static_cast<size_t>(rows));
  double top = MARGIN;
  for (size_t r = 0; r < row_y.size(); ++r) {
    row_y[r] = top + row_teeth[r] * SCALE / 2;
    top += row_teeth[r] * SCALE + LABELS;
  }
  const double width = std::max(span * SCALE + 2 * MARGIN, 60 * FONT * 0.55);
  const double height = top + 1.6 * FONT + MARGIN;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) +
                    "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(width) + " " +
                    number(height) + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"" +
                    number(FONT) +
                    "\">\n<title>The change gears of the differential train</title>\n";
  for (size_t i = 0; i < wheels.size(); ++i) {
    const TrainWheel& w = wheels[i];
    const double cx = MARGIN + w.centre * SCALE, cy = row_y[static_cast<size_t>(w.row)];
    if (w.on_stud_with_previous) {
      const auto above = static_cast<size_t>(wheels[i - 1].row);
      svg += "<line x1=\"" + number(cx) + "\" y1=\"" +
             number(row_y[above] + row_teeth[above] * SCALE / 2 + LABELS - 4) + "\" x2=\"" +
             number(cx) + "\" y2=\"" + number(cy - w.teeth * SCALE / 2) +
             "\" stroke=\"black\" stroke-dasharray=\"4 3\"/>\n";
    }
    svg += "<polygon class=\"gear\" points=\"" + outline(cx, cy, w.teeth * SCALE / 2, w.teeth) +
           "\" fill=\"" + (w.idler ? "#e6e6e6" : "#cce0ff") + "\" stroke=\"black\"/>\n";
    svg += "<circle cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\" r=\"3\"/>\n";
    const size_t r = static_cast<size_t>(w.row);
    const double base = row_y[r] + row_teeth[r] * SCALE / 2 + 1.3 * FONT;
    svg += "<text x=\"" + number(cx) + "\" y=\"" + number(base) + "\" text-anchor=\"middle\">" +
           w.label + "</text>\n";
    svg += "<text x=\"" + number(cx) + "\" y=\"" + number(base + 1.15 * FONT) +
           "\" text-anchor=\"middle\">" + w.place + "</text>\n";
  }
  svg += "<text x=\"" + number(MARGIN) + "\" y=\"" + number(top + FONT) + "\">" + train.caption +
         "</text>\n</svg>\n";
  return svg;
}
