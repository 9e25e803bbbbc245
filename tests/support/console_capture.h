// Points the console at an in-memory dialogue for the life of one object:
// the given text is what the user types, and output() is everything the
// program showed, byte for byte.
#ifndef TESTS_CONSOLE_CAPTURE_H_
#define TESTS_CONSOLE_CAPTURE_H_

#include <cstdio>
#include <string>

class ConsoleCapture {
 public:
  explicit ConsoleCapture(const std::string& input = "");
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // Everything written to the console so far.
  std::string output();
  // What was written since the last call (or since the start).
  std::string new_output();
  // The input not yet read.
  std::string remaining_input();

 private:
  FILE* in_;
  FILE* out_;
  long taken_ = 0;
};

// What vpr shows for the value at `value`.
std::string vpr_output(const char* label, const void* value, const char* conversion);

#endif  // TESTS_CONSOLE_CAPTURE_H_
