// The train as SVG: see gear_train_svg.h.
#include "plates/render/gear_train_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "plates/render/hole_geometry.h"

namespace plates::render {

namespace {

constexpr double SCALE = 2.5;  // units per tooth of diameter
constexpr double FONT = 11;
constexpr double LABELS = 3.4 * FONT;  // two lines under each row, and a gap
constexpr double MARGIN = 8;
// A character's width, as a share of the type size: more than DejaVu Sans
// takes (some 0.5), so that a text measured with it fits in any sans.
constexpr double CHAR_WIDTH = 0.6;
// The least width the caption is wrapped to, in characters.
constexpr size_t CAPTION_LEAST_CHARS = 40;
constexpr double CAPTION_LEADING = 1.25;  // of the type size, line to line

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

// A text's characters, not the bytes of their UTF-8.
size_t char_count(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The width of a line of text in the drawing's units.
double text_width(const std::string& text) {
  return static_cast<double>(char_count(text)) * CHAR_WIDTH * FONT;
}

// The caption's words in lines of at most `chars` characters (a longer
// word on a line of its own).
std::vector<std::string> caption_lines(const std::string& caption, size_t chars) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < caption.size()) {
    const size_t end = std::min(caption.find(' ', start), caption.size());
    const std::string word = caption.substr(start, end - start);
    if (!line.empty() && char_count(line) + 1 + char_count(word) > chars) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// How far the gears and their labels reach to the left and to the right of
// the point the wheels' centres are measured from, in the drawing's units.
struct Reach {
  double left = 0;
  double right = 0;
};

Reach wheels_reach(const std::vector<TrainWheel>& wheels) {
  Reach reach{0, 0};
  for (const TrainWheel& w : wheels) {
    const double x = w.centre * SCALE;
    const double half =
        std::max({w.teeth * SCALE / 2, text_width(w.label) / 2, text_width(w.place) / 2});
    reach.left = std::min(reach.left, x - half);
    reach.right = std::max(reach.right, x + half);
  }
  return reach;
}

}  // namespace

std::string gear_train_svg(const TrainPicture& train) {
  const std::vector<TrainWheel> wheels = train_wheels(train);
  if (wheels.empty()) return "";
  const int rows = wheels.back().row + 1;
  std::vector<double> row_teeth(static_cast<size_t>(rows), 0);
  for (const TrainWheel& w : wheels) {
    double& t = row_teeth[static_cast<size_t>(w.row)];
    t = std::max(t, w.teeth);
  }
  std::vector<double> row_y(static_cast<size_t>(rows));
  double top = MARGIN;
  for (size_t r = 0; r < row_y.size(); ++r) {
    row_y[r] = top + row_teeth[r] * SCALE / 2;
    top += row_teeth[r] * SCALE + LABELS;
  }
  // Wide enough for every gear and label, and for the caption wrapped to
  // that width, or to CAPTION_LEAST_CHARS where that is narrower.
  const Reach reach = wheels_reach(wheels);
  const double left = MARGIN - reach.left;
  const double gears_width = reach.right - reach.left + 2 * MARGIN;
  const auto fit = static_cast<size_t>((gears_width - 2 * MARGIN) / (CHAR_WIDTH * FONT));
  const std::vector<std::string> caption =
      caption_lines(train.caption, std::max(fit, CAPTION_LEAST_CHARS));
  double width = gears_width;
  for (const std::string& line : caption) width = std::max(width, text_width(line) + 2 * MARGIN);
  const double lines = static_cast<double>(caption.size());
  const double height =
      top + (lines > 0 ? 1.6 * FONT + CAPTION_LEADING * FONT * (lines - 1) : 0) + MARGIN;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) +
                    "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(width) + " " +
                    number(height) + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"" +
                    number(FONT) +
                    "\">\n<title>The change gears of the differential train</title>\n";
  for (size_t i = 0; i < wheels.size(); ++i) {
    const TrainWheel& w = wheels[i];
    const double cx = left + w.centre * SCALE, cy = row_y[static_cast<size_t>(w.row)];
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
  for (size_t i = 0; i < caption.size(); ++i) {
    const double y = top + FONT + CAPTION_LEADING * FONT * static_cast<double>(i);
    svg += "<text x=\"" + number(MARGIN) + "\" y=\"" + number(y) + "\">" + caption[i] + "</text>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace plates::render
