// The real program when its standard output cannot be written: closed, the
// full device, or a pipe whose reader has gone. The user never saw the
// result, so no run may then end with status 0, whichever way it ends.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

namespace {

// One answer for each way a run can end: rejected, no solution, the
// single-plate advice, the table written.
const char* const kAnswers[] = {"1\n", "2\n", "3\n", "6\n"};

std::string golden(const std::string& name, const std::string& file) {
  return read_file((fs::path(GOLDEN_DIR) / name / file).string());
}

TEST(StandardOutput, ClosedOrFullEndsWithStatusOne) {
  for (StandardOutput where : {StandardOutput::CLOSED, StandardOutput::FULL_DEVICE,
                               StandardOutput::BROKEN_PIPE_SIGPIPE_IGNORED}) {
    for (const char* answer : kAnswers) {
      SCOPED_TRACE(testing::Message()
                   << "answer " << answer << "output kind " << static_cast<int>(where));
      ProgramRun run =
          run_command({.program = VERNIER_BINARY, .input = answer, .standard_output = where});
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.errors, "");
    }
  }
}

// A pipe whose reader has gone ends the program by SIGPIPE at its first
// write, unless it is ignored (above); either way it never reports success.
TEST(StandardOutput, BrokenPipeEndsTheRun) {
  for (const char* answer : kAnswers) {
    SCOPED_TRACE(answer);
    ProgramRun run = run_command({.program = VERNIER_BINARY,
                                  .input = answer,
                                  .standard_output = StandardOutput::BROKEN_PIPE});
    EXPECT_EQ(run.signal, SIGPIPE);
    EXPECT_EQ(run.errors, "");
  }
}

// The table is still written whole, and none of the console text lands in
// it, although with descriptor 1 closed the file may be given that number.
TEST(StandardOutput, TableIsStillComplete) {
  for (StandardOutput where : {StandardOutput::CLOSED, StandardOutput::FULL_DEVICE,
                               StandardOutput::BROKEN_PIPE_SIGPIPE_IGNORED}) {
    SCOPED_TRACE(static_cast<int>(where));
    ProgramRun run =
        run_command({.program = VERNIER_BINARY, .input = "6\n", .standard_output = where});
    auto table = run.table_file();
    ASSERT_TRUE(table.has_value());
    EXPECT_TRUE(*table == golden("n0006", "VERNIER.OUT"));
  }
}

}  // namespace
