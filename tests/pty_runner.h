// Runs the real vernier with its console on a pseudo-terminal, as a user at
// a terminal has it, or redirected to a file, and keeps everything it wrote.
//
// The table of a long run is gigabytes, so VERNIER.OUT is a named pipe whose
// reader keeps only a digest of it: enough to tell that two runs wrote the
// same table and that no terminal control byte went into it.
#ifndef TESTS_PTY_RUNNER_H_
#define TESTS_PTY_RUNNER_H_

#include <cstdint>
#include <string>

enum class Console {
  TERMINAL,    // standard input, output and error on a pseudo-terminal
  REDIRECTED,  // input from a file, output to a file, error to another
};

struct TableDigest {
  uint64_t bytes = 0;
  uint64_t fnv1a = 0;         // 64-bit FNV-1a of the whole file
  uint64_t escape_bytes = 0;  // ESC (0x1b) bytes, which a status line holds
  uint64_t carriage_returns = 0;
};

struct ConsoleRun {
  // Everything the program wrote to its console, byte for byte. The
  // terminal neither echoes the input nor turns newlines into CR LF, so
  // these are the program's own bytes.
  std::string output;
  std::string errors;  // standard error when redirected (on the terminal it is in output)
  int status = -1;     // exit status, or -1 when killed by a signal
  int signal = 0;
  TableDigest table;
};

// Terminal width and height of the pseudo-terminal.
constexpr unsigned short PTY_COLUMNS = 80;
constexpr unsigned short PTY_ROWS = 24;

// Runs binary in a fresh directory with input as what the user types.
ConsoleRun run_on_console(const std::string& binary, const std::string& input, Console console);

#endif  // TESTS_PTY_RUNNER_H_
