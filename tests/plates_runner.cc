// Whole-program runs of vernier-plates: see plates_runner.h.
#include "tests/plates_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// run_plates makes a fresh directory, lets setup fill it and forks; the child points descriptors 0
// to 2 at /dev/null and two capture files before execv, while the parent waits, reads the captures
// into the ProgramRun and deletes them. files_in lists what a run left, and the two table helpers
// supply stored tables as text or parsed.
constexpr const char* kCapturedOut = ".plates-stdout";
constexpr const char* kCapturedErr = ".plates-stderr";

}  // namespace

std::string plates_data(const std::string& name) {
  return read_file((fs::path(PLATES_DATA_DIR) / name).string());
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order; sorting lets a test compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

ProgramRun run_plates(const std::vector<std::string>& args,
                      const std::function<void(const std::string& dir)>& setup) {
  ProgramRun run;
  // mkdtemp replaces the six X's in place, so the string must be writable and end in them.
  std::string pattern = (fs::temp_directory_path() / "plates-run-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  run.directory = pattern;
  if (setup) setup(run.directory);
  // The captures live beside the run's directory, so that the directory
  // holds only what the program wrote.
  const fs::path out_path = run.directory + kCapturedOut;
  const fs::path err_path = run.directory + kCapturedErr;

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(PLATES_BINARY));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // _exit skips the exit handlers and stdio buffers copied from the test process. Status 126
    // means the preparation failed, 127 that execv did.
    if (chdir(run.directory.c_str()) != 0) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(PLATES_BINARY, argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  // -1 marks a child ended by a signal; it cannot clash with an exit status, which is 0 to 255.
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.output = read_file(out_path.string());
  run.errors = read_file(err_path.string());
  fs::remove(out_path);
  fs::remove(err_path);
  return run;
}

DivisionTable load_plates_table(const std::string& name) {
  std::FILE* in = std::tmpfile();
  const std::string text = plates_data(name);
  std::fwrite(text.data(), 1, text.size(), in);
  std::rewind(in);
  DivisionTable table;
  const std::optional<TableError> error = parse_division_table(in, name, &table);
  EXPECT_FALSE(error) << describe_table_error(*error);
  std::fclose(in);
  return table;
}
