// The console as the program and the value library see it: one input stream
// read a whole line at a time, one output stream flushed after every print.
//
// Everything that talks to the user goes through these few functions, so a
// test can point them at in-memory streams and read back exactly what a user
// would have seen.
//
// On a terminal a long run may also show a status line (its progress). The
// console knows whether one is showing and erases it before anything else is
// written, so the screen ends as if it had never been there.
#ifndef CONSOLE_CONSOLE_IO_H_
#define CONSOLE_CONSOLE_IO_H_

#include <cstdio>
#include <functional>
#include <string_view>

namespace console {

// Redirects the console; nullptr restores stdin or stdout.
void con_set_streams(FILE* in, FILE* out);

// Writes text and flushes.
void con_write(const char* text);
// Writes text, then one newline, and flushes.
void con_write_line(const char* text);
// Formatted output, as printf does, then a flush.
void con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether the console's output is a terminal, where a status line may show.
bool con_output_is_terminal();

// Shows text as the status line: back to the start of the line, the text,
// then the rest of the line erased. The text must not hold a newline. Failed
// writes are not the dialogue's failure: the status line merely stops.
void con_show_status(const char* text);
// Erases the status line if one is showing. Every other write calls this
// first, and so does the end of the process.
void con_clear_status();
// The same from a signal handler: only a write(2), and only when a status
// line is showing.
void con_clear_status_from_signal();

// Reads one line, whole, without its terminator ("\n", or "\r\n" from a
// Windows-made file), and hands it to take() in pieces as it arrives, so a
// line of any length is read in the same small memory. NUL bytes stay in
// the line. Returns false only when end of input comes before any
// character.
bool con_read_line(const std::function<void(std::string_view)>& take);

// True once any write or flush to the console has failed (closed or full
// output); the program must not then end as if it had succeeded.
bool con_output_failed();
// The errno of that first failure (EIO where the system gave none), or 0.
int con_output_errno();

}  // namespace console

#endif  // CONSOLE_CONSOLE_IO_H_
