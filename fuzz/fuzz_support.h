// What the fuzz targets share: reading the fuzzer's bytes as a short list of
// choices, and a console dialogue in memory.
//
// Past the end of the input every read gives zeros or an empty text, so any
// input, however short, is a complete case and no byte of it is wasted.
#ifndef FUZZ_FUZZ_SUPPORT_H_
#define FUZZ_FUZZ_SUPPORT_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/console_io.h"
#include "console/value_io.h"

struct FuzzInput {
  const uint8_t* data;
  size_t size;
};

// The bytes a value of the code takes: what vpr reads and vin writes. A
// negative code names no value; one byte stands in for it.
inline size_t value_size(console::FormatClass code) {
  switch (code) {
    case console::FMT_CHAR:
      return 1;
    case console::FMT_STRING:
      return static_cast<size_t>(console::STRING_TARGET_SIZE);
    case console::FMT_SHORT:
    case console::FMT_USHORT:
    case console::FMT_INT:
    case console::FMT_UINT:
      return 2;
    case console::FMT_LONG:
    case console::FMT_ULONG:
    case console::FMT_FLOAT:
      return 4;
    case console::FMT_DOUBLE:
      return 8;
    default:
      return 1;
  }
}

// The value an integer of the code holds at bytes, widened as its type's
// sign says.
inline int64_t stored_integer(const uint8_t* bytes, console::FormatClass code) {
  switch (code) {
    case console::FMT_CHAR:
      return static_cast<int8_t>(bytes[0]);
    case console::FMT_SHORT:
    case console::FMT_INT: {
      int16_t v;
      std::memcpy(&v, bytes, sizeof v);
      return v;
    }
    case console::FMT_USHORT:
    case console::FMT_UINT: {
      uint16_t v;
      std::memcpy(&v, bytes, sizeof v);
      return v;
    }
    case console::FMT_LONG: {
      int32_t v;
      std::memcpy(&v, bytes, sizeof v);
      return v;
    }
    default: {
      uint32_t v;
      std::memcpy(&v, bytes, sizeof v);
      return v;
    }
  }
}

inline uint8_t take_byte(FuzzInput& in) {
  if (in.size == 0) return 0;
  --in.size;
  return *in.data++;
}

// An unsigned number of the given count of bytes, least significant first.
inline uint64_t take_number(FuzzInput& in, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t{take_byte(in)} << (8 * i);
  return value;
}

inline double take_double(FuzzInput& in) {
  const uint64_t bits = take_number(in, 8);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The bytes up to the next NUL (which is consumed) or the end.
inline std::string take_text(FuzzInput& in) {
  std::string text;
  while (in.size > 0) {
    const uint8_t c = take_byte(in);
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

inline std::string take_rest(FuzzInput& in) {
  std::string rest(reinterpret_cast<const char*>(in.data), in.size);
  in.data += in.size;
  in.size = 0;
  return rest;
}

// Points the console at the given standard input and at output kept in
// memory, for the life of the object.
class MemoryConsole {
 public:
  explicit MemoryConsole(const std::string& input) : input_(input) {
    // fmemopen refuses an empty buffer; an empty file stands in for it.
    in_ =
        input_.empty() ? std::fopen("/dev/null", "r") : fmemopen(input_.data(), input_.size(), "r");
    out_ = open_memstream(&text_, &text_size_);
    if (in_ == nullptr || out_ == nullptr) std::abort();
    console::con_set_streams(in_, out_);
  }
  ~MemoryConsole() {
    console::con_set_streams(nullptr, nullptr);
    std::fclose(in_);
    std::fclose(out_);
    std::free(text_);
  }
  MemoryConsole(const MemoryConsole&) = delete;
  MemoryConsole& operator=(const MemoryConsole&) = delete;

  // Everything written to the console so far.
  std::string output() {
    std::fflush(out_);
    return std::string(text_, text_size_);
  }
  // How many bytes of the input have been read.
  long input_taken() { return std::ftell(in_); }

 private:
  std::string input_;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  char* text_ = nullptr;
  size_t text_size_ = 0;
};

// A failed check: the fuzzer records the input that led here.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

// What a run of a command's main (as vernier-plates plan's) printed: its
// status, its console output and what it wrote to standard error. glibc's
// stderr is a variable: pointed at memory for the run, so that the message
// can be checked; sanitizer reports write to the descriptor and are not
// caught.
struct CapturedRun {
  int status;
  std::string output, error;
};

inline CapturedRun run_captured(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  char* message = nullptr;
  size_t message_size = 0;
  FILE* memory = open_memstream(&message, &message_size);
  FUZZ_CHECK(memory != nullptr);
  FILE* const saved = stderr;
  stderr = memory;
  CapturedRun run;
  {
    MemoryConsole console("");
    run.status = command(static_cast<int>(args.size()), argv.data());
    run.output = console.output();
  }
  stderr = saved;
  std::fclose(memory);
  run.error.assign(message, message_size);
  std::free(message);
  return run;
}

#endif  // FUZZ_FUZZ_SUPPORT_H_
