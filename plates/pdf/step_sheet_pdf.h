// The step sheet printed: a PDF made with cairo's PDF surface, its text set
// with pango.
//
// Page one has the plan in words and the drawing of the plates, at 1:1 where
// they fit on the page and otherwise at the largest of 1:2, 1:5, 1:10, ...
// that does, which the page says. The steps follow, as many to a page as fit
// in columns, each with a box to tick. Every page is headed with the plan and
// numbered "page k of n". The steps are set in a fixed-width font, one line
// of text each, so that a program reading the PDF's text back gets them
// whole: division, angle, turns where shown, holes.
//
// The PDF goes to its sink page by page as it is made, the steps taken from
// the sheet's source as the pages need them, so that a sheet of any length
// is made in the same few megabytes.
#ifndef PLATES_PDF_STEP_SHEET_PDF_H_
#define PLATES_PDF_STEP_SHEET_PDF_H_

#include "plates/fault/fault.h"
#include "plates/render/piece_sink.h"
#include "plates/render/step_sheet.h"

namespace plates::pdf {

// Writes the PDF of the sheet, its steps measured (measure_steps), on the
// paper to sink. On a terminal the progress line shows action ("Writing
// sheet.pdf") with the pages made and the time left. Returns the fault when
// the PDF could not be made (cairo's own words, or why the steps could not
// be had); where the sink refused a piece it is done, as the sink knows why.
fault::Status write_step_sheet_pdf(const render::StepSheet& sheet, input::Paper paper,
                                   const render::PieceSink& sink, const char* action);

}  // namespace plates::pdf

#endif  // PLATES_PDF_STEP_SHEET_PDF_H_
