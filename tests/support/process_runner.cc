// Whole-program runs for tests: see process_runner.h.
#include "tests/support/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/support/file_contents.h"
#include "tests/support/json_outputs.h"

namespace fs = std::filesystem;

ProgramRun::ProgramRun(ProgramRun&& other) noexcept
    : directory(std::move(other.directory)),
      output(std::move(other.output)),
      errors(std::move(other.errors)),
      status(other.status),
      signal(other.signal),
      owns_directory_(other.owns_directory_) {
  other.owns_directory_ = false;
}

ProgramRun::~ProgramRun() {
  if (!owns_directory_) return;
  std::error_code ignored;
  fs::remove_all(directory, ignored);
}

std::optional<std::string> ProgramRun::table_file() const {
  fs::path path = fs::path(directory) / "VERNIER.OUT";
  if (!fs::is_regular_file(path)) return std::nullopt;
  return read_file(path.string());
}

// The test's side of a program's terminal: what the user types goes in, and
// the screen is read while the program runs, or the program would stall on
// a full terminal. Both on a thread of its own, so that a started program
// runs on however long the test takes to wait for it.
struct RunningProgram::Terminal {
  int master = -1;  // non-blocking
  std::string input;
  std::string screen;
  std::thread thread;

  ~Terminal() {
    if (thread.joinable()) thread.join();
    if (master >= 0) close(master);
  }

  void run() {
    size_t typed = 0;
    char buffer[4096];
    for (;;) {
      const short typing = typed < input.size() ? POLLOUT : 0;
      pollfd watch = {master, static_cast<short>(POLLIN | typing), 0};
      if (poll(&watch, 1, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (watch.revents & POLLOUT) {
        const ssize_t n = write(master, input.data() + typed, input.size() - typed);
        if (n > 0) {
          typed += static_cast<size_t>(n);
        } else if (errno != EAGAIN && errno != EINTR) {
          typed = input.size();  // nobody left to type to
        }
      }
      if (watch.revents & ~POLLOUT) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) {
          screen.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          return;  // EIO: the last holder of the terminal has gone
        }
      }
    }
  }
};

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A new pseudo-terminal: the master for the test, and the program's end,
// set up as the test wants it: the program's bytes unchanged on the way out,
// no echo of the input, and a known size. Set before anything is typed,
// which the terminal would otherwise echo. Both ends close on exec.
std::pair<int, int> open_terminal() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("posix_openpt");
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) fail("cannot open the terminal");
  termios mode{};
  if (tcgetattr(slave, &mode) != 0) fail("tcgetattr");
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (tcsetattr(slave, TCSANOW, &mode) != 0) fail("tcsetattr");
  winsize size{};
  size.ws_col = TERMINAL_COLUMNS;
  size.ws_row = TERMINAL_ROWS;
  if (ioctl(slave, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
  if (fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) != 0) fail("fcntl");
  return {master, slave};
}

// A file of the test's own, already unlinked and closed on exec, for one of
// the child's standard streams: the run's directory holds only what the
// program wrote, and nothing is left behind however the test ends.
int unlinked_file(const std::string& contents) {
  std::string pattern = (fs::temp_directory_path() / "vernier-stream-XXXXXX").string();
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("mkostemp failed");
  unlink(pattern.c_str());
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write a standard stream file");
    done += static_cast<size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string read_descriptor(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return text;
}

// The test's own environment with the given variables added or replaced,
// built before the fork so that the child only has to exec.
std::vector<std::string> child_environment(
    const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    bool replaced = false;
    for (const auto& [name, value] : changes) {
      replaced = replaced || text.compare(0, name.size() + 1, name + "=") == 0;
    }
    if (!replaced) entries.push_back(text);
  }
  for (const auto& [name, value] : changes) entries.push_back(name + "=" + value);
  return entries;
}

// The descriptor the program gets as its standard output, opened in the
// test with O_CLOEXEC; -1 for none.
int standard_output_descriptor(StandardOutput where) {
  switch (where) {
    case StandardOutput::CAPTURED:
      return unlinked_file("");
    case StandardOutput::CLOSED:
    case StandardOutput::TERMINAL:  // set up apart: see open_terminal()
      return -1;
    case StandardOutput::FULL_DEVICE:
      return open("/dev/full", O_WRONLY | O_CLOEXEC);
    case StandardOutput::BROKEN_PIPE:
    case StandardOutput::BROKEN_PIPE_SIGPIPE_IGNORED: {
      int ends[2];
      if (pipe2(ends, O_CLOEXEC) != 0) return -1;
      close(ends[0]);
      return ends[1];
    }
  }
  return -1;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_child(const Command& command, const std::string& directory, int in, int out,
                             int err, char* const argv[], char* const envp[]) {
  if (chdir(directory.c_str()) != 0) _exit(126);
  const bool terminal = command.standard_output == StandardOutput::TERMINAL;
  // A session of its own, whose controlling terminal the terminal becomes.
  if (terminal && setsid() < 0) _exit(126);
  // dup2 leaves the copies open across exec; the originals close on exec.
  if (dup2(in, 0) < 0 || dup2(err, 2) < 0) _exit(126);
  if (out >= 0) {
    if (dup2(out, 1) < 0) _exit(126);
  } else {
    close(1);
  }
  if (terminal && ioctl(0, TIOCSCTTY, 0) != 0) _exit(126);
  // Whatever else the test process holds open, with or without O_CLOEXEC.
  close_range(3, ~0U, 0);
  for (const ResourceLimit& limit : command.limits) {
    const rlimit value = {limit.value, limit.value};
    if (setrlimit(limit.resource, &value) != 0) _exit(126);
  }
  // Signals as a shell would leave them, whatever the test runner set.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) signal(signo, SIG_DFL);
  signal(SIGPIPE, command.standard_output == StandardOutput::BROKEN_PIPE_SIGPIPE_IGNORED ? SIG_IGN
                                                                                         : SIG_DFL);
  execve(command.program.c_str(), argv, envp);
  _exit(127);
}

}  // namespace

