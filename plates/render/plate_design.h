// The plate you lack, designed: the lines asked for planned on what is
// owned (the head's plates and gears, its dial left out: the dial drills the
// plate), the fewest new circles for those left (workshop/circle_cover.h,
// simple indexing) laid out on rings of the plate (plate_rings.h), and
// every line planned again on the owned plates and the new ones, the proof.
// Where the design allows them, the new circles serve by compound indexing
// too (two circles of one face of the plate) and by differential indexing
// with the head's gears (a new circle the crank indexes the approximate
// count on): the cover counts those, and the rings keep each pair of a
// compound move on one face.
#ifndef PLATES_RENDER_PLATE_DESIGN_H_
#define PLATES_RENDER_PLATE_DESIGN_H_

#include <string>
#include <vector>

#include "plates/render/plate_rings.h"
#include "workshop/circle_cover.h"
#include "workshop/index_chart.h"

namespace plates::render {

// The methods the new circles may serve by; simple indexing always.
struct DesignMethods {
  bool compound = false;
  bool differential = false;
};

struct PlateDesign {
  PlateBlank blank;
  DesignMethods methods;
  workshop::CoverResult cover;
  std::vector<Ring> rings;
  size_t owned_served = 0;               // of the lines, served by what is owned
  std::vector<workshop::ChartEntry> on;  // every line planned again on the plate
  workshop::DividingHead head;           // owned, with the new plates; its dial left out
  workshop::DividingHead drilled_on;     // the head as owned, its dial with it
  std::string head_name;
};

// The design for the lines of owned (the head as owned, its circles, the
// divisions and angles) on the blank.
PlateDesign design_plate(const workshop::ChartRequest& owned, const std::string& head_name,
                         const PlateBlank& blank, const DesignMethods& methods = {});

}  // namespace plates::render

#endif  // PLATES_RENDER_PLATE_DESIGN_H_
