// The real program at a terminal: a long run shows its progress while it
// runs, and the screen ends exactly as the dialogue alone leaves it; with
// the console redirected, or in the table, there is nothing of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "tests/file_contents.h"
#include "tests/pty_runner.h"

namespace fs = std::filesystem;

namespace {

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
  auto redirected = std::async(std::launch::async, [] {
    return run_on_console(VERNIER_BINARY, LONG_RUN.input, Console::REDIRECTED);
  });
  const ConsoleRun terminal = run_on_console(VERNIER_BINARY, LONG_RUN.input, Console::TERMINAL);
  const ConsoleRun plain = redirected.get();

  // Redirected: the dialogue and nothing else.
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.output, LONG_RUN.transcript);
  EXPECT_EQ(plain.errors, "");

  EXPECT_EQ(terminal.status, 0);
  const std::vector<std::string> lines = status_lines(terminal.output);
  // The rows' progress showed while the table was written, never wider
  // than the terminal, and it was erased at the end.
  size_t rows_lines = 0;
  for (const std::string& line : lines) {
    EXPECT_LT(line.size(), PTY_COLUMNS) << line;
    if (line.starts_with("Writing VERNIER.OUT: ")) ++rows_lines;
    if (!line.empty()) {
      EXPECT_TRUE(line.starts_with("Writing VERNIER.OUT: ") || line.starts_with("Searching: "))
          << line;
    }
  }
  EXPECT_GE(rows_lines, 2u) << terminal.output;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "") << "the last status line was not erased";
  // Without the status lines, the program's bytes are the dialogue's.
  EXPECT_EQ(std::regex_replace(terminal.output, STATUS_LINE, ""), LONG_RUN.transcript);
  // And the screen the user is left with is the dialogue's.
  EXPECT_EQ(final_screen(terminal.output), final_screen(LONG_RUN.transcript));

  // The table is the same byte for byte, without a control byte.
  EXPECT_GT(terminal.table.bytes, 0u);
  EXPECT_EQ(terminal.table.bytes, plain.table.bytes);
  EXPECT_EQ(terminal.table.fnv1a, plain.table.fnv1a);
  EXPECT_EQ(terminal.table.escape_bytes, 0u);
  EXPECT_EQ(terminal.table.carriage_returns, 0u);
}

// A quick run at a terminal writes exactly what it writes redirected.
TEST(ProgressOnTerminal, QuickRunWritesOnlyTheDialogue) {
  const ConsoleRun run = run_on_console(VERNIER_BINARY, "360\n", Console::TERMINAL);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, read_file((fs::path(GOLDEN_DIR) / "n0360" / "output").string()));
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
