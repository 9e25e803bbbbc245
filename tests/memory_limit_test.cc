// The real program under a limit on its address space, as `ulimit -v` sets
// one: an answer line of many megabytes, or one that never ends, is read in
// the same few megabytes as a short one. A run that needed memory in
// proportion to the line would die of the limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/file_contents.h"

namespace fs = std::filesystem;

namespace {

// About twice what a whole run of the program takes; far less than the
// answer lines below.
constexpr rlim_t ADDRESS_SPACE_LIMIT = 8 << 20;
constexpr size_t LINE_BYTES = 24 << 20;

struct LimitedRun {
  std::string output;
  std::string errors;
  int status = -1;  // exit status, or -1 when ended by a signal
  int signal = 0;
  bool still_reading = false;  // alive once the input below was read
};

// Runs the program in dir with standard input from input_path under the
// limit. With stop_after_reading, the program (whose input never ends) is
// stopped once it has read that many bytes, if it is still running.
LimitedRun run_limited(const fs::path& dir, const std::string& input_path,
                       uint64_t stop_after_reading = 0) {
  LimitedRun run;
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    const rlimit limit{ADDRESS_SPACE_LIMIT, ADDRESS_SPACE_LIMIT};
    if (chdir(dir.c_str()) != 0 || !std::freopen(input_path.c_str(), "r", stdin) ||
        !std::freopen(".stdout", "w", stdout) || !std::freopen(".stderr", "w", stderr) ||
        setrlimit(RLIMIT_AS, &limit) != 0) {
      _exit(126);
    }
    execl(VERNIER_BINARY, VERNIER_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  int wstatus = 0;
  if (stop_after_reading > 0) {
    // Polls the count of bytes the program has read; a minute is only a
    // bound for a program that stopped reading, never a measure.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const std::string io = "/proc/" + std::to_string(child) + "/io";
    while (std::chrono::steady_clock::now() < give_up) {
      if (waitpid(child, &wstatus, WNOHANG) == child) break;
      std::ifstream in(io);
      std::string key;
      uint64_t value = 0;
      while (in >> key >> value && key != "rchar:") {
      }
      if (key == "rchar:" && value >= stop_after_reading) {
        run.still_reading = true;
        kill(child, SIGKILL);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!run.still_reading && waitpid(child, &wstatus, WNOHANG) == 0) kill(child, SIGKILL);
  }
  waitpid(child, &wstatus, 0);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  run.output = read_file((dir / ".stdout").string());
  run.errors = read_file((dir / ".stderr").string());
  return run;
}

class MemoryLimit : public testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers reserve far more address space than the limit";
#endif
    std::string pattern = (fs::temp_directory_path() / "vernier-limit-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

TEST_F(MemoryLimit, AnAnswerLineOfManyMegabytesGivesTheRunOfItsNumber) {
  struct Case {
    const char* what;
    std::string head;  // before LINE_BYTES of the filler
    char filler;
    std::string tail;  // after it
    const char* golden;
  };
  const Case cases[] = {
      {"blanks, then 12", "", ' ', "12\n", "n0012"},
      {"12, then letters", "12", 'x', "\n", "n0012"},
      {"zeros, then 12, no newline", "", '0', "12", "n0012"},
      {"digits beyond any 32-bit number", "", '9', "\n", "n0360"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path input = dir_ / "input";
    {
      std::ofstream out(input, std::ios::binary);
      out << c.head;
      const std::string block(1 << 20, c.filler);
      for (size_t written = 0; written < LINE_BYTES; written += block.size()) out << block;
      out << c.tail;
    }
    const LimitedRun run = run_limited(dir_, input.string());
    const fs::path golden = fs::path(GOLDEN_DIR) / c.golden;
    EXPECT_EQ(run.output, read_file((golden / "output").string()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(read_file((dir_ / "VERNIER.OUT").string()) ==
                read_file((golden / "VERNIER.OUT").string()))
        << "VERNIER.OUT differs";
    fs::remove(dir_ / "VERNIER.OUT");
  }
}

// /dev/zero is one line that never ends, of NUL bytes: the program reads on,
// the line whole, and its memory does not grow while it does.
TEST_F(MemoryLimit, AnEndlessLineIsReadOnWithoutGrowing) {
  const LimitedRun run = run_limited(dir_, "/dev/zero", 4 * LINE_BYTES);
  EXPECT_TRUE(run.still_reading) << "status " << run.status << ", signal " << run.signal;
  EXPECT_EQ(run.output,
            "TWO PLATE ANGULAR VERNIER COMPUTATIONS\n\n"
            "Number of angular subdivisions required [360] ? ");
  EXPECT_EQ(run.errors, "");
}

}  // namespace
