// The real program at a terminal: a long run shows its progress while it
// runs, and the screen ends exactly as the dialogue alone leaves it; with
// the console redirected, or in the table, there is nothing of it.
//
// The table of a long run is gigabytes, so VERNIER.OUT is a named pipe whose
// reader keeps only a digest of it: enough to tell that two runs wrote the
// same table and that no terminal control byte went into it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

namespace {

struct TableDigest {
  uint64_t bytes = 0;
  uint64_t fnv1a = 14695981039346656037ull;  // 64-bit FNV-1a of the whole file
  uint64_t escape_bytes = 0;                 // ESC (0x1b) bytes, which a status line holds
  uint64_t carriage_returns = 0;
};

// VERNIER.OUT in a run's directory as a named pipe, read on a thread into a
// digest. It is opened for reading without waiting for a writer, and held
// open for writing too, so that the reader sees the end only once finish()
// closes that end after the program has ended.
class TablePipe {
 public:
  explicit TablePipe(const std::string& dir) {
    const std::string path = (fs::path(dir) / "VERNIER.OUT").string();
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    in_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    hold_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (in_ < 0 || hold_ < 0) throw std::runtime_error("cannot open the table's pipe");
    fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) & ~O_NONBLOCK);
    reader_ = std::thread([this] { read_all(); });
  }
  TablePipe(const TablePipe&) = delete;
  TablePipe& operator=(const TablePipe&) = delete;
  ~TablePipe() { finish(); }

  // The digest of everything written; once the program has ended.
  const TableDigest& finish() {
    if (hold_ >= 0) close(hold_);
    hold_ = -1;
    if (reader_.joinable()) reader_.join();
    if (in_ >= 0) close(in_);
    in_ = -1;
    return digest_;
  }

 private:
  void read_all() {
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const ssize_t n = read(in_, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      digest_.bytes += static_cast<uint64_t>(n);
      for (ssize_t i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(buffer[static_cast<size_t>(i)]);
        digest_.fnv1a = (digest_.fnv1a ^ byte) * 1099511628211ull;
        digest_.escape_bytes += byte == 0x1b;
        digest_.carriage_returns += byte == '\r';
      }
    }
  }

  int in_ = -1;
  int hold_ = -1;
  std::thread reader_;
  TableDigest digest_;
};

struct ConsoleRun {
  ProgramRun run;
  TableDigest table;
};

// The real program with input as what the user types, at a terminal or
// with its console redirected, its table into a TablePipe.
ConsoleRun run_on_console(const std::string& input, StandardOutput console) {
  std::unique_ptr<TablePipe> table;
  ProgramRun run = run_command(
      {.program = VERNIER_BINARY,
       .input = input,
       .setup = [&](const std::string& dir) { table = std::make_unique<TablePipe>(dir); },
       .standard_output = console});
  return {std::move(run), table->finish()};
}

// A run that takes a few seconds, well past the one second before the line
// shows. The sanitizers make the program about ten times slower, so there a
// smaller plan takes as long.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SLOW_BUILD = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SLOW_BUILD = true;
#else
constexpr bool SLOW_BUILD = false;
#endif
#else
constexpr bool SLOW_BUILD = false;
#endif

struct LongRun {
  const char* input;
  const char* transcript;  // the dialogue, as a redirected run writes it
};

const LongRun LONG_RUN = SLOW_BUILD ? LongRun{"3000000\n",
                                              "TWO PLATE ANGULAR VERNIER COMPUTATIONS\n\n"
                                              "Number of angular subdivisions required [360] ? "
                                              "3,000,000 = 2^6 \xE2\x88\x99 3 \xE2\x88\x99 5^6\n"
                                              "selected 1732,1733\n"
                                              "YOUR OUTPUT IS ON FILE: VERNIER.OUT\n"}
                                    : LongRun{"20000000\n",
                                              "TWO PLATE ANGULAR VERNIER COMPUTATIONS\n\n"
                                              "Number of angular subdivisions required [360] ? "
                                              "20,000,000 = 2^8 \xE2\x88\x99 5^7\n"
                                              "selected 4472,4473\n"
                                              "YOUR OUTPUT IS ON FILE: VERNIER.OUT\n"};

