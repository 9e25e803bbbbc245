// Whole-program runs on a pseudo-terminal: see pty_runner.h.
#include "tests/pty_runner.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Reads the named pipe until every writer has closed it.
TableDigest digest_pipe(int fd) {
  TableDigest digest;
  digest.fnv1a = 14695981039346656037ull;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    digest.bytes += static_cast<uint64_t>(n);
    for (ssize_t i = 0; i < n; ++i) {
      const auto byte = static_cast<unsigned char>(buffer[i]);
      digest.fnv1a = (digest.fnv1a ^ byte) * 1099511628211ull;
      digest.escape_bytes += byte == 0x1b;
      digest.carriage_returns += byte == '\r';
    }
  }
  return digest;
}

// The terminal as the test wants it: the program's bytes unchanged on the
// way out and no echo of the input, with a known size. Set before the
// input is typed, which the terminal would otherwise echo.
void set_up_terminal(int fd) {
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) fail("tcgetattr");
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (tcsetattr(fd, TCSANOW, &mode) != 0) fail("tcsetattr");
  winsize size{};
  size.ws_col = PTY_COLUMNS;
  size.ws_row = PTY_ROWS;
  if (ioctl(fd, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
}

}  // namespace

ConsoleRun run_on_console(const std::string& binary, const std::string& input, Console console) {
  std::string pattern = (fs::temp_directory_path() / "vernier-pty-XXXXXX").string();
  if (!mkdtemp(pattern.data())) fail("mkdtemp");
  const fs::path dir(pattern);
  { std::ofstream(dir / ".stdin", std::ios::binary) << input; }

  // The table's pipe: opened here for reading without waiting for a writer,
  // and held open for writing too, so that the reader sees the end only when
  // the test closes its end after the program has ended.
  const std::string table = (dir / "VERNIER.OUT").string();
  if (mkfifo(table.c_str(), 0600) != 0) fail("mkfifo");
  const int table_in = open(table.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (table_in < 0) fail("open table pipe");
  const int table_hold = open(table.c_str(), O_WRONLY | O_CLOEXEC);
  if (table_hold < 0) fail("open table pipe for writing");
  fcntl(table_in, F_SETFL, fcntl(table_in, F_GETFL) & ~O_NONBLOCK);
  ConsoleRun run;
  std::thread table_reader([&] { run.table = digest_pipe(table_in); });

  int master = -1;
  int slave = -1;
  if (console == Console::TERMINAL) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("posix_openpt");
    // Opened here and inherited, so that the terminal has its program's end
    // open from the fork on: with none open, reading the master fails.
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) fail("open pty");
    set_up_terminal(slave);
  }

  const pid_t child = fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    int in, out, err;
    if (console == Console::TERMINAL) {
      // A session of its own, whose controlling terminal the pty becomes.
      if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(126);
      in = out = err = slave;
    } else {
      in = open(".stdin", O_RDONLY);
      out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  if (console == Console::TERMINAL) {
    close(slave);
    // What the user types waits in the terminal's input queue. The screen is
    // read while the program runs, or the program would stall on a full pty.
    if (write(master, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
      fail("write to pty");
    }
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // EIO: the last holder of the terminal has gone
      run.output.append(buffer, static_cast<size_t>(n));
    }
    close(master);
  }
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0) {
    if (errno != EINTR) fail("waitpid");
  }
  close(table_hold);
  table_reader.join();
  close(table_in);

  if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) run.signal = WTERMSIG(wait_status);
  if (console == Console::REDIRECTED) {
    run.output = slurp(dir / ".stdout");
    run.errors = slurp(dir / ".stderr");
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return run;
}
