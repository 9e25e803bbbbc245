// Fuzzes cf, vpr and vin over random conversion strings, values, labels and
// units. The caller's conversion string becomes a printf format, so this is
// where a stray "%n", "%s" or second conversion would read or write memory it
// was never given; the value sits in a heap block of exactly its type's size.
// Where vpr hands an integer or a string to the formatter, its text must be
// what snprintf makes of the same format, with the digits grouped by the
// library's rule.
//
// Input: eight bytes of value, a label choice, then three NUL-ended texts
// (the conversion, a string value, the units) and the answer line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/printf_conversion.h"
#include "console/value_io.h"
#include "fuzz/fuzz_support.h"

using console::ArgumentKind;
using console::cf;
using console::FMT_DOUBLE;
using console::FMT_FLOAT;
using console::FMT_INT;
using console::FMT_STRING;
using console::FMT_ULONG;
using console::FormatClass;
using console::LengthModifier;
using console::PrintfConversion;
using console::STRING_TARGET_SIZE;
using console::vin;
using console::vpr;

namespace {

const char* const LABELS[] = {"", "Value", "Number of angular subdivisions required"};

// A width or precision of a million characters only asks the formatter for a
// text that long; such inputs teach the fuzzer nothing and cost memory.
constexpr size_t MAX_DIGIT_RUN = 5;

bool has_long_digit_run(const std::string& text) {
  size_t run = 0;
  for (char c : text) {
    run = c >= '0' && c <= '9' ? run + 1 : 0;
    if (run > MAX_DIGIT_RUN) return true;
  }
  return false;
}

#pragma GCC diagnostic push
// The oracle formats with the fuzzer's conversion, as vpr does; the argument
// has the type that the parsed conversion asks for.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
std::string snprintf_text(const std::string& format, const PrintfConversion& parsed, int64_t v,
                          const char* string_value) {
  char buffer[1 << 18];
  const char* f = format.c_str();
  int length;
  if (parsed.kind == ArgumentKind::STRING) {
    length = std::snprintf(buffer, sizeof buffer, f, string_value);
  } else if (parsed.kind == ArgumentKind::CHARACTER) {
    length = std::snprintf(buffer, sizeof buffer, f, static_cast<int>(v));
  } else {
    const bool is_signed = parsed.kind == ArgumentKind::SIGNED;
    switch (parsed.length) {
      case LengthModifier::L:
        length = is_signed ? std::snprintf(buffer, sizeof buffer, f, static_cast<long>(v))
                           : std::snprintf(buffer, sizeof buffer, f, static_cast<unsigned long>(v));
        break;
      case LengthModifier::LL:
        length = is_signed
                     ? std::snprintf(buffer, sizeof buffer, f, static_cast<long long>(v))
                     : std::snprintf(buffer, sizeof buffer, f, static_cast<unsigned long long>(v));
        break;
      default:
        length = is_signed ? std::snprintf(buffer, sizeof buffer, f, static_cast<int>(v))
                           : std::snprintf(buffer, sizeof buffer, f, static_cast<unsigned>(v));
        break;
    }
  }
  FUZZ_CHECK(length >= 0 && static_cast<size_t>(length) < sizeof buffer);
  // vpr's text ends at a NUL, as a C string does.
  return std::string(buffer, std::strlen(buffer));
}
#pragma GCC diagnostic pop

// Digit grouping as the library defines it, applied to the formatter's text:
// the integer part ends at the last '.', else just past the last digit; from
// there leftwards in steps of three, a comma goes before each position past
// the first character that has a digit on its left.
std::string grouped(std::string text) {
  auto end = static_cast<std::ptrdiff_t>(text.rfind('.'));
  if (text.rfind('.') == std::string::npos) {
    const size_t last_digit = text.find_last_of("0123456789");
    if (last_digit == std::string::npos) return text;
    end = static_cast<std::ptrdiff_t>(last_digit) + 1;
  }
  for (std::ptrdiff_t at = end - 3; at >= 1; at -= 3) {
    const char left = text[static_cast<size_t>(at - 1)];
    if (left >= '0' && left <= '9') text.insert(static_cast<size_t>(at), 1, ',');
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  uint8_t value_bytes[8];
  for (uint8_t& b : value_bytes) b = take_byte(in);
  const char* label = LABELS[take_byte(in) % (sizeof LABELS / sizeof LABELS[0])];
  const std::string conversion = take_text(in);
  const std::string string_value = take_text(in);
  const std::string units = take_text(in);
  const std::string line = take_rest(in);
  if (has_long_digit_run(conversion)) return 0;

  FormatClass code;
  {
    MemoryConsole console("");
    code = cf(conversion.c_str());
    const std::string output = console.output();
    FUZZ_CHECK(code >= -3 && code <= FMT_DOUBLE);
    FUZZ_CHECK(output == (code < 0 ? "cf ERROR\n" : ""));
  }

  // vpr, with the value in a block of exactly its size.
  {
    const size_t n = code == FMT_STRING ? string_value.size() + 1 : value_size(code);
    auto* value = new uint8_t[n];
    if (code == FMT_STRING) {
      std::memcpy(value, string_value.c_str(), n);
    } else {
      std::memcpy(value, value_bytes, n);
    }
    std::string output;
    {
      MemoryConsole console("");
      vpr(label, value, conversion.c_str());
      output = console.output();
    }
    const std::string error = code < 0 ? "cf ERROR\nvpr ERROR\n" : "vpr ERROR\n";
    if (code < 0) FUZZ_CHECK(output == error);
    if (code >= 0 && code <= FMT_ULONG && output != error) {
      const std::string format =
          conversion.find('%') != std::string::npos ? conversion : "%" + conversion;
      PrintfConversion parsed;
      FUZZ_CHECK(parse_conversion(format, &parsed));
      const int64_t v = code == FMT_STRING ? 0 : stored_integer(value, code);
      std::string text = snprintf_text(format, parsed, v, reinterpret_cast<const char*>(value));
      const bool newline_after =
          conversion.find('\n') != std::string::npos && text.find('\n') == std::string::npos;
      // Only the codes from FMT_INT on are grouped.
      if (code >= FMT_INT) text = grouped(text);
      std::string expected = *label ? std::string(label) + " = " + text : text;
      if (newline_after) expected += "\n";
      FUZZ_CHECK(output == expected);
    }
    if (code >= FMT_FLOAT && output != error) FUZZ_CHECK(!output.empty());
    delete[] value;
  }

  // vin, with the value's bits as the default and the rest as the answer.
  {
    double default_value;
    std::memcpy(&default_value, value_bytes, sizeof default_value);
    const size_t n = value_size(code);
    auto* target = new uint8_t[n];
    std::memset(target, 0, n);
    if (code == FMT_STRING) {
      std::strncpy(reinterpret_cast<char*>(target), string_value.c_str(), STRING_TARGET_SIZE - 1);
    }
    std::string output;
    long taken;
    {
      MemoryConsole console(line);
      vin(label, target, conversion.c_str(), default_value, units.c_str());
      output = console.output();
      taken = console.input_taken();
    }
    const std::string start = std::string(label) + " [";
    FUZZ_CHECK(output.rfind(start, 0) == 0);
    if (code < 0) {
      FUZZ_CHECK(output == start + "cf ERROR\nVIN ERROR\n");
      FUZZ_CHECK(taken == 0);
    }
    delete[] target;
  }
  return 0;
}
