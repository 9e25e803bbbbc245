// Programs started for a test to act on: see child_process.h.
#include "tests/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/file_contents.h"
#include "tests/process_runner.h"

namespace fs = std::filesystem;

namespace {

// mkstemp fills in the X's within pattern and creates the file, so the returned path names an
// empty file that the child can open without O_CREAT.
std::string temporary_file() {
  std::string pattern = (fs::temp_directory_path() / "vernier-child-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  close(fd);
  return pattern;
}

// Decodes the wait status: exit code 3 gives status 3 and signal 0, while SIGKILL gives -1 and 9.
// The captured files are read before they are removed, so a child can be collected only once.
ChildResult collect(Child& child, int wstatus) {
  ChildResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  result.output = read_file(child.output_path);
  result.errors = read_file(child.errors_path);
  for (const std::string& path : {child.input_path, child.output_path, child.errors_path}) {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
  child.pid = -1;
  return result;
}

}  // namespace

Child start_child(const std::string& binary, const std::vector<std::string>& args,
                  const std::string& dir, const std::string& input,
                  const std::function<void()>& before_exec) {
  Child child;
  child.input_path = temporary_file();
  child.output_path = temporary_file();
  child.errors_path = temporary_file();
  { std::ofstream(child.input_path, std::ios::binary) << input; }
  // These pointers borrow from binary and args, which must stay unchanged until execv.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  child.pid = fork();
  if (child.pid < 0) throw std::runtime_error("fork failed");
  if (child.pid == 0) {
    // A relative binary path is resolved from dir, because the folder changes before execv. Status
    // 126 marks a failed setup and 127 a failed execv.
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int in = open(child.input_path.c_str(), O_RDONLY);
    const int out = open(child.output_path.c_str(), O_WRONLY | O_TRUNC);
    const int err = open(child.errors_path.c_str(), O_WRONLY | O_TRUNC);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd : {in, out, err}) close(fd);
    // An ignored signal stays ignored across execv, so the defaults are restored for the program.
    for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) signal(signo, SIG_DFL);
    if (before_exec) before_exec();
    execv(binary.c_str(), argv.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process, which exit
    // would run and flush a second time.
    _exit(127);
  }
  return child;
}

ChildResult wait_child(Child& child) {
  int wstatus = 0;
  waitpid(child.pid, &wstatus, 0);
  return collect(child, wstatus);
}

bool child_ended(Child& child, ChildResult* result) {
  int wstatus = 0;
  // With WNOHANG, waitpid gives 0 while the child runs; *result and the files are then left alone
  // for a later call.
  if (waitpid(child.pid, &wstatus, WNOHANG) != child.pid) return false;
  *result = collect(child, wstatus);
  return true;
}
