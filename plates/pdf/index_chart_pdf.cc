// The printed index chart: see index_chart_pdf.h.
//
// Lengths on the page are in points (1/72 inch), cairo's unit for PDF.
#include "plates/pdf/index_chart_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "plates/pdf/pdf_document.h"
#include "plates/render/index_chart_text.h"

using workshop::ChartEntry;

namespace plates::pdf {

namespace {

// Sets the index chart as a PDF of several columns a page. Each chart entry becomes one line of
// text first; the widest line then fixes the column width, and with it the columns, rows and
// pages, before anything is drawn. The pages are drawn in order from that one grid through a
// single pango layout, whose font and text are set anew for each use. The PDF's bytes go to the
// caller's sink as cairo writes them, and the outcome is judged only once the surface is finished.
constexpr double MARGIN = 32;
constexpr double HEADER_HEIGHT = 44;
constexpr double FOOTER_HEIGHT = 30;
constexpr double COLUMN_GAP = 14;
constexpr double LINE_FONT = 6.5;
constexpr double LINE_HEIGHT = 8.5;
constexpr double TITLE_FONT = 10;
constexpr double TEXT_FONT = 7.5;
constexpr const char* SANS = "DejaVu Sans, sans-serif";
constexpr const char* MONO = "DejaVu Sans Mono, monospace";
// Three lines, parted by the newlines, which have to fit the 24 points left to them at the foot of
// the page.
constexpr const char* KEY =
    "T turns and H holes of the crank a step on the C-hole circle; sec: the holes the sector arms "
    "take in, counting the pin's.\nDifferential: as for A divisions, the gears from the spindle "
    "(driver/driven), i idlers, the plate with or against (agst) the crank.\nCompound: then the "
    "plate's move, + with the crank's, - back; in laps where said.";

// The setting in the printed chart's short form, as a maker's chart gives
// it: differential "A100 48/40 1i with" (as for A, the gears, the idlers,
// the plate's way), compound "+4/18" (the plate's move), with its laps.
std::string short_setting(const ChartEntry& e) {
  // An entry with no chosen plan has no setting; short_method calls it "none".
  if (!e.plans.chosen) return "";
  const workshop::MethodOption& o = *e.plans.chosen;
  switch (o.method) {
    case workshop::Method::DIFFERENTIAL: {
      const workshop::DifferentialPlan& d = o.differential;
      std::string text = "A" + std::to_string(d.approximate);
      for (const workshop::GearMesh& m : d.gears) {
        text += " " + std::to_string(m.driver) + "/" + std::to_string(m.driven);
      }
      text += " " + std::to_string(d.idlers) + "i " + (d.plate_with_crank ? "with" : "agst");
      if (d.laps > 1) text += " " + std::to_string(d.laps) + " laps";
      return text;
    }
    case workshop::Method::COMPOUND: {
      const workshop::CompoundPlan& c = o.compound;
      // A move of 3 holes back on a 16-hole circle in 2 laps reads "-3/16 2 laps".
      std::string text = std::string(c.plate_with ? "+" : "-") + std::to_string(c.plate_holes) +
                         "/" + std::to_string(c.plate_circle);
      if (c.laps > 1) text += " " + std::to_string(c.laps) + " laps";
      return text;
    }
    case workshop::Method::SIMPLE:
      return "";
    case workshop::Method::DIAL:
    case workshop::Method::PLATE:
    case workshop::Method::VERNIER:
      break;
  }
  return render::chart_line(e, 1).setting;
}

const char* short_method(const ChartEntry& e) {
  if (!e.plans.chosen) return "none";
  // The longest name, "compound", just fills the 8 characters print_line gives the method; a
  // longer one would push the cells after it out of line.
  switch (e.plans.chosen->method) {
    case workshop::Method::SIMPLE:
      return "simple";
    case workshop::Method::DIFFERENTIAL:
      return "diff";
    case workshop::Method::COMPOUND:
      return "compound";
    case workshop::Method::DIAL:
      return "dial";
    case workshop::Method::PLATE:
      return "plate";
    case workshop::Method::VERNIER:
      break;
  }
  return "vernier";
}

// One line of the chart in its fixed-width cells, the error only where it
// is not exact: the printed chart is narrower than the console's.
std::string print_line(const ChartEntry& e, uint64_t ratio) {
  const render::ChartLine l = render::chart_line(e, ratio);
  char line[256];
  // The cells before the setting take 35 characters when none overflows its width. snprintf cuts a
  // line too long for the buffer instead of running past it.
  std::snprintf(line, sizeof line, "%8s %-8s %3s %3s %4s %3s %s", l.label.c_str(), short_method(e),
                l.turns.c_str(), l.holes.c_str(), l.circle.c_str(), l.sector.c_str(),
                short_setting(e).c_str());
  std::string text = line;
  // Added after the formatting, so the buffer's size does not limit it.
  if (!l.error.empty() && l.error != "exact") text += " (" + l.error + ")";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string column_heading() {
  char line[128];
  // The same widths as in print_line: change both together, or the headings no longer stand over
  // their cells.
  std::snprintf(line, sizeof line, "%8s %-8s %3s %3s %4s %3s %s", "N", "method", "T", "H", "C",
                "sec", "setting");
  return line;
}

// A font of the chart: its family, its size in points and its weight.
struct Font {
  const char* family;
  double size;
  bool bold;
};

// Sets text in the layout and shows it at (x, y); returns its width.
double show(cairo_t* cr, PangoLayout* layout, Font font, const std::string& text, double x,
            double y) {
  PangoFontDescription* description = pango_font_description_from_string(font.family);
  // An absolute size is in the surface's own units, here points, with no scaling by a screen
  // resolution.
  pango_font_description_set_absolute_size(description, font.size * PANGO_SCALE);
  pango_font_description_set_weight(description,
                                    font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, description);
  // The layout keeps its own copy of the description, so this one can go at once.
  pango_font_description_free(description);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  // The point is the top left corner of the text, not its baseline.
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  return pango_units_to_double(w);
}

double measure(PangoLayout* layout, const std::string& text) {
  PangoFontDescription* font = pango_font_description_from_string(MONO);
  // Family and size must match those draw_page sets the lines in, or the columns are spaced for
  // other text.
  pango_font_description_set_absolute_size(font, LINE_FONT * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  return pango_units_to_double(w);
}

struct Grid {
  size_t columns;
  size_t rows;
  double column_width;
  size_t pages;
};

Grid chart_grid(PangoLayout* layout, const std::vector<std::string>& lines, double width,
                double height) {
  double widest = measure(layout, column_heading());
  for (const std::string& l : lines) widest = std::max(widest, measure(layout, l));
  Grid g{};
  g.column_width = widest;
  g.columns = std::max<size_t>(
      1, static_cast<size_t>((width - 2 * MARGIN + COLUMN_GAP) / (widest + COLUMN_GAP)));
  // The 1.5 lines taken off are the column heading and the space under it, as draw_page places
  // them.
  const double body = height - 2 * MARGIN - HEADER_HEIGHT - FOOTER_HEIGHT - LINE_HEIGHT * 1.5;
  g.rows = std::max<size_t>(1, static_cast<size_t>(body / LINE_HEIGHT));
  const size_t per_page = g.columns * g.rows;
  // Rounded up: at 3 columns of 81 rows, 500 lines take 3 pages. An empty chart still gets one
  // page, with its heading and key.
  g.pages = std::max<size_t>(1, (lines.size() + per_page - 1) / per_page);
  return g;
}

// What every page of the chart is drawn from.
struct ChartPages {
  // References, not copies: the caller's vectors must outlive this struct.
  const std::vector<std::string>& heading;
  const std::vector<std::string>& lines;
  Grid grid;
  double height;  // of the paper
};

void draw_page(cairo_t* cr, PangoLayout* layout, const ChartPages& pages, size_t page) {
  const std::vector<std::string>& heading = pages.heading;
  const std::vector<std::string>& lines = pages.lines;
  const Grid& g = pages.grid;
  double y = MARGIN;
  // Needs at least one heading line.
  show(cr, layout, {SANS, TITLE_FONT, true}, heading[0], MARGIN, y);
  y += TITLE_FONT * 1.6;
  for (size_t i = 1; i < heading.size(); ++i, y += TEXT_FONT * 1.4) {
    show(cr, layout, {SANS, TEXT_FONT, false}, heading[i], MARGIN, y);
  }
  show(cr, layout, {SANS, TEXT_FONT, false},
       "page " + std::to_string(page + 1) + " of " + std::to_string(g.pages), MARGIN, y);
  // Fixed, however many heading lines there are: each takes 10.5 points after the title's 16, so a
  // longer heading would run into the columns.
  const double top = MARGIN + HEADER_HEIGHT;
  const size_t first = page * g.columns * g.rows;
  // Lines run down a column, then on to the next. The loop ends at the first column with no line,
  // so no heading stands over an empty one.
  for (size_t c = 0; c < g.columns && first + c * g.rows < lines.size(); ++c) {
    const double x = MARGIN + static_cast<double>(c) * (g.column_width + COLUMN_GAP);
    show(cr, layout, {MONO, LINE_FONT, true}, column_heading(), x, top);
    for (size_t r = 0; r < g.rows; ++r) {
      const size_t i = first + c * g.rows + r;
      if (i >= lines.size()) break;
      show(cr, layout, {MONO, LINE_FONT, false}, lines[i], x,
           top + LINE_HEIGHT * (1.5 + static_cast<double>(r)));
    }
  }
  show(cr, layout, {SANS, LINE_FONT, false}, KEY, MARGIN,
       pages.height - MARGIN - FOOTER_HEIGHT + 6);
}

// The heading's lines: the title, the plates and gears, the counts.
std::vector<std::string> heading_lines(const std::string& heading) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < heading.size()) {
    const size_t end = heading.find('\n', start);
    // On the last line end is npos, and substr stops at the end of the text. A newline at the very
    // end adds no empty line.
    lines.push_back(heading.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

fault::Status write_index_chart_pdf(const std::vector<ChartEntry>& chart,
                                    const workshop::DividingHead& head,
                                    const std::string& head_name, input::Paper paper,
                                    const render::PieceSink& sink) {
  const PaperSize size = paper_size(paper);
  const double width = size.width, height = size.height;
  std::vector<std::string> lines;
  lines.reserve(chart.size());
  for (const ChartEntry& e : chart) lines.push_back(print_line(e, head.ratio));
  const std::vector<std::string> heading =
      heading_lines(render::chart_heading(chart, head, head_name));
  // cairo holds a pointer to this until the surface is finished, so it has to outlive the surface.
  PdfStream stream{&sink, 0, false};
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(write_to_sink, &stream, width, height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, heading[0].c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "vernier-plates");
  cairo_t* cr = cairo_create(surface);
  PangoFontMap* font_map = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(font_map);
  pango_cairo_update_context(cr, context);
  PangoLayout* layout = pango_layout_new(context);
  const ChartPages pages{heading, lines, chart_grid(layout, lines, width, height), height};
  for (size_t page = 0; page < pages.grid.pages; ++page) {
    // No check for errors in the loop: cairo keeps its first error and ignores later drawing, and
    // the status is read at the end.
    draw_page(cr, layout, pages, page);
    cairo_show_page(cr);
  }
  g_object_unref(layout);
  g_object_unref(context);
  g_object_unref(font_map);
  cairo_destroy(cr);
  // Finishing writes the rest of the PDF through the sink, so both the status and stream.refused
  // are read only after it, and the status before the surface is destroyed.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // A refusal also leaves a write error in the status, so it is tested first and not reported as
  // cairo's fault.
  if (stream.refused || status == CAIRO_STATUS_SUCCESS) return {};
  return fault::Fault{"",
                      std::string("the PDF could not be made: ") + cairo_status_to_string(status)};
}

}  // namespace plates::pdf
