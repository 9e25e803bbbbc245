// The real program under a limit on its address space, as `ulimit -v` sets
// one: an answer line of many megabytes, or one that never ends, is read in
// the same few megabytes as a short one. A run that needed memory in
// proportion to the line would die of the limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

namespace {

// About twice what a whole run of the program takes; far less than the
// answer lines below.
constexpr rlim_t ADDRESS_SPACE_LIMIT = 8 << 20;
constexpr size_t LINE_BYTES = 24 << 20;

Command limited_run(const std::string& input_path) {
  return {.program = VERNIER_BINARY,
          .input_path = input_path,
          .limits = {{RLIMIT_AS, ADDRESS_SPACE_LIMIT}}};
}

// The bytes the program has read so far, all its files together.
uint64_t bytes_read(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  uint64_t value = 0;
  while (in >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

// Whether the program (whose input never ends) was still running once it
// had read that many bytes; it is stopped then. It polls: a minute is only a
// bound for a program that stopped reading, never a measure.
bool still_reading_after(RunningProgram& program, uint64_t bytes) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  bool still_reading = false;
  while (!program.ended() && std::chrono::steady_clock::now() < give_up) {
    if (bytes_read(program.pid()) >= bytes) {
      still_reading = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!program.ended()) kill(program.pid(), SIGKILL);
  return still_reading;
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
  fs::path dir_;  // the answer lines; each run has a directory of its own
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
    const ProgramRun run = run_command(limited_run(input.string()));
    const fs::path golden = fs::path(GOLDEN_DIR) / c.golden;
    EXPECT_EQ(run.output, read_file((golden / "output").string()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(run.table_file() == read_file((golden / "VERNIER.OUT").string()))
        << "VERNIER.OUT differs";
  }
}

// /dev/zero is one line that never ends, of NUL bytes: the program reads on,
// the line whole, and its memory does not grow while it does.
TEST_F(MemoryLimit, AnEndlessLineIsReadOnWithoutGrowing) {
  RunningProgram program = start_command(limited_run("/dev/zero"));
  const bool still_reading = still_reading_after(program, 4 * LINE_BYTES);
  const ProgramRun run = program.wait();
  EXPECT_TRUE(still_reading) << "status " << run.status << ", signal " << run.signal;
  EXPECT_EQ(run.output,
            "TWO PLATE ANGULAR VERNIER COMPUTATIONS\n\n"
            "Number of angular subdivisions required [360] ? ");
  EXPECT_EQ(run.errors, "");
}

}  // namespace
