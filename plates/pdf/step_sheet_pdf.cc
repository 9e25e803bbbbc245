// The printed step sheet: see step_sheet_pdf.h.
//
// Lengths on the page are in points (1/72 inch), cairo's unit for PDF. The
// plates are drawn from the same geometry as the drilling list and the SVG
// drawing (hole_geometry.h), scaled to the page.
#include "plates/pdf/step_sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <numbers>

#include "io/progress.h"
#include "plates/pdf/gear_train_drawing.h"
#include "plates/pdf/pdf_document.h"
#include "plates/render/division_steps.h"
#include "plates/render/hole_geometry.h"
#include "plates/render/hole_label.h"
#include "plates/render/plate_drawing.h"

using io::progress_begin_pages;
using io::progress_pages;

namespace plates::pdf {

namespace {

constexpr double MARGIN = 32;  // all round, within what printers reach
constexpr double HEADER_HEIGHT = 34;
constexpr double COLUMN_GAP_PT = 12;
constexpr double ROW_HEIGHT = 12.5;
constexpr double STEP_FONT = 8;
constexpr double TEXT_FONT = 9.5;
constexpr double CAPTION_HEIGHT = 8;  // mm under each plate for its caption
constexpr double PLATE_GAP = 10;      // mm between the plates
constexpr double MIN_LABEL_FONT = 3;  // pt; below this the drawing shows no labels
constexpr double MAX_LABEL_FONT = 7;
constexpr const char* SANS = "DejaVu Sans, sans-serif";
constexpr const char* MONO = "DejaVu Sans Mono, monospace";
constexpr const char* NOT_REACHED = "not reached";
constexpr size_t DONE_CHARS = 5;  // " Done"
constexpr const char* FULL_TURN_WORDS = "= division 0, full turn";

// One pango layout, reused for every piece of text.
class Text {
 public:
  // The font map is the sheet's own, not pango's shared default, so that
  // all it holds goes when the sheet is done.
  explicit Text(cairo_t* cr)
      : cr_(cr),
        font_map_(pango_cairo_font_map_new()),
        context_(pango_font_map_create_context(font_map_)),
        layout_(nullptr) {
    pango_cairo_update_context(cr, context_);
    layout_ = pango_layout_new(context_);
    // Metrics as the font designs them, not snapped to a screen's pixels.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout_), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout_);
  }
  ~Text() {
    g_object_unref(layout_);
    g_object_unref(context_);
    g_object_unref(font_map_);
    for (auto& [key, font] : fonts_) pango_font_description_free(font);
  }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  // Sets the font, the text and the width to wrap at (0: no wrapping).
  void set(const char* family, double size, bool bold, const std::string& text,
           double wrap_width = 0) {
    pango_layout_set_font_description(layout_, font(family, size, bold));
    pango_layout_set_width(layout_, wrap_width > 0 ? pango_units_from_double(wrap_width) : -1);
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
  }
  // The same on one line, in a smaller size where it needs one to fit the
  // width, down to two thirds of the size; wrapped beyond that.
  void fit(const char* family, double size, bool bold, const std::string& text, double width) {
    for (double s = size; s >= size * 2 / 3; s -= 0.25) {
      set(family, s, bold, text);
      if (extent(true) <= width) return;
    }
    set(family, size * 2 / 3, bold, text, width);
  }
  double width() const { return extent(true); }
  double height() const { return extent(false); }
  void show(double x, double y) {
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout_);
  }
  PangoContext* context() const { return context_; }
  PangoFontDescription* font(const char* family, double size, bool bold) {
    const std::string key = std::string(family) + (bold ? " bold " : " ") + std::to_string(size);
    for (auto& [k, f] : fonts_) {
      if (k == key) return f;
    }
    PangoFontDescription* f = pango_font_description_from_string(family);
    pango_font_description_set_absolute_size(f, size * PANGO_SCALE);
    pango_font_description_set_weight(f, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    fonts_.emplace_back(key, f);
    return f;
  }

 private:
  double extent(bool horizontal) const {
    int w = 0, h = 0;
    pango_layout_get_size(layout_, &w, &h);
    return pango_units_to_double(horizontal ? w : h);
  }

  cairo_t* cr_;
  PangoFontMap* font_map_;
  PangoContext* context_;
  PangoLayout* layout_;
  std::vector<std::pair<std::string, PangoFontDescription*>> fonts_;
};

// The steps' lines, set straight from the fixed-width font's glyphs: a page
// of them in one run of text. Pango would lay out every line for bidi,
// scripts and wrapping, and a sheet of twenty thousand steps would take
// seconds; a line of digits, letters and a degree sign needs none of that.
// The text goes with the glyphs, so the PDF's text reads back as printed.
class StepLines {
 public:
  explicit StepLines(Text* text)
      : font_(pango_context_load_font(text->context(), text->font(MONO, STEP_FONT, false))) {
    if (font_ != nullptr) scaled_ = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font_));
    if (scaled_ != nullptr) {
      cairo_scaled_font_extents(scaled_, &extents_);
      cairo_text_extents_t digit;
      cairo_scaled_font_text_extents(scaled_, "0", &digit);
      advance_ = digit.x_advance;
    }
  }
  ~StepLines() {
    if (font_ != nullptr) g_object_unref(font_);
  }
  StepLines(const StepLines&) = delete;
  StepLines& operator=(const StepLines&) = delete;

