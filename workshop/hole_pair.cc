// A pair of holes: see hole_pair.h.
#include "workshop/hole_pair.h"

#include <ostream>

namespace workshop {

std::ostream& operator<<(std::ostream& out, const HolePair& pair) {
  // The label a table would show is table_format.h's, a layer this one
  // does not see; the 0-based holes say the same without it.
  return out << "(letter " << pair.letter << ", number " << pair.number << ")";
}

}  // namespace workshop
