// Hole names by plate: see hole_label.h.
#include "plates/render/hole_label.h"

// Passes holes and pairs on to the table format's own naming and parsing functions; a plate other
// than LETTER is named by number_label().
std::string hole_label(Plate plate, uint64_t hole) {
  return plate == Plate::LETTER ? letter_label(hole) : number_label(hole);
}

std::string pair_label(HolePair pair) {
  return pair_label(pair.letter, pair.number);
}

std::optional<HolePair> parse_pair_label(std::string_view text) {
  HolePair pair{};
  if (!parse_pair_label(text, pair.letter, pair.number)) return std::nullopt;
  return pair;
}
