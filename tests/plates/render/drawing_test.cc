// The 1:1 drawing: well-formed SVG, true to scale, every hole where the
// geometry puts it, and a picture that rsvg-convert actually renders.
#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <string>

#include "plates/reader/table_analysis.h"
#include "plates/render/hole_label.h"
#include "plates/render/plate_drawing.h"
#include "tests/support/plates_tables.h"
#include "tests/support/png_picture.h"

using plates::input::DrillingSetup;
using plates::input::make_drilling_setup;
using plates::reader::DivisionTable;
using plates::reader::TableAnalysis;
using plates::render::parse_pair_label;
using plates::render::plate_rim_mm;
using plates::render::PlateDrilling;

namespace fs = std::filesystem;
using tinyxml2::XMLElement;

namespace {

double attribute(const XMLElement* e, const char* name) {
  const char* text = e->Attribute(name);
  EXPECT_NE(text, nullptr) << "no " << name;
  return text ? std::strtod(text, nullptr) : NAN;
}

bool has_class(const XMLElement* e, const char* cls) {
  const char* value = e->Attribute("class");
  return value != nullptr && std::string(value) == cls;
}

// The elements of a class anywhere under e, in document order.
void collect(const XMLElement* e, const char* cls, std::vector<const XMLElement*>* out) {
  for (const XMLElement* child = e->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    if (has_class(child, cls)) out->push_back(child);
    collect(child, cls, out);
  }
}

struct Drawing {
  DivisionTable table;
  TableAnalysis analysis;
  DrillingSetup setup;
  std::string svg;
  tinyxml2::XMLDocument doc;
};

void draw(const std::string& file, double diameter, double drill, Drawing* d) {
  LoadedTable loaded = load_plates_table(file);
  d->table = std::move(loaded.table);
  d->analysis = std::move(loaded.analysis);
  d->setup = make_drilling_setup(diameter, drill, false).value();
  d->svg = plate_drawing_svg(file, d->analysis.plates, d->setup);
  ASSERT_EQ(d->doc.Parse(d->svg.c_str(), d->svg.size()), tinyxml2::XML_SUCCESS)
      << d->doc.ErrorStr();
}

struct PageSize {
  double width, height;  // mm
};

// width="..mm" and height="..mm" must agree with the viewBox, one user unit
// to the millimetre, or the print is not 1:1.
PageSize page_size(const XMLElement* svg) {
  std::string width = svg->Attribute("width"), height = svg->Attribute("height");
  EXPECT_EQ(width.substr(width.size() - 2), "mm");
  EXPECT_EQ(height.substr(height.size() - 2), "mm");
  double x, y, w, h;
  EXPECT_EQ(std::sscanf(svg->Attribute("viewBox"), "%lf %lf %lf %lf", &x, &y, &w, &h), 4);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(std::strtod(width.c_str(), nullptr), w);
  EXPECT_EQ(std::strtod(height.c_str(), nullptr), h);
  return PageSize{w, h};
}

struct PlateOnPage {
  double cx, cy, edge, pitch_r;
};

// Every hole of both plates, read back from its circle, is the drilled hole
// its label names, at the angle h/n of a turn clockwise from the top.
void expect_holes_in_place(const Drawing& d, std::map<std::string, PlateOnPage>* plates) {
  const XMLElement* svg = d.doc.RootElement();
  std::vector<const XMLElement*> groups;
  collect(svg, "plate", &groups);
  ASSERT_EQ(groups.size(), 2u);
  for (const XMLElement* g : groups) {
    const std::string plate = g->Attribute("data-plate");
    const PlateDrilling& p =
        plate == "letter" ? d.analysis.plates.letter : d.analysis.plates.number;
    EXPECT_EQ(attribute(g, "data-holes"), static_cast<double>(p.holes));
    std::vector<const XMLElement*> outline, pitch, holes, starts;
    collect(g, "outline", &outline);
    collect(g, "pitch-circle", &pitch);
    collect(g, "hole", &holes);
    collect(g, "start-mark", &starts);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(pitch.size(), 1u);
    const double cx = attribute(outline[0], "cx"), cy = attribute(outline[0], "cy");
    const double r = static_cast<double>(d.setup.diameter_mm) / 2;
    EXPECT_EQ(attribute(pitch[0], "cx"), cx);
    EXPECT_EQ(attribute(pitch[0], "cy"), cy);
    EXPECT_NEAR(attribute(pitch[0], "r"), r, 5e-4);
    EXPECT_NEAR(attribute(outline[0], "r"), r + static_cast<double>(plate_rim_mm(d.setup)), 5e-4);
    (*plates)[plate] = PlateOnPage{cx, cy, attribute(outline[0], "r"), r};

    std::set<std::string> expected_labels, labels;
    for (uint64_t h : p.drilled) expected_labels.insert(hole_label(p.plate, h));
    for (const XMLElement* hole : holes) {
      EXPECT_EQ(hole->Attribute("data-plate"), plate);
      const std::string label = hole->Attribute("data-label");
      labels.insert(label);
      // The label names the hole: letters through the label parser, with a
      // number-plate hole 1 to stand in; numbers directly.
      uint64_t h =
          plate == "letter" ? parse_pair_label(label + "1")->letter : std::stoull(label) - 1;
      const double angle =
          2 * std::numbers::pi * static_cast<double>(h) / static_cast<double>(p.holes);
      EXPECT_NEAR(attribute(hole, "cx"), cx + r * std::sin(angle), 6e-4) << plate << " " << label;
      EXPECT_NEAR(attribute(hole, "cy"), cy - r * std::cos(angle), 6e-4) << plate << " " << label;
      EXPECT_NEAR(attribute(hole, "r"), static_cast<double>(d.setup.drill_mm) / 2, 5e-4);
    }
    EXPECT_EQ(holes.size(), p.drilled.size()) << plate;
    EXPECT_EQ(labels, expected_labels) << plate;
    // The starting hole, A or 1, straight above the centre.
    ASSERT_EQ(starts.size(), 1u) << plate;
    EXPECT_NEAR(attribute(starts[0], "cx"), cx, 5e-4);
    EXPECT_NEAR(attribute(starts[0], "cy"), cy - r, 5e-4);
  }
  EXPECT_LT((*plates)["letter"].cx, (*plates)["number"].cx) << "side by side, letter plate left";
  EXPECT_EQ((*plates)["letter"].cy, (*plates)["number"].cy);
}

TEST(PlateDrawing, HolesReadBackFromTheSvgWhereTheGeometryPutsThem) {
  struct Case {
    const char* file;
    double diameter, drill;
  };
  for (const Case& c : {Case{"n6.OUT", 40, 3}, Case{"n360.OUT", 80, 3}, Case{"n851.OUT", 500, 2},
                        Case{"n12_1999_2003.OUT", 300, 3}}) {
    SCOPED_TRACE(c.file);
    Drawing d;
    draw(c.file, c.diameter, c.drill, &d);
    const XMLElement* svg = d.doc.RootElement();
    ASSERT_STREQ(svg->Name(), "svg");
    EXPECT_STREQ(svg->Attribute("xmlns"), "http://www.w3.org/2000/svg");
    PageSize page = page_size(svg);
    std::map<std::string, PlateOnPage> plates;
    expect_holes_in_place(d, &plates);
    // Both plates lie wholly on the page.
    for (auto& [name, p] : plates) {
      EXPECT_GE(p.cx - p.edge, 0) << name;
      EXPECT_LE(p.cx + p.edge, page.width) << name;
      EXPECT_GE(p.cy - p.edge, 0) << name;
      EXPECT_LE(p.cy + p.edge, page.height) << name;
    }
    // The title block gives N, A and B.
    std::vector<const XMLElement*> titles;
    collect(svg, "title", &titles);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(std::string(titles[0]->GetText()),
              "Two-plate vernier: N = " + std::to_string(d.table.divisions) +
                  ", A = " + std::to_string(d.table.letter_holes) +
                  ", B = " + std::to_string(d.table.number_holes));
  }
}

TEST(PlateDrawing, TextFromTheCommandLineIsEscaped) {
  const LoadedTable loaded = load_plates_table("n6.OUT");
  const TableAnalysis& analysis = loaded.analysis;
  DrillingSetup setup;
  setup = make_drilling_setup(40, std::nullopt, false).value();
  const std::string name = "tables/<A&B> \"6\".OUT";
  std::string svg = plate_drawing_svg(name, analysis.plates, setup);
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(svg.c_str(), svg.size()), tinyxml2::XML_SUCCESS) << doc.ErrorStr();
  EXPECT_NE(svg.find("From tables/&lt;A&amp;B&gt; &quot;6&quot;.OUT."), std::string::npos);
}