RunningProgram::RunningProgram() = default;

RunningProgram::RunningProgram(RunningProgram&& other) noexcept
    : run_(std::move(other.run_)),
      standard_output_(other.standard_output_),
      pid_(other.pid_),
      output_(other.output_),
      errors_(other.errors_),
      reaped_(other.reaped_),
      wait_status_(other.wait_status_),
      terminal_(std::move(other.terminal_)),
      json_args_(std::move(other.json_args_)) {
  other.pid_ = -1;
  other.output_ = -1;
  other.errors_ = -1;
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (output_ >= 0) close(output_);
  if (errors_ >= 0) close(errors_);
  // terminal_ ends with the program: its thread sees the terminal hang up.
}

bool RunningProgram::ended() {
  if (reaped_) return true;
  const pid_t done = waitpid(pid_, &wait_status_, WNOHANG);
  if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
  reaped_ = done == pid_;
  return reaped_;
}

ProgramRun RunningProgram::wait() {
  if (pid_ < 0) throw std::logic_error("the program was waited for already");
  while (!reaped_) {
    if (waitpid(pid_, &wait_status_, 0) == pid_) {
      reaped_ = true;
    } else if (errno != EINTR) {
      throw std::runtime_error("waitpid failed");
    }
  }
  pid_ = -1;
  run_.status = WIFEXITED(wait_status_) ? WEXITSTATUS(wait_status_) : -1;
  run_.signal = WIFSIGNALED(wait_status_) ? WTERMSIG(wait_status_) : 0;
  if (standard_output_ == StandardOutput::CAPTURED) {
    run_.output = read_descriptor(output_);
  } else if (output_ >= 0) {
    close(output_);
  }
  output_ = -1;
  if (errors_ >= 0) run_.errors = read_descriptor(errors_);
  errors_ = -1;
  if (terminal_) {
    terminal_->thread.join();
    run_.output = std::move(terminal_->screen);
    terminal_.reset();
  }
  if (!json_args_.empty()) record_json_output(json_args_, run_);
  return std::move(run_);
}

RunningProgram start_command(const Command& command) {
  const bool terminal = command.standard_output == StandardOutput::TERMINAL;
  if (!command.input_path.empty() && (!command.input.empty() || terminal)) {
    throw std::logic_error("input_path goes with neither input nor a terminal");
  }
  RunningProgram program;
  ProgramRun& run = program.run_;
  program.standard_output_ = command.standard_output;
  if (command.directory.empty()) {
    std::string pattern = (fs::temp_directory_path() / "vernier-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    run.directory = pattern;
    run.owns_directory_ = true;
  } else {
    run.directory = command.directory;
  }
  if (command.setup) command.setup(run.directory);

  std::vector<std::string> arguments = {command.program};
  arguments.insert(arguments.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_entries = child_environment(command.environment);
  std::vector<char*> envp;
  for (std::string& entry : env_entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // The descriptors the child gets as 0, 1 and 2; the test closes in (and a
  // terminal's end) once the child has its copies.
  int in = -1;
  int out = -1;
  int err = -1;
  if (terminal) {
    // The program's end is held open from before the fork, so that the
    // terminal never hangs up before the program holds it.
    auto [master, slave] = open_terminal();
    program.terminal_ = std::make_unique<RunningProgram::Terminal>();
    program.terminal_->master = master;
    program.terminal_->input = command.input;
    in = out = err = slave;
  } else {
    in = command.input_path.empty() ? unlinked_file(command.input)
                                    : open(command.input_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) fail("cannot open " + command.input_path);
    program.errors_ = err = unlinked_file("");
    program.output_ = out = standard_output_descriptor(command.standard_output);
    if (out < 0 && command.standard_output != StandardOutput::CLOSED) {
      close(in);
      throw std::runtime_error("cannot open the standard output");
    }
  }

  const pid_t child = fork();
  if (child < 0) {
    close(in);
    fail("fork");
  }
  if (child == 0) exec_child(command, run.directory, in, out, err, argv.data(), envp.data());
  close(in);
  program.pid_ = child;
  if (command.program == PLATES_BINARY && command.standard_output == StandardOutput::CAPTURED &&
      asks_json(command.args)) {
    program.json_args_ = command.args;
  }
  if (program.terminal_) {
    RunningProgram::Terminal* screen = program.terminal_.get();
    screen->thread = std::thread([screen] { screen->run(); });
  }
  return program;
}

ProgramRun run_command(const Command& command) {
  RunningProgram program = start_command(command);
  if (command.while_running) command.while_running(program.pid());
  return program.wait();
}

ProgramRun run_vernier(const std::string& input) {
  return run_command({.program = VERNIER_BINARY, .input = input});
}

ProgramRun run_plates(const std::vector<std::string>& args,
                      const std::function<void(const std::string& dir)>& setup) {
  return run_command({.program = PLATES_BINARY, .args = args, .setup = setup});
}
