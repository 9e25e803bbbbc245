// The names of the kinds of plan: see method_kind.h.
#include "plates/render/method_kind.h"

using workshop::Method;
using workshop::PlanKind;

namespace plates::render {

const char* plan_kind_name(PlanKind kind) {
  switch (kind) {
    case PlanKind::STANDARD_CIRCLE:
      return "standard-circle";
    case PlanKind::SINGLE_PLATE:
      return "single-plate";
    case PlanKind::TWO_PLATE:
      return "two-plate";
    case PlanKind::NONE:
      break;
  }
  return "none";
}

const char* method_kind_name(Method method) {
  switch (method) {
    case Method::SIMPLE:
      return plan_kind_name(PlanKind::STANDARD_CIRCLE);
    case Method::PLATE:
      return plan_kind_name(PlanKind::SINGLE_PLATE);
    case Method::VERNIER:
      return plan_kind_name(PlanKind::TWO_PLATE);
    case Method::DIFFERENTIAL:
    case Method::COMPOUND:
    case Method::DIAL:
      break;
  }
  // The methods that are none of the plates' plans are named as --method
  // names them.
  return workshop::method_name(method);
}

}  // namespace plates::render
