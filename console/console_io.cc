// Console streams: see console_io.h.
#include "console/console_io.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>

namespace console {

namespace {

FILE* input_stream = nullptr;
FILE* output_stream = nullptr;
bool output_failed = false;
int output_errno = 0;  // the reason of the first failure

void note_output_failure() {
  if (!output_failed) output_errno = errno != 0 ? errno : EIO;
  output_failed = true;
}

// Erase from the cursor to the end of the line; after a carriage return,
// the whole line.
constexpr char ERASE_TO_END[] = "\x1b[K";
constexpr char ERASE_LINE[] = "\r\x1b[K";
// Read by the signal handler's erase, which may run at any moment: whether a
// status line shows, and on which descriptor.
volatile std::sig_atomic_t status_showing = 0;
volatile std::sig_atomic_t status_descriptor = -1;
// A terminal that refused a status line gets no more of them.
bool status_failed = false;
bool clear_at_exit_registered = false;

FILE* in() {
  return input_stream ? input_stream : stdin;
}
FILE* out() {
  return output_stream ? output_stream : stdout;
}

void flush_output() {
  if (fflush(out()) != 0 || ferror(out())) note_output_failure();
}

// A status line is no part of the dialogue: a write of it that fails stops
// the status lines but does not make the run a failure, so the stream's
// error flag, which the dialogue's writes test, is cleared again.
void write_status(const char* start, const char* text = "", const char* end = "") {
  FILE* stream = out();
  if (ferror(stream)) return;  // the dialogue's failure, which must stay seen
  const bool ok = fputs(start, stream) != EOF && fputs(text, stream) != EOF &&
                  fputs(end, stream) != EOF && fflush(stream) == 0 && !ferror(stream);
  if (!ok) {
    clearerr(stream);
    status_failed = true;
  }
}

}  // namespace

void con_set_streams(FILE* in_stream, FILE* out_stream) {
  input_stream = in_stream;
  output_stream = out_stream;
  status_showing = 0;  // a status line belongs to the stream it was shown on
}

bool con_output_is_terminal() {
  const int fd = fileno(out());
  return fd >= 0 && isatty(fd) == 1;
}

void con_show_status(const char* text) {
  if (status_failed) return;
  if (!clear_at_exit_registered) {
    // Every path to the end of the process leaves the screen clean, also
    // those that end without a further line.
    clear_at_exit_registered = std::atexit(con_clear_status) == 0;
  }
  status_descriptor = fileno(out());
  status_showing = 1;
  write_status("\r", text, ERASE_TO_END);
  if (status_failed) status_showing = 0;
}

void con_clear_status() {
  if (!status_showing) return;
  status_showing = 0;
  write_status(ERASE_LINE);
}

void con_clear_status_from_signal() {
  if (!status_showing) return;
  status_showing = 0;
  ssize_t written = write(status_descriptor, ERASE_LINE, sizeof ERASE_LINE - 1);
  (void)written;  // the process is ending; nothing more can be done
}

void con_write(const char* text) {
  con_clear_status();
  if (fputs(text, out()) == EOF) note_output_failure();
  flush_output();
}

void con_write_line(const char* text) {
  con_clear_status();
  if (fputs(text, out()) == EOF || fputc('\n', out()) == EOF) note_output_failure();
  flush_output();
}

void con_printf(const char* format, ...) {
  con_clear_status();
  va_list args;
  va_start(args, format);
  if (vfprintf(out(), format, args) < 0) note_output_failure();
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

int con_output_errno() {
  return output_errno;
}

}  // namespace console
