// The real program when memory runs out under it: whichever of its
// allocations fails, the run ends with the line "insufficient memory" and
// status 1, and nothing on standard error (no exception escapes, no abort).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

namespace {

TEST(AllocationFailure, EveryFailedAllocationEndsWithInsufficientMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' allocator serves operator new, out of the preload's reach";
#endif
  const fs::path golden = fs::path(GOLDEN_DIR) / "n0360";
  const std::string whole_run = read_file((golden / "output").string());
  int failed_runs = 0;
  // From the first allocation the program makes on, until a run needs fewer
  // than that and ends as usual.
  for (int from = 1; from < 500; ++from) {
    SCOPED_TRACE("allocations fail from the " + std::to_string(from) + "th");
    ProgramRun run =
        run_command({.program = VERNIER_BINARY,
                     .input = "360\n",
                     .environment = {{"LD_PRELOAD", FAIL_PROGRAM_ALLOCATIONS_LIBRARY},
                                     {"VERNIER_FAIL_ALLOCATION_FROM", std::to_string(from)}}});
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.signal, 0);
    if (run.status == 0 && run.output == whole_run) break;
    ++failed_runs;
    EXPECT_EQ(run.status, 1);
    const std::string last_line = "insufficient memory\n";
    ASSERT_GE(run.output.size(), last_line.size()) << run.output;
    EXPECT_EQ(run.output.substr(run.output.size() - last_line.size()), last_line) << run.output;
    // What was shown before is the start of the usual dialogue.
    EXPECT_EQ(whole_run.rfind(run.output.substr(0, run.output.size() - last_line.size()), 0), 0u)
        << run.output;
    if (HasFailure()) return;
  }
  EXPECT_GT(failed_runs, 1) << "the preload made no allocation fail";
}

}  // namespace
