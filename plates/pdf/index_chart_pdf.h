// The index chart printed, as the chart in a head's manual: the head and
// its plates at the top of every page, then the lines (index_chart_text.h)
// in as many columns as the page's width holds, each with its own heading,
// and a key to the cells at the foot. A PDF made with cairo's PDF surface,
// its text set with pango in a fixed-width font, one line of text a chart
// line, so that a program reading the PDF's text back gets each line whole.
#ifndef PLATES_PDF_INDEX_CHART_PDF_H_
#define PLATES_PDF_INDEX_CHART_PDF_H_

#include <string>
#include <vector>

#include "plates/fault/fault.h"
#include "plates/input/sheet_options.h"
#include "plates/render/piece_sink.h"
#include "workshop/dividing_head.h"
#include "workshop/index_chart.h"

namespace plates::pdf {

// Writes the chart's PDF on the paper to sink. Returns the fault when the
// PDF could not be made (cairo's own words); where the sink refused a piece
// it is done, as the sink knows why.
fault::Status write_index_chart_pdf(const std::vector<workshop::ChartEntry>& chart,
                                    const workshop::DividingHead& head,
                                    const std::string& head_name, input::Paper paper,
                                    const render::PieceSink& sink);

}  // namespace plates::pdf

#endif  // PLATES_PDF_INDEX_CHART_PDF_H_
