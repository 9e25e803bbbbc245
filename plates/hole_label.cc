// Hole names by plate: see hole_label.h.
#include "plates/hole_label.h"

std::string hole_label(Plate plate, uint64_t hole) {
  return plate == Plate::LETTER ? letter_label(hole) : number_label(hole);
}
