// The runner every whole-program test relies on, run on the shell: what it
// hands the child (only descriptors 0 to 2, the input, arguments,
// environment, directory and limits) and what it reports back, above all a
// signal as a signal, never as an exit status.
#include "tests/process_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

ProgramRun run_shell(const std::string& script, Command command = {}) {
  command.program = "/bin/sh";
  command.args.insert(command.args.begin(), {"-c", script});
  return run_command(command);
}

TEST(ProcessRunner, TheChildHoldsOnlyTheStandardDescriptors) {
  // A descriptor of the test's own without O_CLOEXEC, as a library might
  // leave one.
  const int stray = open("/dev/null", O_RDONLY);
  ASSERT_GE(stray, 3);
  ProgramRun run = run_shell("ls /proc/$$/fd");
  close(stray);
  EXPECT_EQ(run.output, "0\n1\n2\n");
  EXPECT_EQ(run.status, 0);
}

TEST(ProcessRunner, PassesInputArgumentsEnvironmentAndDirectory) {
  ProgramRun run =
      run_shell("cat; printf '[%s]' \"$@\" \"$RUNNER_VALUE\" \"$(cat given)\"; echo oops >&2",
                {.args = {"sh", "one", "two words"},
                 .input = std::string("in\0put\n", 7),
                 .environment = {{"RUNNER_VALUE", "set"}},
                 .setup = [](const std::string& dir) {
                   ASSERT_TRUE(fs::is_directory(dir));
                   std::FILE* f = std::fopen((fs::path(dir) / "given").c_str(), "w");
                   std::fputs("here", f);
                   std::fclose(f);
                 }});
  EXPECT_EQ(run.output, std::string("in\0put\n", 7) + "[one][two words][set][here]");
  EXPECT_EQ(run.errors, "oops\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(fs::path(run.directory).filename().string().rfind("vernier-run-", 0), 0u);
}

TEST(ProcessRunner, ReportsTheExitStatus) {
  ProgramRun run = run_shell("exit 3");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.signal, 0);
}

TEST(ProcessRunner, ReportsASignalAsASignal) {
  ProgramRun run = run_shell("kill -TERM $$");
  EXPECT_EQ(run.status, -1);
  EXPECT_EQ(run.signal, SIGTERM);

  ProgramRun interrupted =
      run_command({.program = "/bin/sleep", .args = {"60"}, .while_running = [](pid_t pid) {
                     kill(pid, SIGINT);
                   }});
  EXPECT_EQ(interrupted.status, -1);
  EXPECT_EQ(interrupted.signal, SIGINT);
}

TEST(ProcessRunner, SetsResourceLimits) {
  ProgramRun run =
      run_shell("ulimit -v; ulimit -f", {.limits = {{RLIMIT_AS, 64 << 20}, {RLIMIT_FSIZE, 4096}}});
  EXPECT_EQ(run.output, "65536\n8\n");
}

TEST(ProcessRunner, RunsInAGivenDirectoryAndLeavesIt) {
  const fs::path dir =
      fs::temp_directory_path() / ("vernier-runner-test-" + std::to_string(getpid()));
  fs::create_directory(dir);
  { ProgramRun run = run_shell("echo made > left", {.directory = dir.string()}); }
  std::FILE* f = std::fopen((dir / "left").c_str(), "r");
  ASSERT_NE(f, nullptr) << "the run removed a directory it did not make";
  std::fclose(f);
  fs::remove_all(dir);
}

TEST(ProcessRunner, RemovesTheDirectoryItMade) {
  std::string dir;
  {
    ProgramRun run = run_shell("echo made > left");
    dir = run.directory;
    EXPECT_TRUE(fs::exists(fs::path(dir) / "left"));
  }
  EXPECT_FALSE(fs::exists(dir));
}

// Two programs at once: the second runs to its end while the first waits
// on a file that only the second makes, so neither could finish alone.
TEST(ProcessRunner, StartsAProgramAndWaitsForItLater) {
  ProgramRun folder = run_shell("");
  RunningProgram first =
      start_command({.program = "/bin/sh",
                     .args = {"-c", "while [ ! -e go ]; do sleep 0.01; done; echo first"},
                     .directory = folder.directory});
  EXPECT_FALSE(first.ended());
  ProgramRun second = run_shell("echo second; touch go", {.directory = folder.directory});
  EXPECT_EQ(second.output, "second\n");
  ProgramRun result = first.wait();
  EXPECT_EQ(result.output, "first\n");
  EXPECT_EQ(result.status, 0);

  // A program nobody waits for is ended with the test.
  pid_t left = -1;
  {
    RunningProgram sleeper = start_command({.program = "/bin/sleep", .args = {"60"}});
    left = sleeper.pid();
  }
  EXPECT_NE(kill(left, 0), 0) << "the program outlived its RunningProgram";
}

}  // namespace
