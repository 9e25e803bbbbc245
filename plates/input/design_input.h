// What vernier-plates design is asked about the plate, read and checked
// from its options as named texts: --diameter (the plate's outside, in mm,
// required), --bore, --drill, --web, --sides, --methods (simple, compound,
// differential, comma-separated; simple always), and the files to
// write (--svg, --csv, --gcode, and --pdf the plate's chart). The head and the lines are read as
// the chart reads them (chart_input.h).
#ifndef PLATES_INPUT_DESIGN_INPUT_H_
#define PLATES_INPUT_DESIGN_INPUT_H_

#include <string>
#include <vector>

#include "plates/fault/fault.h"
#include "plates/input/option_texts.h"
#include "workshop/dividing_head.h"

namespace plates::input {

constexpr double DESIGN_DEFAULT_BORE_MM = 10.0;

struct DesignPlate {
  double outside_mm = 0, bore_mm = DESIGN_DEFAULT_BORE_MM, drill_mm = 3, web_mm = 1;
  unsigned sides = 1;
  bool compound = false, differential = false;           // --methods: simple and these
  std::string svg_path, csv_path, gcode_path, pdf_path;  // "" for those not asked for
};

// Every fault found, in the order the command checks them (it prints the
// first), each field the name of its option ("diameter").
fault::Status read_design_plate(const OptionTexts& texts, DesignPlate* plate);

// Whether the head the chart read can take the methods asked for: the
// differential needs a gear train to the plate and two gears at least.
fault::Status check_design_methods(const DesignPlate& plate, const workshop::DividingHead& head);

}  // namespace plates::input

#endif  // PLATES_INPUT_DESIGN_INPUT_H_
