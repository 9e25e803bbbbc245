// The 1:1 drawing: see plate_drawing.h.
#include "plates/render/plate_drawing.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "plates/input/outside_text.h"
#include "plates/render/hole_geometry.h"

namespace plates::render {

namespace {

// These lengths are in millimetres, which are also the drawing's user units.
constexpr double MARGIN = 10;      // page edge to plate, and between the plates
constexpr double CAPTION_GAP = 7;  // plate edge to the caption's baseline
constexpr double TITLE_TOP = 12;   // plate edge to the title block
constexpr double TITLE_HEIGHT = 40;
constexpr double MIN_PAGE_WIDTH = 200;  // room for the title block's text
// Labels are sized from the space between neighbours and then held between these two bounds, so on
// a very crowded plate they stop shrinking at the lower one.
constexpr double MAX_LABEL_FONT = 3.5;
constexpr double MIN_LABEL_FONT = 0.6;
// An estimate used to choose between upright and radial labels; no font is measured.
constexpr double GLYPH_WIDTH = 0.62;  // of the font size, for digits and letters
constexpr const char* START_COLOUR = "#c00000";

std::string num(double mm) {
  return units::fixed_text(mm, 3);
}

// Text for the drawing: valid UTF-8, as the document declares, with XML's
// special characters escaped.
std::string xml_escaped(const std::string& text) {
  std::string out;
  // Goes byte by byte. The special characters are all ASCII, and no byte of a longer UTF-8
  // sequence can equal one of them, so such sequences pass through whole.
  for (char c : input::valid_utf8(text)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      // Needed for labels, which also go into a double-quoted attribute (data-label); a bare quote
      // would end it early.
      case '"':
        out += "&quot;";
        break;
      // The cast matters where char is signed: bytes of a longer UTF-8 sequence would be negative
      // there, fall below 0x20 and turn into question marks. Line breaks become question marks
      // too; a tab is kept.
      default:
        // Control characters are not allowed in XML 1.0 at all.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
          out += '?';
        } else {
          out += c;
        }
    }
  }
  return out;
}

// Escapes the content itself, so callers pass it plain; text escaped beforehand would show its
// entities. The class and the anchor are written as they come.
std::string text_element(const std::string& cls, double x, double y, double size,
                         const std::string& content, const char* anchor = "start") {
  return "<text class=\"" + cls + "\" x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-size=\"" +
         num(size) + "\" text-anchor=\"" + anchor + "\">" + xml_escaped(content) + "</text>\n";
}

// Attributes and style are written as given, so a caller must escape whatever it puts in them, as
// plate_group() does with the label.
std::string circle_element(const std::string& attributes, double cx, double cy, double r,
                           const std::string& style) {
  return "<circle " + attributes + " cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(r) +
         "\" " + style + "/>\n";
}

// The page position of hole h of n at radius r round (cx, cy): the page's y
// runs down.
HolePoint page_point(uint64_t h, uint64_t n, double r, double cx, double cy) {
  HolePoint p = hole_point(h, n, r);
  return HolePoint{cx + p.x, cy - p.y};
}

