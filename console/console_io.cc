// Console streams: see console_io.h.
#include "console/console_io.h"

#include <cstdarg>

namespace {

FILE* input_stream = nullptr;
FILE* output_stream = nullptr;
bool output_failed = false;

FILE* in() {
  return input_stream ? input_stream : stdin;
}
FILE* out() {
  return output_stream ? output_stream : stdout;
}

void flush_output() {
  if (fflush(out()) != 0 || ferror(out())) output_failed = true;
}

}  // namespace

void con_set_streams(FILE* in_stream, FILE* out_stream) {
  input_stream = in_stream;
  output_stream = out_stream;
}

void con_write(const char* text) {
  if (fputs(text, out()) == EOF) output_failed = true;
  flush_output();
}

void con_write_line(const char* text) {
  if (fputs(text, out()) == EOF || fputc('\n', out()) == EOF) output_failed = true;
  flush_output();
}

void con_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (vfprintf(out(), format, args) < 0) output_failed = true;
  va_end(args);
  flush_output();
}

bool con_read_line(std::string& line) {
  line.clear();
  FILE* stream = in();
  int c;
  bool any = false;
  while ((c = getc(stream)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r' && c == '\n') line.pop_back();
  return any;
}

bool con_output_failed() {
  return output_failed;
}
