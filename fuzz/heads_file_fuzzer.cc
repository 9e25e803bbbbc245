// Fuzzes the heads file reader and what a head read from it is used for.
//
// Input: the bytes of a heads file. The reader either refuses it, with a
// line within the file and a message, and no heads; or it gives heads that
// keep every limit (ratio, plates, circles, gears, names, a dial), and then the
// first head plans a few N by differential and compound indexing, each plan
// proved by its own check, so that a head the file allows can never make
// the planner misbehave.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plates/input/head_text.h"
#include "plates/input/heads_file.h"
#include "workshop/compound_indexing.h"
#include "workshop/differential_indexing.h"

using plates::input::parse_heads_file;
using plates::input::valid_head_name;
using workshop::compound_indexing;
using workshop::DIAL_LINES_MAX;
using workshop::DIAL_MARKS_MAX;
using workshop::DividingHead;
using workshop::HEAD_CIRCLE_MAX;
using workshop::HEAD_CIRCLE_MIN;
using workshop::HEAD_GEARS_MAX;
using workshop::HEAD_PLATES_MAX;
using workshop::HEAD_RATIO_MAX;
using workshop::PLATE_CIRCLES_MAX;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto file = parse_heads_file(text, "f");
  if (!file) {
    // "f" for the whole file, else "f:LINE" of a line the text has.
    const std::string& field = file.fault().field;
    if (field != "f") {
      if (field.rfind("f:", 0) != 0) std::abort();
      size_t lines = 1;
      for (char c : text) lines += c == '\n';
      if (std::stoull(field.substr(2)) > lines) std::abort();
    }
    return 0;
  }
  for (const DividingHead& h : *file) {
    if (!valid_head_name(h.name) || h.ratio < 1 || h.ratio > HEAD_RATIO_MAX ||
        h.plates.size() > HEAD_PLATES_MAX || h.gears.size() > HEAD_GEARS_MAX) {
      std::abort();
    }
    // A dial's marks and its vernier's lines, the lines only with marks.
    if ((h.dial_marks && (*h.dial_marks < 1 || *h.dial_marks > DIAL_MARKS_MAX)) ||
        (h.dial_lines && (!h.dial_marks || *h.dial_lines < 1 || *h.dial_lines > DIAL_LINES_MAX))) {
      std::abort();
    }
    for (const auto& plate : h.plates) {
      if (plate.empty() || plate.size() > PLATE_CIRCLES_MAX) std::abort();
      for (uint64_t c : plate) {
        if (c < HEAD_CIRCLE_MIN || c > HEAD_CIRCLE_MAX) std::abort();
      }
    }
  }
  if (file->empty()) return 0;
  const DividingHead& h = file->front();
  for (uint64_t n : {7u, 97u, 127u}) {
    if (auto d = differential_indexing(n, 1, h); d && !differential_plan_holds(*d, n, 1, h)) {
      std::abort();
    }
    if (auto c = compound_indexing(n, h.ratio, h.plates, {10, 1});
        c && !compound_plan_holds(*c, n, h.ratio, h.plates, {10, 1})) {
      std::abort();
    }
  }
  return 0;
}
