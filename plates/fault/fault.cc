// How a fault is said on one line.
#include "plates/fault/fault.h"

namespace plates::fault {

std::string describe(const Fault& fault) {
  if (fault.field.empty()) return fault.message;
  return fault.field + ": " + fault.message;
}

}  // namespace plates::fault