  bool ok() const { return scaled_ != nullptr; }
  double advance() const { return advance_; }
  double ascent() const { return extents_.ascent; }
  double descent() const { return extents_.descent; }

  // Adds a line with its baseline starting at (x, y).
  void add(double x, double y, const std::string& line) {
    cairo_glyph_t* glyphs = nullptr;
    cairo_text_cluster_t* clusters = nullptr;
    int glyph_count = 0, cluster_count = 0;
    cairo_text_cluster_flags_t flags{};
    if (cairo_scaled_font_text_to_glyphs(scaled_, x, y, line.data(), static_cast<int>(line.size()),
                                         &glyphs, &glyph_count, &clusters, &cluster_count,
                                         &flags) != CAIRO_STATUS_SUCCESS) {
      failed_ = true;
      return;
    }
    glyphs_.insert(glyphs_.end(), glyphs, glyphs + glyph_count);
    clusters_.insert(clusters_.end(), clusters, clusters + cluster_count);
    text_ += line;
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
  }

  // Draws the lines added since the last time. False when one could not be set.
  bool show(cairo_t* cr) {
    cairo_set_scaled_font(cr, scaled_);
    cairo_show_text_glyphs(cr, text_.data(), static_cast<int>(text_.size()), glyphs_.data(),
                           static_cast<int>(glyphs_.size()), clusters_.data(),
                           static_cast<int>(clusters_.size()), cairo_text_cluster_flags_t{});
    glyphs_.clear();
    clusters_.clear();
    text_.clear();
    return !failed_;
  }

 private:
  PangoFont* font_;
  cairo_scaled_font_t* scaled_ = nullptr;
  cairo_font_extents_t extents_{};
  double advance_ = 0;
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
  std::string text_;
  bool failed_ = false;
};

