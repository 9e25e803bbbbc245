// The paper and the stream of a PDF: see pdf_document.h.
#include "plates/pdf/pdf_document.h"

#include <new>
#include <string_view>

namespace plates::pdf {

// Gives a paper's size in points and hands each piece of a PDF from cairo to the caller's sink,
// noting a refusal in the stream.
PaperSize paper_size(input::Paper paper) {
  return paper == input::Paper::A4 ? PaperSize{210 * PT_PER_MM, 297 * PT_PER_MM}
                                   : PaperSize{612, 792};
}

cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
  auto* stream = static_cast<PdfStream*>(closure);
  try {
    if (!(*stream->sink)(std::string_view(reinterpret_cast<const char*>(data), length))) {
      stream->refused = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
  } catch (const std::bad_alloc&) {
    // A status instead of the exception, which must not unwind through cairo's C code.
    return CAIRO_STATUS_NO_MEMORY;
  }
  stream->bytes += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace plates::pdf
