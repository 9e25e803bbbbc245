// Runs the real vernier binary the way a user would: in a fresh directory,
// with a given standard input, capturing standard output and the exit status.
#ifndef TESTS_PROGRAM_RUNNER_H_
#define TESTS_PROGRAM_RUNNER_H_

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where the program's standard output goes.
enum class StandardOutput {
  CAPTURED,     // a file, read back into ProgramRun::output
  CLOSED,       // descriptor 1 is not open at all
  FULL_DEVICE,  // /dev/full: every write fails for want of space
  // A pipe whose reader has gone: a write raises SIGPIPE, which ends the
  // program, or, where the program inherits SIGPIPE ignored, fails with EPIPE.
  BROKEN_PIPE,
  BROKEN_PIPE_SIGPIPE_IGNORED,
};

struct ProgramRun {
  std::string directory;  // the run's working directory, removed by the destructor
  std::string output;     // standard output, byte for byte, when captured
  std::string errors;     // standard error, which the program never writes
  int status = -1;        // exit status, or -1 when killed by a signal
  int signal = 0;         // the signal that killed it, or 0
  ProgramRun() = default;
  ProgramRun(ProgramRun&& other) noexcept;
  ProgramRun& operator=(ProgramRun&&) = delete;
  ~ProgramRun();
  // The table file the run left, if any.
  std::optional<std::string> table_file() const;
};

// setup, when given, runs in the fresh directory before the program starts.
// environment adds or replaces variables of the program's environment (the
// program reads none; the dynamic loader and the sanitizers do).
ProgramRun run_vernier(const std::string& input,
                       const std::function<void(const std::string& dir)>& setup = nullptr,
                       const std::vector<std::pair<std::string, std::string>>& environment = {},
                       StandardOutput standard_output = StandardOutput::CAPTURED);

// The same for another build of the program, such as the reference one.
ProgramRun run_program(const std::string& binary, const std::string& input,
                       const std::function<void(const std::string& dir)>& setup = nullptr,
                       const std::vector<std::pair<std::string, std::string>>& environment = {},
                       StandardOutput standard_output = StandardOutput::CAPTURED);

std::string read_file(const std::string& path);

#endif  // TESTS_PROGRAM_RUNNER_H_
