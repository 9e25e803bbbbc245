// In-memory console dialogue for tests: see console_capture.h.
#include "tests/support/console_capture.h"

#include <cstdlib>

#include "console/console_io.h"
#include "console/value_io.h"

namespace {

// Leaves the file position at the end of the file, so every caller has to set it again before the
// stream is used further.
std::string read_from(FILE* file, long position) {
  std::string text;
  std::fseek(file, position, SEEK_SET);
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  return text;
}

}  // namespace

ConsoleCapture::ConsoleCapture(const std::string& input)
    : in_(std::tmpfile()), out_(std::tmpfile()) {
  if (in_ == nullptr || out_ == nullptr) std::abort();
  std::fwrite(input.data(), 1, input.size(), in_);
  // The write left the position at the end; without this the console would find no input at all.
  std::rewind(in_);
  con_set_streams(in_, out_);
}

ConsoleCapture::~ConsoleCapture() {
  // Comes before the closes, so that the console is not left with streams that are already closed.
  con_set_streams(nullptr, nullptr);
  std::fclose(in_);
  std::fclose(out_);
}

std::string ConsoleCapture::output() {
  std::fflush(out_);
  std::string text = read_from(out_, 0);
  // Reads and writes share one position, so it goes back to where the console's next write
  // belongs.
  std::fseek(out_, 0, SEEK_END);
  return text;
}

std::string ConsoleCapture::new_output() {
  std::fflush(out_);
  std::string text = read_from(out_, taken_);
  std::fseek(out_, 0, SEEK_END);
  // With "abc" written, the first call returns it and sets this to 3; after "de" the next call
  // returns just "de". output() leaves it alone.
  taken_ = std::ftell(out_);
  return text;
}

std::string ConsoleCapture::remaining_input() {
  const long position = std::ftell(in_);
  std::string text = read_from(in_, position);
  // Undoes the read, so the program under test goes on from the same byte.
  std::fseek(in_, position, SEEK_SET);
  return text;
}

std::string vpr_output(const char* label, const void* value, const char* conversion) {
  ConsoleCapture console;
  vpr(label, value, conversion);
  return console.output();
}
