// Reading and writing the caller's values at untyped addresses.
//
// vpr and vin take a value as a bare address whose type only the conversion
// string names, so the library copies bytes in and out (memcpy, never a
// cast pointer: the caller's variable need not be aligned for the type) and,
// for the integer codes, widens or narrows them as the code's type says.
#ifndef CONSOLE_VALUE_BYTES_H_
#define CONSOLE_VALUE_BYTES_H_

#include <cstdint>
#include <cstring>

#include "console/format_class.h"

namespace console {

template <typename T>
T load(const void* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

template <typename T>
void store(void* address, T value) {
  std::memcpy(address, &value, sizeof value);
}

// The integer value of one of the codes 0 and 2 to 7, widened as its type's
// sign says.
int64_t load_integer(const void* value, FormatClass code);

// Stores the low-order bits of v that fit the code's width (one of the codes
// 0 and 2 to 7), in two's complement.
void store_integer(void* target, FormatClass code, uint64_t v);

}  // namespace console

#endif  // CONSOLE_VALUE_BYTES_H_
