// What vernier-plates chart is asked, read and checked from its options as
// named texts (option_texts.h): the head as plan reads it (--head, --heads,
// --ratio, --have, --gears, --method; head_options.h), the divisions and
// angles of the chart's lines (division_list.h), the pitch circle only
// where the drilled plates are wanted (--diameter, --drill, --web), and the
// files to write. The page hands its fields to the same reader.
#ifndef PLATES_INPUT_CHART_INPUT_H_
#define PLATES_INPUT_CHART_INPUT_H_

#include <string>
#include <vector>

#include "plates/fault/fault.h"
#include "plates/input/drilling_setup.h"
#include "plates/input/head_options.h"
#include "plates/input/option_texts.h"
#include "plates/input/sheet_options.h"
#include "workshop/index_chart.h"

namespace plates::input {

// The divisions when neither --divisions nor --angles is given.
constexpr const char* CHART_DEFAULT_DIVISIONS = "2-100";

struct ChartInput {
  HeadChoice choice;
  workshop::ChartRequest request;
  DrillingSetup setup{};  // the pitch circle given, else the default the lengths are read against
  bool json = false;
  std::string csv_path, pdf_path;  // "" for those not asked for
  Paper paper = Paper::A4;
};

// Reads and checks the options given; returns every fault found, in the
// order the command checks them (it prints the first). Without faults the
// request is whole in *input.
fault::Status read_chart_input(const OptionTexts& texts, ChartInput* input);

}  // namespace plates::input

#endif  // PLATES_INPUT_CHART_INPUT_H_
