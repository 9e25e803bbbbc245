// The runner every whole-program test relies on, run on the shell: what it
// hands the child (only descriptors 0 to 2, the input from a string or a
// file, arguments, environment, directory, limits, a terminal) and what it
// reports back, above all a signal as a signal, never as an exit status.
#include "tests/support/process_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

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

TEST(ProcessRunner, ReadsStandardInputFromAFileOrDevice) {
  ProgramRun zeros = run_shell("head -c 4 | tr '\\0' z", {.input_path = "/dev/zero"});
  EXPECT_EQ(zeros.output, "zzzz");
  EXPECT_EQ(zeros.status, 0);

  ProgramRun file = run_shell("echo kept > ../runner-input");
  const std::string path = (fs::path(file.directory).parent_path() / "runner-input").string();
  ProgramRun read = run_shell("cat", {.input_path = path});
  fs::remove(path);
  EXPECT_EQ(read.output, "kept\n");

  EXPECT_THROW(run_shell("", {.input_path = "/nonexistent/input"}), std::runtime_error);
  // Two inputs at once is a mistake in the test, not a run.
  EXPECT_THROW(run_shell("", {.input = "typed", .input_path = "/dev/null"}), std::logic_error);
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
#ifdef TARGET_EMULATOR
  // qemu-user keeps an address-space limit to itself (it would bind the
  // emulator's own memory), so a program started from under it has none.
  GTEST_SKIP() << "an address-space limit set under qemu-user is not passed on";
#endif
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

// At a terminal: all three streams on one pseudo-terminal of the given
// size, which is the program's controlling terminal; what is typed is read
// and not echoed, and the program's own bytes come back, errors among them,
// newlines unchanged.
TEST(ProcessRunner, RunsAProgramAtATerminal) {
  const int stray = open("/dev/null", O_RDONLY);
  ASSERT_GE(stray, 3);
  ProgramRun run = run_shell(
      "test -t 0 && test -t 1 && test -t 2 && : </dev/tty && echo terminal; stty size; "
      "read line; printf '[%s]\\n' \"$line\"; echo oops >&2; ls -1 /proc/$$/fd",
      {.input = "typed words\n", .standard_output = StandardOutput::TERMINAL});
  close(stray);
  EXPECT_EQ(run.output, "terminal\n" + std::to_string(TERMINAL_ROWS) + " " +
                            std::to_string(TERMINAL_COLUMNS) + "\n[typed words]\noops\n0\n1\n2\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.status, 0);

  ProgramRun killed = run_shell("kill -TERM $$", {.standard_output = StandardOutput::TERMINAL});
  EXPECT_EQ(killed.signal, SIGTERM);
}

// The screen is read while the program runs, not only once the test waits:
// a program that writes far more than a terminal holds ends on its own, and
// not a byte of it is lost.
TEST(ProcessRunner, ReadsATerminalWhileTheProgramRuns) {
  RunningProgram program = start_command({.program = "/bin/sh",
                                          .args = {"-c", "head -c 1000000 /dev/zero | tr '\\0' x"},
                                          .standard_output = StandardOutput::TERMINAL});
  // A bound for a program that stalled, never a measure.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!program.ended() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(program.ended()) << "the program stalled on a full terminal";
  ProgramRun run = program.wait();
  EXPECT_EQ(run.output, std::string(1000000, 'x'));
  EXPECT_EQ(run.status, 0);

  // A program at a terminal that nobody waits for is ended with the test.
  pid_t left = -1;
  {
    RunningProgram sleeper = start_command(
        {.program = "/bin/sleep", .args = {"60"}, .standard_output = StandardOutput::TERMINAL});
    left = sleeper.pid();
  }
  EXPECT_NE(kill(left, 0), 0) << "the program outlived its RunningProgram";
}

}  // namespace
