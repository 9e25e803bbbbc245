// Whole-program runs for tests: see program_runner.h.
#include "tests/program_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, the same as an empty file, so callers that
// care must check for existence first.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

ProgramRun::ProgramRun(ProgramRun&& other) noexcept
    : directory(std::move(other.directory)),
      output(std::move(other.output)),
      errors(std::move(other.errors)),
      status(other.status),
      signal(other.signal) {
  // A moved-from string need not be empty, so the path is cleared by hand; otherwise the
  // destructor of the old object could delete the directory the new one now owns.
  other.directory.clear();
}

ProgramRun::~ProgramRun() {
  if (directory.empty()) return;
  // The error_code overload keeps remove_all from throwing on a file system error, which inside a
  // destructor would end the test process.
  std::error_code ignored;
  fs::remove_all(directory, ignored);
}

std::optional<std::string> ProgramRun::table_file() const {
  fs::path path = fs::path(directory) / "VERNIER.OUT";
  // An empty table still gives a value, the empty string; nullopt means that no regular file has
  // that name.
  if (!fs::is_regular_file(path)) return std::nullopt;
  return read_file(path.string());
}

namespace {

// The test's own environment with the given variables added or replaced,
// built before the fork so that the child only has to exec.
std::vector<std::string> child_environment(
    const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    bool replaced = false;
    for (const auto& [name, value] : changes) {
      // The comparison takes in the equals sign, so changing LANG compares five characters and
      // drops "LANG=C" but keeps "LANGUAGE=en".
      replaced = replaced || text.compare(0, name.size() + 1, name + "=") == 0;
    }
    if (!replaced) entries.push_back(text);
  }
  for (const auto& [name, value] : changes) entries.push_back(name + "=" + value);
  return entries;
}

}  // namespace

ProgramRun run_vernier(const std::string& input,
                       const std::function<void(const std::string& dir)>& setup,
                       const std::vector<std::pair<std::string, std::string>>& environment,
                       StandardOutput standard_output) {
  return run_program(VERNIER_BINARY, input, setup, environment, standard_output);
}

ProgramRun run_program(const std::string& binary, const std::string& input,
                       const std::function<void(const std::string& dir)>& setup,
                       const std::vector<std::pair<std::string, std::string>>& environment,
                       StandardOutput standard_output) {
  ProgramRun run;
  std::string pattern = (fs::temp_directory_path() / "vernier-run-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so pattern then holds the real directory name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  // Recorded at once, so that a throw from setup or a failed fork still removes the directory
  // through run's destructor.
  run.directory = pattern;
  const fs::path dir(run.directory);
  { std::ofstream(dir / ".stdin", std::ios::binary) << input; }
  if (setup) setup(run.directory);
  std::vector<std::string> env_entries = child_environment(environment);
  std::vector<char*> envp;
  // These pointers lead into the strings of env_entries, which must stay alive and unchanged until
  // the exec.
  for (std::string& entry : env_entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // The child leaves through _exit, which skips the exit handlers and stream buffers copied from
    // the test process. A status of 126 means its preparation failed, 127 that the exec did.
    if (chdir(run.directory.c_str()) != 0) _exit(126);
    int in = open(".stdin", O_RDONLY);
    int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int out = -1;
    switch (standard_output) {
      case StandardOutput::CAPTURED:
        out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
      case StandardOutput::CLOSED:
        out = open("/dev/null", O_WRONLY);  // a placeholder, closed below
        break;
      case StandardOutput::FULL_DEVICE:
        out = open("/dev/full", O_WRONLY);
        break;
      case StandardOutput::BROKEN_PIPE:
      case StandardOutput::BROKEN_PIPE_SIGPIPE_IGNORED: {
        int ends[2];
        if (pipe(ends) != 0) _exit(126);
        // The pipe is made after the fork, so this closes its only read end.
        close(ends[0]);
        out = ends[1];
        break;
      }
    }
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The descriptors above 2 must not stay open across exec: the closed
    // standard output must be the lowest free descriptor.
    for (int fd : {in, out, err}) {
      if (fd > 2) close(fd);
    }
    if (standard_output == StandardOutput::CLOSED) close(1);
    // An ignored signal stays ignored across exec, so the default is set explicitly in case the
    // test process itself ignores SIGPIPE.
    signal(SIGPIPE,
           standard_output == StandardOutput::BROKEN_PIPE_SIGPIPE_IGNORED ? SIG_IGN : SIG_DFL);
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    // The child has already changed directory and execve does no PATH search, so a relative binary
    // path would be looked up in the run's directory.
    execve(binary.c_str(), argv, envp.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  // An exit with 3 gives status 3 and signal 0; death by SIGPIPE gives status -1 and signal
  // SIGPIPE.
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  if (standard_output == StandardOutput::CAPTURED)
    run.output = read_file((dir / ".stdout").string());
  run.errors = read_file((dir / ".stderr").string());
  fs::remove(dir / ".stdin");
  // Only a captured run creates this file; for the others remove just returns false.
  fs::remove(dir / ".stdout");
  fs::remove(dir / ".stderr");
  return run;
}