TEST(PlateDrawing, RendersTrueToSizeWithRsvgConvert) {
  if (std::system("command -v rsvg-convert > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  }
  Drawing d;
  draw("n360.OUT", 80, 3, &d);
  const PageSize page = page_size(d.doc.RootElement());
  std::map<std::string, PlateOnPage> plates;
  expect_holes_in_place(d, &plates);

  const fs::path dir = fs::temp_directory_path() / ("plates-render-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path svg = dir / "plates.svg", png = dir / "plates.png";
  std::ofstream(svg, std::ios::binary) << d.svg;
  // 254 dots to the inch: 10 pixels to the millimetre.
  const std::string command =
      "rsvg-convert --dpi-x 254 --dpi-y 254 -o '" + png.string() + "' '" + svg.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  Picture picture;
  ASSERT_TRUE(read_png(png.string(), &picture));
  fs::remove_all(dir);

  constexpr double kPixelsPerMm = 10;
  EXPECT_EQ(picture.width, static_cast<unsigned>(std::lround(page.width * kPixelsPerMm)));
  EXPECT_EQ(picture.height, static_cast<unsigned>(std::lround(page.height * kPixelsPerMm)));

  // Mostly white paper, with a fair amount of drawing on it.
  size_t inked = 0;
  for (unsigned y = 0; y < picture.height; ++y) {
    for (unsigned x = 0; x < picture.width; ++x) {
      const unsigned char* p = picture.at(x, y);
      if (p[0] < 200 || p[1] < 200 || p[2] < 200) ++inked;
    }
  }
  const double share = static_cast<double>(inked) / (picture.width * picture.height);
  EXPECT_GT(share, 0.005);
  EXPECT_LT(share, 0.2);

  // The lines are where the SVG says: each outline at the top and the
  // right, each hole's rim, and nothing in the empty lower left of the
  // letter plate, whose holes A to I all lie in the upper right.
  for (auto& [name, p] : plates) {
    EXPECT_TRUE(picture.dark_near(p.cx * kPixelsPerMm, (p.cy - p.edge) * kPixelsPerMm, 2)) << name;
    EXPECT_TRUE(picture.dark_near((p.cx + p.edge) * kPixelsPerMm, p.cy * kPixelsPerMm, 2)) << name;
    EXPECT_TRUE(picture.dark_near(p.cx * kPixelsPerMm, p.cy * kPixelsPerMm, 1)) << "centre cross";
  }
  const PlateOnPage& letter = plates["letter"];
  for (uint64_t h = 0; h < 9; ++h) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(h) / 36;
    const double hx = letter.cx + letter.pitch_r * std::sin(angle) + 1.5;  // the rim, right
    const double hy = letter.cy - letter.pitch_r * std::cos(angle);
    EXPECT_TRUE(picture.dark_near(hx * kPixelsPerMm, hy * kPixelsPerMm, 2)) << "hole " << h;
  }
  const double empty_x = letter.cx - letter.pitch_r * 0.6,
               empty_y = letter.cy + letter.pitch_r * 0.6;
  EXPECT_FALSE(picture.dark_near(empty_x * kPixelsPerMm, empty_y * kPixelsPerMm, 20));
  // The red ring round hole A.
  const unsigned char* ring =
      picture.at(std::lround(letter.cx * kPixelsPerMm),
                 std::lround((letter.cy - letter.pitch_r - 2.3) * kPixelsPerMm));
  EXPECT_GT(ring[0], 150);
  EXPECT_LT(ring[1], 100);
  EXPECT_LT(ring[2], 100);
}

}  // namespace
