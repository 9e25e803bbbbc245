// A pair of holes: see hole_pair.h.
#include "vernier/hole_pair.h"

#include <ostream>

#include "vernier/table_format.h"

std::ostream& operator<<(std::ostream& out, const HolePair& pair) {
  return out << pair_label(pair) << " (letter " << pair.letter << ", number " << pair.number << ")";
}
