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
#ifndef PLATES_STEP_SHEET_PDF_H_
#define PLATES_STEP_SHEET_PDF_H_

#include <optional>
#include <string>

#include "plates/step_sheet.h"

// The PDF of the sheet on the paper, in *pdf. Returns why it could not be
// made (cairo's own words), or nothing.
std::optional<std::string> step_sheet_pdf(const StepSheet& sheet, Paper paper, std::string* pdf);

#endif  // PLATES_STEP_SHEET_PDF_H_