// One plate centred on (cx, cy). Holes are numbered from 0 here, whatever their labels say, and
// hole 0 is the start hole.
std::string plate_group(const PlateDrilling& p, const input::DrillingSetup& setup, double cx,
                        double cy) {
  const bool letter = p.plate == Plate::LETTER;
  const double r = static_cast<double>(setup.diameter_mm) / 2;
  // Must be the same sum as in drawing_svg(), which spaces the plates and the captions by it.
  const double edge = r + plate_rim_mm(setup);
  const double hole_r = static_cast<double>(setup.drill_mm) / 2;
  std::string svg = "<g class=\"plate\" data-plate=\"" + std::string(letter ? "letter" : "number") +
                    "\" data-holes=\"" + std::to_string(p.holes) + "\">\n";
  svg += circle_element("class=\"outline\"", cx, cy, edge,
                        "fill=\"none\" stroke=\"black\" stroke-width=\"0.35\"");
  svg += circle_element("class=\"pitch-circle\"", cx, cy, r,
                        "fill=\"none\" stroke=\"#707070\" stroke-width=\"0.18\" "
                        "stroke-dasharray=\"3 1.5\"");
  // On a pitch radius under 12 mm the cross shrinks with the plate: a radius of 8 gives arms of 4
  // mm.
  const double arm = std::min<double>(6, r / 2);
  svg += "<path class=\"centre-cross\" d=\"M " + num(cx - arm) + " " + num(cy) + " H " +
         num(cx + arm) + " M " + num(cx) + " " + num(cy - arm) + " V " + num(cy + arm) +
         "\" stroke=\"black\" stroke-width=\"0.18\"/>\n";

  // Labels sit inside the pitch circle. Where there is room they stand
  // upright, centred under their hole; on a crowded plate they run along the
  // radius toward the centre, sized to the space between neighbours.
  size_t widest = 1;
  // The widest label sets one font and one direction for the whole plate, so labels do not change
  // style from hole to hole.
  for (uint64_t hole : p.drilled) widest = std::max(widest, hole_label(p.plate, hole).size());
  // Labels start 0.6 mm inside the holes' inner edge. The floor of 0 keeps a large drill on a
  // small circle from giving a negative radius.
  const double inner_r = std::max<double>(r - hole_r - 0.6, 0);
  // Measured on the inner circle, where the labels stand and neighbours are closer than on the
  // pitch circle. Zero steps means no neighbour to keep clear of, and the whole diameter is taken
  // as room.
  const double spacing =
      p.nearest_steps == 0 ? 2 * r : chord_length(p.nearest_steps, p.holes, 2 * inner_r);
  double font = std::clamp<double>(spacing * 0.55, MIN_LABEL_FONT, MAX_LABEL_FONT);
  // With 4 mm between neighbours the font is 2.2: two characters take about 2.7 mm, within the 3.6
  // allowed, and stand upright; three take about 4.1 and do not fit.
  const bool upright = GLYPH_WIDTH * font * static_cast<double>(widest) <= 0.9 * spacing;
  // A label along the radius takes up its height between neighbours, not its length, so it may use
  // a larger share: 2.8 instead of 2.2 at a spacing of 4 mm.
  if (!upright) font = std::clamp<double>(spacing * 0.7, MIN_LABEL_FONT, MAX_LABEL_FONT);
  // An upright label is placed by its middle, so it moves in by half its height; a radial one is
  // anchored by its end nearest the hole.
  const double label_r = upright ? inner_r - font * 0.5 : inner_r;

  for (uint64_t hole : p.drilled) {
    const std::string label = hole_label(p.plate, hole);
    HolePoint at = page_point(hole, p.holes, r, cx, cy);
    svg +=
        circle_element("class=\"hole\" data-plate=\"" + std::string(letter ? "letter" : "number") +
                           "\" data-label=\"" + xml_escaped(label) + "\"",
                       at.x, at.y, hole_r, "fill=\"none\" stroke=\"black\" stroke-width=\"0.2\"");
    HolePoint text_at = page_point(hole, p.holes, label_r, cx, cy);
    if (upright) {
      // Baseline a third of the font below the centre, so the label sits centred.
      svg += text_element("label", text_at.x, text_at.y + font * 0.35, font, label, "middle");
    } else {
      // On the right half the text reads toward its hole, on the left half
      // away from it, so that none is upside down.
      const double degrees = static_cast<double>(hole) * 360 / static_cast<double>(p.holes);
      // At 90 degrees the turn is 0 and the text ends at its hole; at 270 the turn is 360, again
      // level, and the text starts at its hole. Both run along the radius inside the circle.
      // Exactly 180 falls to the left half.
      const bool right = degrees < 180;
      svg += "<text class=\"label\" x=\"" + num(text_at.x) + "\" y=\"" + num(text_at.y) +
             "\" dy=\"0.35em\" font-size=\"" + num(font) + "\" text-anchor=\"" +
             (right ? "end" : "start") + "\" transform=\"rotate(" +
             num(right ? degrees - 90 : degrees + 90) + " " + num(text_at.x) + " " +
             num(text_at.y) + ")\">" + xml_escaped(label) + "</text>\n";
    }
    // Drawn after the hole, as a second circle 0.8 mm wider in radius. A plate whose list of
    // drilled holes lacks hole 0 gets no mark.
    if (hole == 0) {
      svg += circle_element(
          "class=\"start-mark\"", at.x, at.y, hole_r + 0.8,
          "fill=\"none\" stroke=\"" + std::string(START_COLOUR) + "\" stroke-width=\"0.35\"");
      // Falls in the rim, on the same radius as the hole. With a 4 mm drill it is 5.5 mm outside
      // the pitch circle, and the rim is 12.
      HolePoint mark = page_point(hole, p.holes, r + hole_r + 3.5, cx, cy);
      svg += "<text class=\"start-label\" x=\"" + num(mark.x) + "\" y=\"" + num(mark.y + 1) +
             "\" font-size=\"2.8\" text-anchor=\"middle\" fill=\"" + START_COLOUR +
             "\">START</text>\n";
    }
  }
  svg += "</g>\n";
  return svg;
}

}  // namespace