std::string padded_left(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padded_right(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// "  7°30'00.00\"": the angle of division d of N as every step gives it,
// the degrees padded to three.
std::string angle_text(uint64_t d, uint64_t n) {
  const std::string text = render::division_angle_text(d, n);
  const size_t degrees = text.find("\xc2\xb0");
  return std::string(degrees < 3 ? 3 - degrees : 0, ' ') + text;
}

// The step lines' layout in characters of the fixed-width font.
struct StepColumns {
  size_t division;
  size_t angle;
  size_t turns;  // 0 when not shown
  size_t holes;
  size_t chars;  // the whole line

  std::string line(const std::string& division_text, const std::string& angle_text_,
                   const std::string& turns_text, const std::string& holes_text) const {
    std::string s = padded_left(division_text, division) + "  " + padded_right(angle_text_, angle);
    if (turns > 0) s += "  " + padded_left(turns_text, turns);
    return s + "  " + padded_right(holes_text, holes);
  }
};

StepColumns step_columns(const render::StepSheet& sheet) {
  const render::StepMeasure& m = sheet.measure;
  StepColumns c{};
  c.division = std::max<size_t>(std::to_string(sheet.divisions).size(), 8);  // "Division"
  c.angle = 13;  // "359°59'59.99\"", the degree sign one character
  if (sheet.show_turns) {
    c.turns = std::max<size_t>(std::to_string(m.most_turns).size(), 5);  // "Turns"
  }
  c.holes = std::max(m.widest_holes, sheet.holes_header.size());  // "Holes"
  if (m.unreached) c.holes = std::max(c.holes, std::string(NOT_REACHED).size());
  c.chars = c.division + 2 + c.angle + (c.turns > 0 ? c.turns + 2 : 0) + 2 + c.holes;
  c.chars = std::max(c.chars, std::string(FULL_TURN_WORDS).size());
  return c;
}

size_t step_count(const render::StepSheet& sheet) {
  return static_cast<size_t>(sheet.range.to - sheet.range.from + 1);
}

struct PageGrid {
  double char_width;
  double box;           // side of a tick box
  double column_width;  // text, gap, box
  size_t columns;
  size_t rows;
  size_t slots;  // steps, and the full-turn note when the last step is division N
  size_t step_pages;
};

PageGrid page_grid(const render::StepSheet& sheet, const StepColumns& c, const StepLines& lines,
                   PaperSize paper) {
  PageGrid g{};
  g.char_width = lines.advance();
  g.box = std::min(ROW_HEIGHT - 3, lines.ascent() + lines.descent());
  // The box sits under the header "Done", two characters after the holes.
  g.column_width = static_cast<double>(c.chars + DONE_CHARS) * g.char_width;
  const double usable_width = paper.width - 2 * MARGIN;
  const double usable_height = paper.height - 2 * MARGIN - HEADER_HEIGHT - ROW_HEIGHT * 1.5;
  g.columns = std::max<size_t>(
      1, static_cast<size_t>((usable_width + COLUMN_GAP_PT) / (g.column_width + COLUMN_GAP_PT)));
  g.rows = std::max<size_t>(1, static_cast<size_t>(usable_height / ROW_HEIGHT));
  const bool full_turn = sheet.range.to == sheet.divisions;
  g.slots = step_count(sheet) + (full_turn ? 1 : 0);
  const size_t per_page = g.columns * g.rows;
  g.step_pages = (g.slots + per_page - 1) / per_page;
  return g;
}

void header(cairo_t* cr, Text* text, const render::StepSheet& sheet, PaperSize paper, size_t page,
            size_t pages) {
  const double right = paper.width - MARGIN;
  text->set(SANS, 8.5, false, "page " + std::to_string(page) + " of " + std::to_string(pages));
  const double page_width = text->width();
  text->show(right - page_width, MARGIN);
  cairo_set_source_rgb(cr, 0, 0, 0);
  text->fit(SANS, 10, true, sheet.title, right - MARGIN - page_width - 12);
  text->show(MARGIN, MARGIN);
  text->fit(SANS, 8.5, false, sheet.summary, right - MARGIN);
  text->show(MARGIN, MARGIN + 14);
  cairo_set_line_width(cr, 0.6);
  cairo_move_to(cr, MARGIN, MARGIN + HEADER_HEIGHT - 6);
  cairo_line_to(cr, right, MARGIN + HEADER_HEIGHT - 6);
  cairo_stroke(cr);
}

void circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
}

// A point on the page, in points.
struct Point {
  double x;
  double y;
};

// Draws one plate centred at centre on the page at `scale` (page mm per mm).
// Returns whether its holes could be labelled.
bool draw_plate(cairo_t* cr, Text* text, const render::PlateDrilling& p,
                const input::DrillingSetup& setup, double scale, Point centre) {
  const double cx = centre.x, cy = centre.y;
  const double k = scale * PT_PER_MM;  // page points per mm of plate
  const double r = static_cast<double>(setup.diameter_mm / 2) * k;
  const double edge = r + render::plate_rim_mm(setup) * k;
  const double hole_r = std::max(static_cast<double>(setup.drill_mm / 2) * k, 0.4);
  cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
  circle(cr, cx, cy, edge);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);

  const double dash[] = {6, 3};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
  cairo_set_line_width(cr, 0.4);
  circle(cr, cx, cy, r);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  const double arm = std::min(12.0, r / 2);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, cx - arm, cy);
  cairo_line_to(cr, cx + arm, cy);
  cairo_move_to(cr, cx, cy - arm);
  cairo_line_to(cr, cx, cy + arm);
  cairo_stroke(cr);

  auto page_point = [&](uint64_t hole, double radius) {
    render::HolePoint at = render::hole_point(hole, p.holes, radius);
    return std::pair<double, double>{cx + at.x, cy - at.y};
  };
  cairo_set_line_width(cr, 0.5);
  for (uint64_t hole : p.drilled) {
    auto [x, y] = page_point(hole, r);
    circle(cr, x, y, hole_r);
  }
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);

  // Labels inside the pitch circle, upright, sized to the space between
  // the nearest two holes; none where they would be too small to read.
  const double inner = std::max(r - hole_r - 1.5, 0.0);
  const double spacing =
      p.nearest_steps == 0 ? 2 * r : render::chord_length(p.nearest_steps, p.holes, 2 * inner);
  size_t widest = 1;
  for (uint64_t hole : p.drilled) widest = std::max(widest, hole_label(p.plate, hole).size());
  const double font = std::min(
      {MAX_LABEL_FONT, spacing * 0.8, spacing / (0.65 * static_cast<double>(widest)) * 0.9});
  const bool labelled = font >= MIN_LABEL_FONT;
  if (labelled) {
    for (uint64_t hole : p.drilled) {
      text->set(SANS, font, false, hole_label(p.plate, hole));
      auto [x, y] = page_point(hole, inner - font * 0.6);
      text->show(x - text->width() / 2, y - text->height() / 2);
    }
  }

  // The starting hole.
  if (!p.drilled.empty() && p.drilled.front() == 0) {
    auto [x, y] = page_point(0, r);
    cairo_set_source_rgb(cr, 0.8, 0, 0);
    cairo_set_line_width(cr, 1.2);
    circle(cr, x, y, hole_r + 2);
    cairo_stroke(cr);
    text->set(SANS, 7, true, "START");
    // Just outside the plate's edge, in the room draw_plates keeps above it.
    text->show(x - text->width() / 2, y - (edge - r) - text->height() - 1.5);
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  return labelled;
}

