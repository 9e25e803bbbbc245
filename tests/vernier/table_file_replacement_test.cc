// VERNIER.OUT is whole or absent, and the table of an earlier run stays as it
// was until a new one is whole: a full disk behind a symlink, a file-size
// limit, a signal in the middle of the table, and two runs at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

namespace {

std::string golden(const std::string& name) {
  return read_file(std::string(GOLDEN_DIR) + "/" + name);
}

void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The dialogue of a good run with its last line, the promise of the file,
// replaced by the message of the failure.
std::string failed_dialogue(const std::string& golden_case) {
  std::string text = golden(golden_case + "/output");
  text.erase(text.rfind("YOUR OUTPUT IS ON FILE"));
  return text + "FAILED TO WRITE OUTPUT FILE: VERNIER.OUT\n";
}

// A fresh, empty folder removed at the end of the test.
struct Folder {
  std::string path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "table-file-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// A tiny disk: a tmpfs of 64 KiB, filled up after the given file is put on
// it. Mounting needs root; where it is not allowed the test is skipped.
struct FullDisk {
  std::string mount_point;
  bool mounted = false;
  FullDisk(const std::string& at, const std::string& old_name, const std::string& old_text)
      : mount_point(at) {
    fs::create_directory(at);
    if (mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) return;
    mounted = true;
    put(fs::path(at) / old_name, old_text);
    std::FILE* filler = std::fopen((fs::path(at) / "filler").c_str(), "wb");
    static const char block[4096] = {};
    while (std::fwrite(block, 1, sizeof block, filler) == sizeof block) {
    }
    std::fclose(filler);
  }
  ~FullDisk() {
    if (mounted) umount2(mount_point.c_str(), MNT_DETACH);
  }
};

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TableFileReplacement, FullDiskBehindASymlinkKeepsTheOldTableAndTheLink) {
  Folder run;
  const std::string old_table = golden("n0360/VERNIER.OUT");
  FullDisk disk(run.path + "/disk", "table", old_table);
  if (!disk.mounted) GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
  fs::create_symlink("disk/table", fs::path(run.path) / "VERNIER.OUT");

  ProgramRun result =
      run_command({.program = VERNIER_BINARY, .input = "2862\n", .directory = run.path});
  EXPECT_EQ(result.output, failed_dialogue("n2862"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(fs::is_symlink(fs::path(run.path) / "VERNIER.OUT")) << "the link was removed";
  EXPECT_TRUE(read_file(run.path + "/disk/table") == old_table) << "the old table was lost";
  EXPECT_EQ(names_in(run.path + "/disk"), (std::vector<std::string>{"filler", "table"}));
}

// Past the file-size limit a write fails like one to a full disk, and is
// reported so; the process is not ended silently by SIGXFSZ.
TEST(TableFileReplacement, FileSizeLimitKeepsTheOldTable) {
  Folder run;
  const std::string old_table = golden("n0360/VERNIER.OUT");
  put(fs::path(run.path) / "VERNIER.OUT", old_table);
  ProgramRun result = run_command({.program = VERNIER_BINARY,
                                   .input = "2862\n",
                                   .directory = run.path,
                                   .limits = {{RLIMIT_FSIZE, 32768}}});
  EXPECT_EQ(result.signal, 0) << "ended by signal " << result.signal;
  EXPECT_EQ(result.output, failed_dialogue("n2862"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(read_file(run.path + "/VERNIER.OUT") == old_table) << "the old table was lost";
  EXPECT_EQ(names_in(run.path), (std::vector<std::string>{"VERNIER.OUT"}));
}

// A run interrupted while it writes a table of 170 MB ends by the signal it
// got, leaves the old table as it was and nothing of the new one.
TEST(TableFileReplacement, ASignalWhileWritingKeepsTheOldTable) {
  const std::string old_table = golden("n0360/VERNIER.OUT");
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) {
    Folder run;
    put(fs::path(run.path) / "VERNIER.OUT", old_table);
    RunningProgram program =
        start_command({.program = VERNIER_BINARY, .input = "4000000\n", .directory = run.path});
    // The new table is being written once a file beside the old one appears.
    bool writing = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!writing && !program.ended() && std::chrono::steady_clock::now() < give_up) {
      writing = names_in(run.path).size() > 1;
      if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!program.ended()) kill(program.pid(), signo);
    ProgramRun result = program.wait();
    EXPECT_TRUE(writing) << "no new table was seen beside the old one (signal " << signo << ")";
    EXPECT_EQ(result.signal, signo);
    EXPECT_EQ(names_in(run.path), (std::vector<std::string>{"VERNIER.OUT"})) << signo;
    EXPECT_TRUE(read_file(run.path + "/VERNIER.OUT") == old_table)
        << "the old table was lost (signal " << signo << ")";
  }
}

// Two runs in one folder at the same time: a short one starts while a long
// one is writing its table. Each says its table is on file, and the file is
// one of the two tables, whole, not the one's start over the other's rest.
TEST(TableFileReplacement, TwoRunsAtOnceLeaveOneWholeTable) {
  const char* inputs[] = {"2000000\n", "2862\n"};
  std::string alone[2];
  for (int i = 0; i < 2; ++i) {
    ProgramRun run = run_vernier(inputs[i]);
    ASSERT_EQ(run.status, 0);
    alone[i] = run.table_file().value_or("");
  }
  Folder run;
  RunningProgram first =
      start_command({.program = VERNIER_BINARY, .input = inputs[0], .directory = run.path});
  // Whatever the long run writes to, it is under way once a file grows.
  bool writing = false;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!writing && std::chrono::steady_clock::now() < give_up) {
    for (const auto& entry : fs::directory_iterator(run.path)) {
      std::error_code gone;
      writing = writing || entry.file_size(gone) > (1u << 20);
    }
    if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_TRUE(writing);
  RunningProgram second =
      start_command({.program = VERNIER_BINARY, .input = inputs[1], .directory = run.path});
  for (RunningProgram* program : {&second, &first}) {
    ProgramRun result = program->wait();
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("YOUR OUTPUT IS ON FILE: VERNIER.OUT\n"), std::string::npos);
  }
  const std::string table = read_file(run.path + "/VERNIER.OUT");
  EXPECT_TRUE(table == alone[0] || table == alone[1])
      << "VERNIER.OUT is neither table but " << table.size() << " bytes of both";
  EXPECT_EQ(names_in(run.path), (std::vector<std::string>{"VERNIER.OUT"}));
}

}  // namespace