// Three drill diameters, but at least 8 mm: a 2 mm drill gives 8, a 4 mm drill 12.
double plate_rim_mm(const input::DrillingSetup& setup) {
  return std::max<double>(8, 3 * static_cast<double>(setup.drill_mm));
}

namespace {

// What a drawing shows: its plates with their captions, and its words.
struct DrawingWords {
  // Written into the SVG without escaping, unlike the other three, so it must hold no special
  // characters. Both callers build it from numbers and fixed words.
  std::string title;       // the SVG's title
  std::string heading;     // the title block's first line
  std::string start_note;  // which holes are the starting holes
  std::string source;      // where the plan comes from
};

// Borrows the plates by pointer for the length of the call and needs at least one: with none, the
// gap count below would be negative.
std::string drawing_svg(const std::vector<std::pair<const PlateDrilling*, std::string>>& plates,
                        const DrawingWords& words, const input::DrillingSetup& setup) {
  const double edge = static_cast<double>(setup.diameter_mm) / 2 + plate_rim_mm(setup);
  const double count = static_cast<double>(plates.size());
  // For a 100 mm pitch circle and a 5 mm drill, edge is 50 + 15 = 65. Two plates take 4 * 65 + 10
  // = 270 mm and the page 290; a single one takes 130, the page stays at 200, and left centres the
  // plate at 35 mm.
  const double plates_width = count * 2 * edge + (count - 1) * MARGIN;
  const double width = std::max(plates_width + 2 * MARGIN, MIN_PAGE_WIDTH);
  const double left = (width - plates_width) / 2;
  const double cy = MARGIN + edge;
  const double plates_bottom = MARGIN + 2 * edge;
  const double title_y = plates_bottom + TITLE_TOP;
  const double height = title_y + TITLE_HEIGHT + MARGIN;

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + num(width) +
         "mm\" height=\"" + num(height) + "mm\" viewBox=\"0 0 " + num(width) + " " + num(height) +
         "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
  svg += "<title>" + words.title + "</title>\n";
  svg += "<rect class=\"page\" x=\"0\" y=\"0\" width=\"" + num(width) + "\" height=\"" +
         num(height) + "\" fill=\"white\"/>\n";

  for (size_t i = 0; i < plates.size(); ++i) {
    const PlateDrilling& p = *plates[i].first;
    // In the example of two such plates the centres fall at 10 + 65 = 75 and 75 + 140 = 215 mm.
    const double cx = left + edge + static_cast<double>(i) * (2 * edge + MARGIN);
    svg += plate_group(p, setup, cx, cy);
    // The first number is the full division of the circle, the second how many of those holes are
    // really drilled.
    const std::string caption = plates[i].second + ": " + std::to_string(p.holes) +
                                " holes, drill " + std::to_string(p.drilled.size());
    svg += text_element("caption", cx, plates_bottom + CAPTION_GAP, 4, caption, "middle");
  }

  // The title block.
  const double tx = MARGIN, tw = width - 2 * MARGIN;
  svg += "<rect class=\"title-block\" x=\"" + num(tx) + "\" y=\"" + num(title_y) + "\" width=\"" +
         num(tw) + "\" height=\"" + num(TITLE_HEIGHT) +
         "\" fill=\"none\" stroke=\"black\" stroke-width=\"0.35\"/>\n";
  const double x = tx + 4;
  svg += text_element("title", x, title_y + 8, 5, words.heading);
  // Lengths are stated in the job's own unit, though the drawing itself is in millimetres
  // throughout.
  svg +=
      text_element("note", x, title_y + 15, 3.2,
                   "Pitch circle " + format_length(setup.diameter_mm, setup.unit, 3) + ", drill " +
                       format_length(setup.drill_mm, setup.unit, 3) + ". " + words.start_note);
  svg += text_element("note", x, title_y + 21, 3.2,
                      "0 deg at the top, angles clockwise, each plate seen from its drilled face.");
  svg += text_element("note", x, title_y + 27, 3.2,
                      words.source + ". Scale 1:1: print at actual size and check the bar.");

  // The scale bar: 50 mm, or 2 inches for an inch job.
  const double bar =
      setup.unit == units::LengthUnit::INCH ? 2 * static_cast<double>(units::MM_PER_INCH) : 50;
  const double bx = x, by = title_y + TITLE_HEIGHT - 5;
  svg += "<path class=\"scale-bar\" d=\"M " + num(bx) + " " + num(by - 1.5) + " V " + num(by) +
         " H " + num(bx + bar) + " V " + num(by - 1.5) +
         "\" fill=\"none\" stroke=\"black\" stroke-width=\"0.35\"/>\n";
  svg += text_element("note", bx + bar + 3, by, 3.2,
                      setup.unit == units::LengthUnit::INCH ? "2 in" : "50 mm");
  svg += "</svg>\n";
  return svg;
}

}  // namespace

