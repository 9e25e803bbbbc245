// Loads and stores of the caller's values: see value_bytes.h.
#include "console/value_bytes.h"

namespace console {

// Moves integers between untyped storage and 64-bit variables, the code alone choosing width and
// sign. The two switches must list the same codes with the same types, or a stored value would
// read back differently.
int64_t load_integer(const void* value, FormatClass code) {
  switch (code) {
    case FMT_CHAR:
      return load<int8_t>(value);
    case FMT_SHORT:
    case FMT_INT:
      return load<int16_t>(value);
    case FMT_USHORT:
    case FMT_UINT:
      return load<uint16_t>(value);
    case FMT_LONG:
      return load<int32_t>(value);
    default:
      return load<uint32_t>(value);
  }
}

void store_integer(void* target, FormatClass code, uint64_t v) {
  switch (code) {
    case FMT_CHAR:
      store(target, static_cast<int8_t>(v));
      break;
    case FMT_SHORT:
    case FMT_INT:
      // Only the low 16 bits are kept: 65535 stored here loads back as -1.
      store(target, static_cast<int16_t>(v));
      break;
    case FMT_USHORT:
    case FMT_UINT:
      store(target, static_cast<uint16_t>(v));
      break;
    case FMT_LONG:
      store(target, static_cast<int32_t>(v));
      break;
    default:
      store(target, static_cast<uint32_t>(v));
      break;
  }
}

}  // namespace console
