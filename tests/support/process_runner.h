// Runs a real program of this project the way a user would, for tests: in a
// directory of its own, with a given standard input, arguments and
// environment, and hands back what a user would see: standard output,
// standard error, the exit status or the signal that ended it, and the files
// it left. The child gets descriptors 0 to 2 and nothing else, so that the
// test process's own files and pipes can neither leak into the program nor
// change what it does.
//
// Standard input is a string, or a file or device the test names (a line of
// many megabytes, /dev/zero). Standard output is captured, closed, a device
// that fails, a broken pipe, or a terminal: a pseudo-terminal that holds all
// three standard streams, as a user at a terminal has them.
//
// run_command() runs a program to its end. start_command() starts one and
// hands it back running, so that the test can act on it (send it a signal,
// watch the files it makes or the bytes it reads, start a second run beside
// it, stop it) and then wait().
#ifndef TESTS_PROCESS_RUNNER_H_
#define TESTS_PROCESS_RUNNER_H_

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where the program's standard output goes.
enum class StandardOutput {
  CAPTURED,     // read back into ProgramRun::output
  CLOSED,       // descriptor 1 is not open at all
  FULL_DEVICE,  // /dev/full: every write fails for want of space
  // A pipe whose reader has gone: a write raises SIGPIPE, which ends the
  // program, or, where the program inherits SIGPIPE ignored, fails with EPIPE.
  BROKEN_PIPE,
  BROKEN_PIPE_SIGPIPE_IGNORED,
  // Standard input, output and error on a pseudo-terminal of its own, which
  // is also the program's controlling terminal, of TERMINAL_COLUMNS by
  // TERMINAL_ROWS. Command::input is what the user types at it; everything
  // the program writes to it, errors too, is read back into ProgramRun::output
  // while it runs. The terminal neither echoes the input nor turns newlines
  // into CR LF, so the output is the program's own bytes.
  TERMINAL,
};

constexpr unsigned short TERMINAL_COLUMNS = 80;
constexpr unsigned short TERMINAL_ROWS = 24;

// A limit set in the child before exec, as `ulimit` would: resource is
// RLIMIT_AS, RLIMIT_FSIZE, ...; value is both the soft and the hard limit.
struct ResourceLimit {
  int resource;
  rlim_t value;
};

// What to run. Only program is required; the rest default to an empty
// standard input, no arguments, the test's own environment and a fresh
// directory.
struct Command {
  std::string program = {};            // path of the binary, e.g. VERNIER_BINARY
  std::vector<std::string> args = {};  // the arguments after the program's name
  std::string input = {};              // standard input, whole (a regular file)
  // Or standard input from this file or device, opened by the test before
  // the program starts; not with input, nor with a terminal.
  std::string input_path = {};
  // Variables added to or replaced in the test's own environment.
  std::vector<std::pair<std::string, std::string>> environment = {};
  // The working directory: empty for a fresh one, removed with the
  // ProgramRun; otherwise an existing directory, left as the run leaves it.
  std::string directory = {};
  // Runs in the working directory's path before the program starts.
  std::function<void(const std::string& dir)> setup = {};
  StandardOutput standard_output = StandardOutput::CAPTURED;
  std::vector<ResourceLimit> limits = {};
  // For run_command: runs in the test while the program runs, given its
  // process id (to send it a signal, say); the run then waits for the
  // program to end.
  std::function<void(pid_t pid)> while_running = {};
};

class RunningProgram;

// What came out.
struct ProgramRun {
  std::string directory;  // the working directory
  std::string output;     // standard output, byte for byte, when captured
  std::string errors;     // standard error, byte for byte (on a terminal it is in output)
  int status = -1;        // exit status, or -1 when ended by a signal
  int signal = 0;         // the signal that ended it, or 0
  ProgramRun() = default;
  ProgramRun(ProgramRun&& other) noexcept;
  ProgramRun& operator=(ProgramRun&&) = delete;
  ~ProgramRun();  // removes the directory if the run made it
  // The division table the run left in its directory, if any.
  std::optional<std::string> table_file() const;

 private:
  friend class RunningProgram;
  friend RunningProgram start_command(const Command& command);
  bool owns_directory_ = false;
};

// A program that start_command() started and nobody has waited for yet.
class RunningProgram {
 public:
  RunningProgram(RunningProgram&& other) noexcept;
  RunningProgram& operator=(RunningProgram&&) = delete;
  RunningProgram(const RunningProgram&) = delete;
  // A program never waited for is killed, so that no test leaves one behind.
  ~RunningProgram();

  pid_t pid() const { return pid_; }
  // Whether the program has ended, without waiting for it.
  bool ended();
  // Waits for the program to end and hands back what came out; once only.
  ProgramRun wait();

 private:
  friend RunningProgram start_command(const Command& command);
  RunningProgram();
  struct Terminal;  // types the input and reads the screen, on a thread

  ProgramRun run_;
  StandardOutput standard_output_ = StandardOutput::CAPTURED;
  pid_t pid_ = -1;
  int output_ = -1;  // the descriptors the program's output and errors go to
  int errors_ = -1;
  bool reaped_ = false;
  int wait_status_ = 0;
  std::unique_ptr<Terminal> terminal_;
  // The arguments of a run of vernier-plates with --json, whose output is
  // kept for the check against its schema (json_outputs.h).
  std::vector<std::string> json_args_;
};

// Starts the program (while_running is not used) and returns at once.
RunningProgram start_command(const Command& command);

// Runs the program to its end: start_command(), while_running, wait().
ProgramRun run_command(const Command& command);

// Shorthands for the two programs' usual runs.
ProgramRun run_vernier(const std::string& input);
ProgramRun run_plates(const std::vector<std::string>& args,
                      const std::function<void(const std::string& dir)>& setup = nullptr);

#endif  // TESTS_PROCESS_RUNNER_H_