std::string plate_drawing_svg(const std::string& table_name, const PlatesToDrill& plates,
                              const input::DrillingSetup& setup) {
  // Filled by position: title, heading, start note, source. All four are strings, so a swapped
  // pair would still compile. The table's name may hold any character, as the source line is
  // escaped when written.
  const DrawingWords words{
      "Two-plate vernier for " + std::to_string(plates.divisions) + " divisions: plates of " +
          std::to_string(plates.letter.holes) + " and " + std::to_string(plates.number.holes) +
          " holes",
      "Two-plate vernier: N = " + std::to_string(plates.divisions) + ", A = " +
          std::to_string(plates.letter.holes) + ", B = " + std::to_string(plates.number.holes),
      "Holes A and 1 are the starting holes, in line at division 0.", "From " + table_name};
  return drawing_svg({{&plates.letter, "Letter plate"}, {&plates.number, "Number plate"}}, words,
                     setup);
}

std::string one_plate_drawing_svg(uint64_t divisions, uint64_t ratio, const PlateDrilling& plate,
                                  const input::DrillingSetup& setup) {
  const std::string m = std::to_string(plate.holes);
  // A ratio of 1 is the work turned directly on the spindle, so the title says that and the
  // heading leaves the ratio out.
  const std::string head =
      ratio > 1 ? " on a " + std::to_string(ratio) + ":1 dividing head" : " on the spindle";
  const DrawingWords words{
      "Index plate of " + m + " holes for " + std::to_string(divisions) + " divisions" + head,
      "Index plate: N = " + std::to_string(divisions) + ", " + m + " holes" +
          (ratio > 1 ? ", ratio " + std::to_string(ratio) : ""),
      "Hole 1 is the starting hole, the pin in it at division 0.",
      "Planned by vernier-plates plan"};
  // The words speak of hole 1, so the plate passed in must be one labelled with numbers.
  return drawing_svg({{&plate, "Index plate"}}, words, setup);
}

}  // namespace plates::render