// A status line as the console writes it: back to the start of the line,
// its text, the rest of the line erased. The erasing alone has no text.
const std::regex STATUS_LINE("\r([^\r\n\x1b]*)\x1b\\[K");

std::vector<std::string> status_lines(const std::string& output) {
  std::vector<std::string> lines;
  for (std::sregex_iterator it(output.begin(), output.end(), STATUS_LINE), end; it != end; ++it) {
    lines.push_back((*it)[1].str());
  }
  return lines;
}

// The screen a terminal is left with: carriage return, erase to the end of
// the line and newline interpreted, every other byte one cell.
std::vector<std::string> final_screen(const std::string& output) {
  std::vector<std::string> screen(1);
  size_t column = 0;
  for (size_t i = 0; i < output.size(); ++i) {
    std::string& line = screen.back();
    if (output[i] == '\n') {
      screen.emplace_back();
      column = 0;
    } else if (output[i] == '\r') {
      column = 0;
    } else if (output.compare(i, 3, "\x1b[K") == 0) {
      line.resize(std::min(line.size(), column));
      i += 2;
    } else {
      if (column < line.size()) {
        line[column] = output[i];
      } else {
        line.resize(column);
        line += output[i];
      }
      ++column;
    }
  }
  return screen;
}

TEST(ProgressOnTerminal, LongRunShowsProgressAndEndsWithTheSameScreen) {
  // Both runs at once: each takes seconds.
  auto redirected = std::async(
      std::launch::async, [] { return run_on_console(LONG_RUN.input, StandardOutput::CAPTURED); });
  const ConsoleRun terminal = run_on_console(LONG_RUN.input, StandardOutput::TERMINAL);
  const ConsoleRun plain = redirected.get();

  // Redirected: the dialogue and nothing else.
  EXPECT_EQ(plain.run.status, 0);
  EXPECT_EQ(plain.run.output, LONG_RUN.transcript);
  EXPECT_EQ(plain.run.errors, "");

  EXPECT_EQ(terminal.run.status, 0);
  EXPECT_EQ(terminal.run.signal, 0);
  const std::string& screen = terminal.run.output;
  const std::vector<std::string> lines = status_lines(screen);
  // The rows' progress showed while the table was written, never wider
  // than the terminal, and it was erased at the end.
  size_t rows_lines = 0;
  for (const std::string& line : lines) {
    EXPECT_LT(line.size(), TERMINAL_COLUMNS) << line;
    if (line.starts_with("Writing VERNIER.OUT: ")) ++rows_lines;
    if (!line.empty()) {
      EXPECT_TRUE(line.starts_with("Writing VERNIER.OUT: ") || line.starts_with("Searching: "))
          << line;
    }
  }
  EXPECT_GE(rows_lines, 2u) << screen;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "") << "the last status line was not erased";
  // Without the status lines, the program's bytes are the dialogue's.
  EXPECT_EQ(std::regex_replace(screen, STATUS_LINE, ""), LONG_RUN.transcript);
  // And the screen the user is left with is the dialogue's.
  EXPECT_EQ(final_screen(screen), final_screen(LONG_RUN.transcript));

  // The table is the same byte for byte, without a control byte.
  EXPECT_GT(terminal.table.bytes, 0u);
  EXPECT_EQ(terminal.table.bytes, plain.table.bytes);
  EXPECT_EQ(terminal.table.fnv1a, plain.table.fnv1a);
  EXPECT_EQ(terminal.table.escape_bytes, 0u);
  EXPECT_EQ(terminal.table.carriage_returns, 0u);
}

