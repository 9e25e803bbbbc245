// The whole-or-absent output file: what it replaces, what it leaves alone,
// the mode a file gets, and what it refuses to open.
#include "io/atomic_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "io/output_identity.h"
#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"

using io::AtomicOutput;
using io::output_identity;

namespace fs = std::filesystem;

namespace {

class AtomicOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "atomic-output-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  static mode_t mode_of(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
  }
  // Writes text to path through an AtomicOutput and commits it.
  static bool write_whole(const std::string& path, const std::string& text, std::string* error) {
    AtomicOutput out;
    if (!out.open(path, error)) return false;
    out.write(text.data(), text.size());
    return out.commit(error);
  }
  fs::path dir_;
};

TEST_F(AtomicOutputTest, NothingChangesUntilTheCommit) {
  put("out", "old\n");
  AtomicOutput out;
  std::string error;
  ASSERT_TRUE(out.open(at("out"), &error)) << error;
  EXPECT_FALSE(out.in_place());
  ASSERT_TRUE(out.write("new\n", 4));
  ASSERT_EQ(std::fflush(out.stream()), 0);
  EXPECT_EQ(read_file(at("out")), "old\n");
  EXPECT_EQ(names().size(), 2u) << "the temporary sits beside the file";
  ASSERT_TRUE(out.commit(&error)) << error;
  EXPECT_EQ(read_file(at("out")), "new\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"out"}));
}

TEST_F(AtomicOutputTest, DiscardedOrDroppedOutputsLeaveTheOldFile) {
  put("out", "old\n");
  std::string error;
  {
    AtomicOutput discarded;
    ASSERT_TRUE(discarded.open(at("out"), &error));
    discarded.write("new\n", 4);
    discarded.discard();
    AtomicOutput dropped;  // never committed: its destructor discards it
    ASSERT_TRUE(dropped.open(at("out"), &error));
    dropped.write("new\n", 4);
  }
  EXPECT_EQ(read_file(at("out")), "old\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"out"}));
}

// A new file gets what the umask allows; a replaced file keeps its mode.
TEST_F(AtomicOutputTest, ModesAreThoseOfANewFileOrTheOldOne) {
  const mode_t mask = umask(027);
  std::string error;
  EXPECT_TRUE(write_whole(at("new"), "x", &error)) << error;
  EXPECT_EQ(mode_of(at("new")), 0640u);
  put("old", "old");
  fs::permissions(at("old"), static_cast<fs::perms>(0604));
  EXPECT_TRUE(write_whole(at("old"), "x", &error)) << error;
  EXPECT_EQ(mode_of(at("old")), 0604u);
  umask(mask);
}

// The file a link names is replaced, and the link stays; a dangling link
// creates the file it names.
TEST_F(AtomicOutputTest, SymlinksStayLinks) {
  fs::create_directory(dir_ / "real");
  put("real/old", "old\n");
  fs::create_symlink("real/old", dir_ / "to_old");
  fs::create_symlink("to_old", dir_ / "to_link");
  fs::create_symlink("real/new", dir_ / "dangling");
  std::string error;
  EXPECT_TRUE(write_whole(at("to_link"), "replaced\n", &error)) << error;
  EXPECT_TRUE(write_whole(at("dangling"), "created\n", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir_ / "to_link"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "to_old"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
  EXPECT_EQ(read_file(at("real/old")), "replaced\n");
  EXPECT_EQ(read_file(at("real/new")), "created\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 2);
}

TEST_F(AtomicOutputTest, DevicesAreWrittenInPlace) {
  fs::create_symlink("/dev/null", dir_ / "null");
  AtomicOutput out;
  std::string error;
  ASSERT_TRUE(out.open(at("null"), &error)) << error;
  EXPECT_TRUE(out.in_place());
  out.write("x", 1);
  EXPECT_TRUE(out.commit(&error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir_ / "null"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(AtomicOutputTest, NamesThatCannotBeCreatedAreRefusedAtOpen) {
  fs::create_directory(dir_ / "folder");
  fs::create_symlink("loop", dir_ / "loop");
  const struct {
    const char* name;
    const char* error;
  } cases[] = {{"folder", "Is a directory"},
               {"missing/out", "No such file or directory"},
               {"loop", "Too many levels of symbolic links"}};
  for (const auto& c : cases) {
    AtomicOutput out;
    std::string error;
    EXPECT_FALSE(out.open(at(c.name), &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"folder", "loop"}));
}

// Of several outputs, none is put in place when one fails, and the reason is
// that of the write that failed.
TEST_F(AtomicOutputTest, SeveralOutputsAreCommittedAllOrNone) {
  put("first", "old first\n");
  fs::create_symlink("/dev/full", dir_ / "second");
  AtomicOutput first, second;
  std::string error;
  ASSERT_TRUE(first.open(at("first"), &error));
  ASSERT_TRUE(second.open(at("second"), &error));
  std::setvbuf(second.stream(), nullptr, _IONBF, 0);
  first.write("new first\n", 10);
  EXPECT_FALSE(second.write("new second\n", 11));
  AtomicOutput* both[] = {&first, &second};
  size_t failed = 9;
  EXPECT_FALSE(commit_outputs(both, &failed, &error));
  EXPECT_EQ(failed, 1u);
  EXPECT_EQ(error, "No space left on device");
  EXPECT_EQ(read_file(at("first")), "old first\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(AtomicOutputTest, IdentityFollowsFolderAndFileLinks) {
  fs::create_directory(dir_ / "real");
  fs::create_directory_symlink("real", dir_ / "lnk");
  fs::create_symlink("real/target", dir_ / "file_link");
  const std::string real = output_identity(at("real/out"));
  EXPECT_EQ(output_identity(at("lnk/out")), real);
  EXPECT_EQ(output_identity(at("lnk/../lnk/./out")), real);
  EXPECT_EQ(output_identity(at("file_link")), output_identity(at("lnk/target")));
  EXPECT_NE(output_identity(at("real/other")), real);
}

// Signals that come while a set of outputs is put in place, with the
// signals held to the end, are held: the process ends with its own status
// and every output in place; one that comes while they are written ends it
// by that signal with nothing of its own left. In a child process, which
// the signals end.
TEST_F(AtomicOutputTest, SignalsWhilePlacingAreHeldToTheEnd) {
  put("a", "old a");
  const pid_t placed = fork();
  ASSERT_GE(placed, 0);
  if (placed == 0) {
    AtomicOutput a, b;
    std::string why;
    if (!a.open(at("a"), &why) || !b.open(at("b"), &why)) _exit(3);
    a.write("new a", 5);
    b.write("new b", 5);
    AtomicOutput* const both[] = {&a, &b};
    size_t failed = 0;
    if (!io::finish_outputs(both, &failed, &why)) _exit(4);
    io::hold_signals_until_exit();
    raise(SIGTERM);
    raise(SIGUSR1);
    raise(SIGQUIT);
    _exit(io::place_outputs(both, &failed, &why) ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(placed, &status, 0), placed);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(at("a")), "new a");
  EXPECT_EQ(read_file(at("b")), "new b");
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));

  const pid_t writing = fork();
  ASSERT_GE(writing, 0);
  if (writing == 0) {
    AtomicOutput a;
    std::string why;
    if (!a.open(at("a"), &why)) _exit(3);
    a.write("newer", 5);
    raise(SIGUSR2);
    _exit(0);
  }
  ASSERT_EQ(waitpid(writing, &status, 0), writing);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGUSR2);
  EXPECT_EQ(read_file(at("a")), "new a");
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
