// The most each output of a plan can take, as the plan command works it out
// before the search to refuse what would not fit, against what the real
// program writes for plans of every method: a pair of plates with a
// million steps, one plate of 4999 holes, simple, differential and compound
// indexing, the steps of an angle. No output may come out larger than its
// bound, else a run could fill the disk it was let write to.
#include "plates/render/output_bounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

using plates::render::drawing_bytes_at_most;
using plates::render::drilling_list_bytes_at_most;
using plates::render::drilling_program_bytes_at_most;
using plates::render::OutputLimits;
using plates::render::step_list_bytes_at_most;
using plates::render::step_sheet_bytes_at_most;

namespace fs = std::filesystem;

namespace {

struct BoundCase {
  std::vector<std::string> args;  // after "plan"
  OutputLimits limits;            // with the largest plate the plan has
  bool drilled;                   // has a list, a drawing and a program
};

TEST(OutputBounds, NoOutputIsLargerThanItsBound) {
  const BoundCase cases[] = {
      {{"127", "--ratio", "40", "-d", "150", "--tolerance", "10"},
       {127, 40, 235, false, 128},
       true},
      {{"1000000", "--ratio", "40", "-d", "2000", "--drill", "0.1", "--tolerance", "1", "--to",
        "20000"},
       {1000000, 40, 1000, false, 20001},
       true},
      {{"4999", "-d", "2000", "--drill", "0.1", "--web", "0.1"},
       {4999, 1, 4999, false, 5000},
       true},
      {{"360", "--head", "bs", "--method", "simple"}, {360, 40, 0, true, 361}, false},
      {{"127", "--head", "bs"}, {127, 40, 0, true, 128}, false},
      {{"69", "--head", "bs", "--method", "compound"}, {69, 40, 0, true, 70}, false},
      {{"--angle", "37d30m", "--head", "bs"}, {48, 40, 0, true, 49}, false},
      {{"--angle", "359d59m59s", "--head", "bs", "-d", "150", "--method", "vernier", "--tolerance",
        "3600", "--to", "2000"},
       {1296000, 40, 1000, true, 2001},
       true},
  };
  for (const BoundCase& c : cases) {
    std::vector<std::string> args = {"plan"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--no-table", "--steps", "s.txt", "--pdf", "p.pdf"});
    if (c.drilled) args.insert(args.end(), {"--csv", "c.csv", "--svg", "d.svg", "--gcode", "g.nc"});
    const std::string shown = testing::PrintToString(c.args);
    ProgramRun run = run_plates(args);
    ASSERT_EQ(run.status, 0) << shown << run.errors;
    auto size = [&](const char* name) { return fs::file_size(fs::path(run.directory) / name); };
    EXPECT_LE(size("s.txt"), step_list_bytes_at_most(c.limits)) << shown;
    EXPECT_LE(size("p.pdf"), step_sheet_bytes_at_most(c.limits)) << shown;
    if (c.drilled) {
      EXPECT_LE(size("c.csv"), drilling_list_bytes_at_most(c.limits)) << shown;
      EXPECT_LE(size("d.svg"), drawing_bytes_at_most(c.limits)) << shown;
      EXPECT_LE(size("g.nc"), drilling_program_bytes_at_most(c.limits)) << shown;
    }
    // Nor so far above it that a run is refused for nothing: the step
    // list, the one of millions of lines, within eight times its size.
    EXPECT_LE(step_list_bytes_at_most(c.limits), 8 * size("s.txt") + (1 << 16)) << shown;
  }
}

}  // namespace
