// Placeholder until the value library lands: reads an unsigned long only.
#include "console/value_io.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "console/console_io.h"

FormatClass cf(const char*) {
  return FMT_ULONG;
}

void vpr(const char*, const void* value, const char*) {
  con_printf("%" PRIu32, *static_cast<const uint32_t*>(value));
}

void vin(const char* label, void* target, const char*, double default_value, const char*) {
  con_printf("%s [", label);
  uint32_t def = static_cast<uint32_t>(default_value);
  vpr("", &def, "lu");
  con_write("] ? ");
  std::string line;
  con_read_line(line);
  unsigned long v;
  if (sscanf(line.c_str(), "%lu", &v) == 1) {
    *static_cast<uint32_t*>(target) = static_cast<uint32_t>(v);
  } else {
    *static_cast<uint32_t*>(target) = def;
  }
}
