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

bool con_read_line(const std::function<void(std::string_view)>& take) {
  FILE* stream = in();
  char piece[4096];
  size_t size = 0;
  auto put = [&](char c) {
    if (size == sizeof piece) {
      take(std::string_view(piece, size));
      size = 0;
    }
    piece[size++] = c;
  };
  // A '\r' is held back until the next character shows whether it ends the
  // line as part of "\r\n".
  bool held_return = false;
  bool any = false;
  int c;
  while ((c = getc(stream)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (held_return) put('\r');
    held_return = c == '\r';
    if (!held_return) put(static_cast<char>(c));
  }
  if (held_return && c != '\n') put('\r');
  if (size > 0) take(std::string_view(piece, size));
  return any;
}

bool con_output_failed() {
  return output_failed;
}
