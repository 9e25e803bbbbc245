// The console as the program and the value library see it: one input stream
// read a whole line at a time, one output stream flushed after every print.
//
// Everything that talks to the user goes through these few functions, so a
// test can point them at in-memory streams and read back exactly what a user
// would have seen.
#ifndef CONSOLE_CONSOLE_IO_H_
#define CONSOLE_CONSOLE_IO_H_

#include <cstdio>
#include <functional>
#include <string_view>

// Redirects the console; nullptr restores stdin or stdout.
void con_set_streams(FILE* in, FILE* out);

// Writes text and flushes.
void con_write(const char* text);
// Writes text, then one newline, and flushes.
void con_write_line(const char* text);
// Formatted output, as printf does, then a flush.
void con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads one line, whole, without its terminator ("\n", or "\r\n" from a
// Windows-made file), and hands it to take() in pieces as it arrives, so a
// line of any length is read in the same small memory. NUL bytes stay in
// the line. Returns false only when end of input comes before any
// character.
bool con_read_line(const std::function<void(std::string_view)>& take);

// True once any write or flush to the console has failed (closed or full
// output); the program must not then end as if it had succeeded.
bool con_output_failed();

#endif  // CONSOLE_CONSOLE_IO_H_
