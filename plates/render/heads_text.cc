// The text of `vernier-plates heads`: see heads_text.h.
#include "plates/render/heads_text.h"

#include "plates/input/head_text.h"
#include "plates/render/count_text.h"
#include "workshop/dial_indexing.h"

using plates::input::gears_text;
using plates::input::plates_text;
using workshop::dial_lines_of;
using workshop::dial_marks_of;
using workshop::DividingHead;

namespace plates::render {

// Builds the listing head by head, in the order given: name and ratio, then indented entries for
// plates, gear train and dial. Where plates, gears or a dial are lacking, the entry stays and
// names the option that gives them. No heads give an empty string.
std::string heads_list_text(const std::vector<DividingHead>& heads) {
  std::string text;
  for (const DividingHead& h : heads) {
    text += h.name + ": " + std::to_string(h.ratio) + ":1\n";
    text +=
        "  plates " +
        (h.plates.empty() ? std::string("none (give them with --have)") : plates_text(h.plates)) +
        "\n";
    // This flag is tested before the gears, so a head without it shows none even if h.gears is
    // filled.
    if (h.takes_train) {
      text +=
          "  change gears " +
          (h.gears.empty() ? std::string("none (give them with --gears)") : gears_text(h.gears)) +
          "; a simple train with " + plural(h.simple_with_idlers, "idler", "idlers") +
          " turns the plate with the crank\n";
    } else {
      text += "  no gear train to the plate\n";
    }
    const uint64_t marks = dial_marks_of(h), lines = dial_lines_of(h);
    if (marks > 0) {
      // A vernier of 1 line is not mentioned, though dial_text still receives both numbers.
      text += "  a dial of " + plural(marks, "mark", "marks") + " a turn" +
              (lines > 1 ? ", a vernier of " + plural(lines, "line", "lines") : "") + " (--dial " +
              input::dial_text(marks, lines) + ")\n";
    } else {
      text += "  no dial (give one with --dial)\n";
    }
  }
  return text;
}

}  // namespace plates::render