// vernier-plates plan writing a step sheet of a thousand pages or more, a few
// seconds of work: at a terminal the pages made show as they are written,
// and the sheet, the table and what remains on the screen are those of the
// same run redirected.
TEST(ProgressOnTerminal, AStepSheetShowsItsPagesAsItIsWritten) {
  // Some 2,000 pages; a third of them where the sanitizers slow the run.
  const std::vector<std::string> args = {"plan",        SLOW_BUILD ? "80000" : "250000",
                                         "--ratio",     "40",
                                         "-d",          "300",
                                         "--tolerance", "10",
                                         "--pdf",       "sheet.pdf"};
  auto run = [&](StandardOutput console) {
    return run_command({.program = PLATES_BINARY, .args = args, .standard_output = console});
  };
  auto redirected = std::async(std::launch::async, [&] { return run(StandardOutput::CAPTURED); });
  const ProgramRun terminal = run(StandardOutput::TERMINAL);
  const ProgramRun plain = redirected.get();

  ASSERT_EQ(plain.status, 0) << plain.errors;
  EXPECT_EQ(plain.errors, "");
  EXPECT_EQ(plain.output.find_first_of("\r\x1b"), std::string::npos) << plain.output;
  ASSERT_EQ(terminal.status, 0) << terminal.output;

  const std::vector<std::string> lines = status_lines(terminal.output);
  size_t page_lines = 0;
  for (const std::string& line : lines) {
    EXPECT_LT(line.size(), TERMINAL_COLUMNS) << line;
    if (std::regex_match(line,
                         std::regex(R"(Writing sheet\.pdf: \d+%, [\d,]+ pages, [\d,]+ MB.*)"))) {
      ++page_lines;
    } else if (!line.empty()) {
      EXPECT_TRUE(line.starts_with("Searching plates of up to ") ||
                  line.starts_with("Measuring the steps: ") ||
                  line.starts_with("Writing the table: "))
          << line;
    }
  }
  EXPECT_GE(page_lines, 2u) << terminal.output;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "") << "the last status line was not erased";
  EXPECT_EQ(std::regex_replace(terminal.output, STATUS_LINE, ""), plain.output);

  // The same sheet and table, the sheet's date of making aside.
  auto undated = [](std::string pdf) {
    const size_t at = pdf.find("/CreationDate (");
    if (at != std::string::npos) pdf.erase(at, pdf.find(')', at) + 1 - at);
    return pdf;
  };
  const std::string sheet = read_file(terminal.directory + "/sheet.pdf");
  EXPECT_GT(sheet.size(), 1000000u);
  EXPECT_EQ(undated(sheet), undated(read_file(plain.directory + "/sheet.pdf")));
  EXPECT_EQ(read_file(terminal.directory + "/VERNIER.OUT"),
            read_file(plain.directory + "/VERNIER.OUT"));
}

// A quick run at a terminal writes exactly what it writes redirected.
TEST(ProgressOnTerminal, QuickRunWritesOnlyTheDialogue) {
  const ConsoleRun run = run_on_console("360\n", StandardOutput::TERMINAL);
  EXPECT_EQ(run.run.status, 0);
  EXPECT_EQ(run.run.output, read_file((fs::path(GOLDEN_DIR) / "n0360" / "output").string()));
  EXPECT_EQ(run.table.bytes, fs::file_size(fs::path(GOLDEN_DIR) / "n0360" / "VERNIER.OUT"));
}

// The screen emulation the test above relies on.
TEST(ProgressOnTerminal, FinalScreenInterpretsTheControls) {
  EXPECT_EQ(final_screen("ab\n\rlong line\x1b[K\r\x1b[Kok\n"),
            (std::vector<std::string>{"ab", "ok", ""}));
  EXPECT_EQ(final_screen("abcdef\rXY\x1b[K\n"), (std::vector<std::string>{"XY", ""}));
  EXPECT_EQ(final_screen("abcdef\rXY\n"), (std::vector<std::string>{"XYcdef", ""}));
}

}  // namespace
