// What every PDF vernier-plates makes shares: the paper's size in points,
// and the stream cairo's PDF surface writes to, the caller's sink.
#ifndef PLATES_PDF_PDF_DOCUMENT_H_
#define PLATES_PDF_PDF_DOCUMENT_H_

#include <cairo.h>

#include <cstdint>

#include "plates/input/sheet_options.h"
#include "plates/render/piece_sink.h"

namespace plates::pdf {

constexpr double PT_PER_MM = 72.0 / 25.4;

struct PaperSize {
  double width;  // points
  double height;
};

PaperSize paper_size(input::Paper paper);

// Where cairo's PDF surface writes: the caller's sink, and a count of the
// bytes, for a progress line.
struct PdfStream {
  const render::PieceSink* sink;
  uint64_t bytes;
  bool refused;  // the sink refused a piece: its own failure, not cairo's
};

// cairo's write function for a PdfStream (its closure).
cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length);

}  // namespace plates::pdf

#endif  // PLATES_PDF_PDF_DOCUMENT_H_
