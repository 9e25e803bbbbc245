// vernier-plates puts its outputs in place only when all are whole: a full
// disk behind a symlink, a file-size limit and a second output that fails
// leave the earlier files as they were; two outputs that are one file
// through a symlinked folder are refused.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/support/file_contents.h"
#include "tests/support/plates_tables.h"
#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exactly as given. An existing file is replaced whole, a symlink is
// followed, and the folder must already exist.
void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The setup callback runs in the test's own process, so the mount point and flag it sets are read
// after the run. The output's name is a link into a tiny full filesystem, so the failure comes
// from the link's target, not from the run's folder.
TEST(PlatesOutputFile, FullDiskBehindASymlinkKeepsTheOldDrawingAndTheLink) {
  std::string mount_point;
  bool mounted = false;
  ProgramRun run = run_plates({"-d", "80", "--svg", "plates.svg"}, [&](const std::string& dir) {
    put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
    mount_point = dir + "/disk";
    fs::create_directory(mount_point);
    // Mounting needs privilege. A skip in here would leave only the callback, so the flag carries
    // the result out and the test skips after the run.
    if (mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) return;
    mounted = true;
    // The old drawing goes in before the filler, while there is still room for it.
    put(fs::path(mount_point) / "plates.svg", "old drawing\n");
    std::FILE* filler = std::fopen((fs::path(mount_point) / "filler").c_str(), "wb");
    static const char block[4096] = {};
    // The first short write means that no space is left.
    while (std::fwrite(block, 1, sizeof block, filler) == sizeof block) {
    }
    std::fclose(filler);
    // A relative target is resolved from the link's own folder, so it leads to disk/plates.svg
    // there.
    fs::create_symlink("disk/plates.svg", fs::path(dir) / "plates.svg");
  });
  if (!mounted) GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "vernier-plates: cannot write plates.svg: No space left on device\n");
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(fs::is_symlink(fs::path(run.directory) / "plates.svg")) << "the link was removed";
  EXPECT_EQ(read_file(mount_point + "/plates.svg"), "old drawing\n");
  // The exact list also catches a temporary file left beside the target.
  EXPECT_EQ(files_in(mount_point), (std::vector<std::string>{"filler", "plates.svg"}));
  // The checks above are EXPECTs, so a failed one still reaches this unmount. MNT_DETACH detaches
  // the filesystem even if it is busy.
  umount2(mount_point.c_str(), MNT_DETACH);
}

// The list is written first and the drawing fails: the old list stays.
TEST(PlatesOutputFile, ASecondOutputThatFailsKeepsTheOldFirst) {
  ProgramRun run = run_plates({"-d", "80", "--csv", "drill.csv", "--svg", "plates.svg"},
                              [](const std::string& dir) {
                                put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
                                put(fs::path(dir) / "drill.csv", "old list\n");
                                // /dev/full can be opened, but each write to it fails with ENOSPC,
                                // so the drawing fails without a mount.
                                fs::create_symlink("/dev/full", fs::path(dir) / "plates.svg");
                              });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "vernier-plates: cannot write plates.svg: No space left on device\n");
  EXPECT_EQ(read_file(run.directory + "/drill.csv"), "old list\n");
  EXPECT_EQ(files_in(run.directory),
            (std::vector<std::string>{"VERNIER.OUT", "drill.csv", "plates.svg"}));
}

TEST(PlatesOutputFile, FileSizeLimitKeepsTheOldDrawing) {
  ProgramRun folder = run_plates({"--version"});  // only for its folder
  put(fs::path(folder.directory) / "VERNIER.OUT", plates_data("n360.OUT"));
  put(fs::path(folder.directory) / "plates.svg", "old drawing\n");
  // The limit holds for the program alone; the 4096 bytes must be fewer than the drawing needs.
  ProgramRun result = run_command({.program = PLATES_BINARY,
                                   .args = {"-d", "80", "--svg", "plates.svg"},
                                   .directory = folder.directory,
                                   .limits = {{RLIMIT_FSIZE, 4096}}});
  // Passing RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Signal 0 with "File
  // too large" shows that the write returned an error instead.
  EXPECT_EQ(result.signal, 0) << "ended by signal " << result.signal;
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "vernier-plates: cannot write plates.svg: File too large\n");
  EXPECT_EQ(read_file(folder.directory + "/plates.svg"), "old drawing\n");
  EXPECT_EQ(files_in(folder.directory), (std::vector<std::string>{"VERNIER.OUT", "plates.svg"}));
}

// Neither output exists yet, and the two names meet through a symlink: to a
// folder, or from one output's name to the other's.
TEST(PlatesOutputFile, OutputsThatAreOneFileThroughSymlinksAreRefused) {
  const struct {
    const char* csv;
    const char* svg;
  } cases[] = {
      {"lnk/out", "real/out"}, {"real/out", "./lnk/../real/../lnk/out"}, {"drill.csv", "link.svg"}};
  for (const auto& c : cases) {
    ProgramRun run =
        run_plates({"-d", "80", "--csv", c.csv, "--svg", c.svg}, [](const std::string& dir) {
          put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
          fs::create_directory(fs::path(dir) / "real");
          fs::create_directory_symlink("real", fs::path(dir) / "lnk");
          fs::create_symlink("drill.csv", fs::path(dir) / "link.svg");
        });
    EXPECT_EQ(run.status, 2) << c.csv << " " << c.svg;
    // The message gives the --csv name as it was typed, not the resolved path.
    EXPECT_EQ(run.errors,
              std::string("vernier-plates: --csv and --svg name the same file, ") + c.csv + "\n");
    EXPECT_TRUE(fs::is_empty(fs::path(run.directory) / "real")) << c.csv << " " << c.svg;
    EXPECT_FALSE(fs::exists(fs::path(run.directory) / "drill.csv")) << c.csv << " " << c.svg;
  }
}

}  // namespace