// The largest of 1, 1/2, 1/5, 1/10, 1/20, ... not above s.
double drawing_scale(double s) {
  if (s >= 1) return 1;
  for (double decade = 1;; decade *= 10) {
    for (double step : {2.0, 5.0, 10.0}) {
      if (1 / (decade * step) <= s) return 1 / (decade * step);
    }
    if (decade > 1e6) return 1e-7;
  }
}

std::string scale_name(double scale) {
  char text[32];
  std::snprintf(text, sizeof text, "1:%g", 1 / scale);
  return text;
}

// A part of the page, in points from its top left corner.
struct Box {
  double x;
  double y;
  double width;
  double height;
};

// The plates in the box, side by side or one above the other, whichever
// allows the larger scale; the scale and a bar to check it below.
void draw_plates(cairo_t* cr, Text* text, const render::StepSheet& sheet, Box box) {
  const double x = box.x, w = box.width;
  double y = box.y, h = box.height;
  const size_t count = sheet.plates.size();
  if (count == 0) return;
  const double plate_mm =
      2 * static_cast<double>(sheet.setup.diameter_mm / 2 + render::plate_rim_mm(sheet.setup));
  const double start_height = 12;  // pt above the plates, for the START labels
  const double note_height = 30;   // pt below, for the scale line and the bar
  y += start_height;
  h -= start_height;
  const double box_w = w / PT_PER_MM, box_h = (h - note_height) / PT_PER_MM;
  const double n = static_cast<double>(count);
  const double side =
      std::min((box_w - (n - 1) * PLATE_GAP) / (n * plate_mm), (box_h - CAPTION_HEIGHT) / plate_mm);
  const double stacked = std::min(
      box_w / plate_mm, (box_h - n * CAPTION_HEIGHT - (n - 1) * PLATE_GAP) / (n * plate_mm));
  const bool side_by_side = side >= stacked;
  const double scale = drawing_scale(std::max(side, stacked));
  const double d = plate_mm * scale * PT_PER_MM;  // a plate on the page
  const double cap = CAPTION_HEIGHT * PT_PER_MM, gap = PLATE_GAP * PT_PER_MM;
  const double used_w = side_by_side ? n * d + (n - 1) * gap : d;
  const double used_h = side_by_side ? d + cap : n * (d + cap) + (n - 1) * gap;
  double px = x + (w - used_w) / 2, py = y;
  bool labelled = true;
  for (size_t i = 0; i < count; ++i) {
    const render::PlateDrilling& p = *sheet.plates[i];
    labelled = draw_plate(cr, text, p, sheet.setup, scale, {px + d / 2, py + d / 2}) && labelled;
    const std::string caption = std::string(sheet.one_plate                    ? "Index plate: "
                                            : p.plate == render::Plate::LETTER ? "Letter plate: "
                                                                               : "Number plate: ") +
                                std::to_string(p.holes) + " holes, drill " +
                                std::to_string(p.drilled.size());
    text->set(SANS, TEXT_FONT, true, caption);
    text->show(px + (d - text->width()) / 2, py + d + 4);
    if (side_by_side) {
      px += d + gap;
    } else {
      py += d + cap + gap;
    }
  }

  const double ny = y + used_h + 6;
  const bool inch = sheet.setup.unit == units::LengthUnit::INCH;
  const std::string scale_text =
      scale == 1 ? "Drawing at 1:1: printed at actual size it matches the plates; check the bar."
                 : "Drawing at " + scale_name(scale) +
                       ", smaller than the plates. For a 1:1 template, use --svg.";
  text->set(SANS, 8.5, false,
            scale_text +
                (labelled ? "" : " The holes are too close at this scale to be labelled.") +
                " 0 degrees at the top, angles clockwise, each plate seen from its drilled face.",
            w);
  text->show(x, ny);
  const double bar_mm = inch ? 2 * static_cast<double>(units::MM_PER_INCH) : 50;
  const double bar = bar_mm * scale * PT_PER_MM;
  const double by = ny + text->height() + 8;
  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, x, by - 4);
  cairo_line_to(cr, x, by);
  cairo_line_to(cr, x + bar, by);
  cairo_line_to(cr, x + bar, by - 4);
  cairo_stroke(cr);
  text->set(SANS, 8.5, false, inch ? "2 in" : "50 mm");
  text->show(x + bar + 4, by - text->height() + 2);
}

void first_page(cairo_t* cr, Text* text, const render::StepSheet& sheet, PaperSize paper) {
  const double width = paper.width - 2 * MARGIN;
  double y = MARGIN + HEADER_HEIGHT + 4;
  for (const std::string& paragraph : sheet.plan) {
    text->set(SANS, TEXT_FONT, false, paragraph, width);
    text->show(MARGIN, y);
    y += text->height() + 5;
  }
  cairo_set_source_rgb(cr, 0.75, 0, 0);
  for (const std::string& warning : sheet.warnings) {
    text->set(SANS, TEXT_FONT, true, "WARNING: " + warning, width);
    text->show(MARGIN, y);
    y += text->height() + 5;
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  y += 8;
  if (sheet.train)
    y += draw_gear_train(cr, *sheet.train, MARGIN, y, width, paper.height - MARGIN - y);
  draw_plates(cr, text, sheet, {MARGIN, y, width, paper.height - MARGIN - y});
}

// How the sheet's steps are laid out, the same on every page of them.
struct StepLayout {
  const render::StepSheet& sheet;
  StepColumns columns;
  PageGrid grid;
};

// A page's steps: those of the slots from first_slot on (all of the sheet's
// steps that are left, or a page of them).
struct PageSteps {
  size_t first_slot;
  const std::vector<render::SheetStep>& steps;
};

// One page of steps. False when the text of the steps could not be set.
bool step_page(cairo_t* cr, Text* text, StepLines* lines, const StepLayout& layout,
               const PageSteps& page) {
  const render::StepSheet& sheet = layout.sheet;
  const StepColumns& c = layout.columns;
  const PageGrid& g = layout.grid;
  const size_t first_slot = page.first_slot;
  const std::vector<render::SheetStep>& page_steps = page.steps;
  const double top = MARGIN + HEADER_HEIGHT + 2;
  const double rows_top = top + ROW_HEIGHT * 1.5;
  // The baseline of a line centred in its row.
  const double baseline = (ROW_HEIGHT + lines->ascent() - lines->descent()) / 2;
  const size_t steps = first_slot + page_steps.size();  // the slots of steps end here
  cairo_set_line_width(cr, 0.6);
  for (size_t col = 0; col < g.columns; ++col) {
    const size_t begin = first_slot + col * g.rows;
    if (begin >= g.slots) break;
    const size_t end = std::min(begin + g.rows, g.slots);
    const double x = MARGIN + static_cast<double>(col) * (g.column_width + COLUMN_GAP_PT);
    const double box_x = x + static_cast<double>(c.chars + DONE_CHARS) * g.char_width -
                         (4 * g.char_width + g.box) / 2;

    // Every other row shaded, so the eye keeps to its line across the sheet.
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
    for (size_t i = begin + 1; i < std::min(end, steps); i += 2) {
      cairo_rectangle(cr, x - 2, rows_top + static_cast<double>(i - begin) * ROW_HEIGHT,
                      g.column_width + 4, ROW_HEIGHT);
    }
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);

    text->set(MONO, STEP_FONT, true,
              c.line("Division", "Angle", "Turns", sheet.holes_header) + " Done");
    text->show(x, top);

    for (size_t i = begin; i < end; ++i) {
      const double row_y = rows_top + static_cast<double>(i - begin) * ROW_HEIGHT;
      if (i >= steps) {
        lines->add(x, row_y + baseline, FULL_TURN_WORDS);
        break;
      }
      const render::SheetStep& s = page_steps[i - first_slot];
      lines->add(x, row_y + baseline,
                 c.line(std::to_string(s.division), angle_text(s.division, sheet.divisions),
                        std::to_string(s.turns), s.holes.empty() ? NOT_REACHED : s.holes));
      cairo_rectangle(cr, box_x, row_y + (ROW_HEIGHT - g.box) / 2, g.box, g.box);
    }
    cairo_stroke(cr);
  }
  return lines->show(cr);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define STEP_SHEET_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STEP_SHEET_LEAK_CHECKED 1
#endif
#endif
#ifdef STEP_SHEET_LEAK_CHECKED
// Fontconfig, which pango asks for the fonts, loses a few hundred bytes of
// its configuration as it parses it, once a process. Releasing it at the
// end (FcFini) would cure that only while no font of cairo's caches still
// refers to it, and fontconfig asserts when one does; so the leak
// detector of a sanitizer build is told of it instead.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
// Said quietly: the run's standard error is its own.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace {

// Prints the pages of the steps as the sheet's source hands them out: a
// page's worth at a time, each page shown (and so written) once it is full.
class StepPages {
 public:
  StepPages(cairo_t* cr, Text* text, StepLines* lines, const render::StepSheet& sheet,
            PaperSize paper, const PdfStream& stream)
      : cr_(cr),
        text_(text),
        lines_(lines),
        sheet_(sheet),
        paper_(paper),
        stream_(stream),
        layout_{sheet, step_columns(sheet), {}},
        per_page_(0) {
    layout_.grid = page_grid(sheet, layout_.columns, *lines, paper);
    per_page_ = layout_.grid.columns * layout_.grid.rows;
    page_steps_.reserve(per_page_);
  }

  size_t pages() const { return 1 + layout_.grid.step_pages; }
  const std::optional<std::string>& failure() const { return failure_; }

  // Page one: the plan in words and the drawing.
  void first() {
    header(cr_, text_, sheet_, paper_, 1, pages());
    first_page(cr_, text_, sheet_, paper_);
    end_page();
  }

  void add(const render::SheetStep& step) {
    if (failure_) return;  // the rest are read, and dropped
    if (++steps_ > step_count(sheet_)) {
      failure_ = "the steps are more than their range";
      return;
    }
    page_steps_.push_back(step);
    if (page_steps_.size() == per_page_) step_page_now();
  }

  // The last page of steps, and a page for the full turn alone where it
  // falls on one.
  void finish() {
    if (!failure_ && steps_ != step_count(sheet_)) failure_ = "steps of the range are missing";
    while (!failure_ && page_ < pages()) step_page_now();
  }

 private:
  void step_page_now() {
    header(cr_, text_, sheet_, paper_, page_ + 1, pages());
    if (!step_page(cr_, text_, lines_, layout_, {(page_ - 1) * per_page_, page_steps_})) {
      failure_ = "the steps could not be set in their font";
    }
    page_steps_.clear();
    end_page();
  }

  void end_page() {
    cairo_show_page(cr_);
    ++page_;
    // A page that could not be written ends the sheet: the rest would be
    // made for nothing.
    cairo_status_t status = cairo_status(cr_);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(cairo_get_target(cr_));
    if (status != CAIRO_STATUS_SUCCESS && !failure_) failure_ = cairo_status_to_string(status);
    progress_pages(page_, stream_.bytes - reported_bytes_);
    reported_bytes_ = stream_.bytes;
  }

  cairo_t* cr_;
  Text* text_;
  StepLines* lines_;
  const render::StepSheet& sheet_;
  PaperSize paper_;
  const PdfStream& stream_;
  StepLayout layout_;
  size_t per_page_;
  std::vector<render::SheetStep> page_steps_;
  size_t page_ = 0;   // pages shown
  size_t steps_ = 0;  // steps taken from the source
  uint64_t reported_bytes_ = 0;
  std::optional<std::string> failure_;
};

}  // namespace

fault::Status write_step_sheet_pdf(const render::StepSheet& sheet, input::Paper paper,
                                   const render::PieceSink& sink, const char* action) {
  const PaperSize size = paper_size(paper);
  PdfStream stream{&sink, 0, false};
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(write_to_sink, &stream, size.width, size.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, sheet.title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "vernier-plates");
  cairo_t* cr = cairo_create(surface);
  std::optional<std::string> failure;
  {
    Text text(cr);
    StepLines lines(&text);
    if (lines.ok()) {
      StepPages pages(cr, &text, &lines, sheet, size, stream);
      progress_begin_pages(action, pages.pages());
      pages.first();
      if (fault::Status taken =
              sheet.steps([&](const render::SheetStep& step) { pages.add(step); });
          !taken) {
        failure = taken.fault().message;
      } else {
        pages.finish();
        failure = pages.failure();
      }
    } else {
      failure = "no fixed-width font for the steps";
    }
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (stream.refused) return {};
  if (!failure && status != CAIRO_STATUS_SUCCESS) failure = cairo_status_to_string(status);
  if (failure) return fault::Fault{"", "the PDF could not be made: " + *failure};
  return {};
}

}  // namespace plates::pdf
