// The progress meter and its status line: see progress.h.
#include "io/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>

#include "console/console_io.h"

using console::con_clear_status;
using console::con_output_is_terminal;
using console::con_show_status;

namespace io {

namespace {

// A candidate costs from a fraction of a microsecond up: the clock is read
// once in so many of them.
constexpr uint32_t CANDIDATES_PER_CLOCK_READ = 64;

// The line must fit the terminal's width: a line that wrapped would leave
// its first part on the screen when it is erased.
void host_show(const char* line) {
  winsize size{};
  const int fd = STDOUT_FILENO;
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) {
    const std::string text(line);
    if (text.size() >= size.ws_col) {
      con_show_status(text.substr(0, size.ws_col - 1u).c_str());
      return;
    }
  }
  con_show_status(line);
}

uint64_t host_clock_ms() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

const ProgressHost console_host{con_output_is_terminal, host_clock_ms, host_show, con_clear_status};
const ProgressHost* installed = nullptr;

struct Meter {
  ProgressState state;
  bool running;  // between progress_begin_run() and progress_end()
  bool enabled;  // the run's console is a terminal
  bool shown;    // a line was shown in this run
  uint64_t run_started_ms;
  uint64_t next_update_ms;
  uint32_t candidates_to_clock_read;
};

Meter meter;

// Outside a run the tasks report nothing, so the planner's functions stay
// silent wherever else they are used (benchmarks, tests).
void begin_task(ProgressTask task) {
  if (!meter.running) return;
  const uint64_t now = progress_host().clock_ms();
  meter.state = ProgressState{};
  meter.state.task = task;
  meter.state.started_ms = now;
  meter.candidates_to_clock_read = CANDIDATES_PER_CLOCK_READ;
}

void update() {
  if (!meter.enabled) return;
  const ProgressHost& host = progress_host();
  const uint64_t now = host.clock_ms();
  if (now < meter.next_update_ms) return;
  meter.next_update_ms = now + PROGRESS_INTERVAL_MS;
  host.show(format_progress_line(meter.state, now).c_str());
  meter.shown = true;
}

void append_grouped(std::string& text, uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<size_t>(end - digits);
  for (size_t i = 0; i < length; ++i) {
    if (i > 0 && (length - i) % 3 == 0) text += ',';
    text += digits[i];
  }
}

uint64_t percent(uint64_t done, uint64_t total) {
  if (total == 0 || done >= total) return 100;
  return static_cast<uint64_t>(static_cast<unsigned __int128>(done) * 100 / total);
}

}  // namespace

const ProgressHost& progress_host() {
  return installed ? *installed : console_host;
}

void set_progress_host(const ProgressHost* host) {
  installed = host;
}

std::string format_time_left(uint64_t seconds) {
  std::string text;
  if (seconds < 60) {
    append_grouped(text, seconds);
    text += " s";
  } else if (seconds < 3600) {
    append_grouped(text, seconds / 60);
    text += " min ";
    append_grouped(text, seconds % 60);
    text += " s";
  } else {
    append_grouped(text, seconds / 3600);
    text += " h ";
    append_grouped(text, seconds / 60 % 60);
    text += " min";
  }
  return text;
}

std::string format_progress_line(const ProgressState& state, uint64_t now_ms) {
  std::string line;
  if (state.task == ProgressTask::SEARCH) {
    // Nothing tells how many pairs will fail before one passes, so the line
    // says only what is sure: the pair under test, and how far its test is.
    line = "Searching: plates of ";
    append_grouped(line, state.letter_holes);
    line += " and ";
    append_grouped(line, state.number_holes);
    line += " holes, ";
    append_grouped(line, percent(state.done, state.divisions > 1 ? state.divisions - 1 : 0));
    line += "% of the divisions checked";
  } else if (state.task == ProgressTask::PAIRS) {
    line = "Searching plates of up to ";
    append_grouped(line, state.plate_limit);
    line += " holes: pass ";
    append_grouped(line, state.pass);
    line += ", ";
    append_grouped(line, percent(state.done, state.total));
    line += "% of its ";
    append_grouped(line, state.total);
    line += " pairs";
  } else if (state.task == ProgressTask::ROWS || state.task == ProgressTask::PAGES) {
    line = state.action;
    line += ": ";
    append_grouped(line, percent(state.done, state.total));
    line += "%, ";
    append_grouped(line, state.done);
    line += state.task == ProgressTask::ROWS ? " rows" : " pages";
    if (state.bytes > 0) {
      line += ", ";
      append_grouped(line, state.bytes / 1000000);
      line += " MB";
    }
    // The rate of the rows so far gives the time left, once there is a
    // rate to speak of.
    const uint64_t elapsed = now_ms - state.started_ms;
    if (state.done > 0 && state.done < state.total && elapsed >= PROGRESS_DELAY_MS) {
      // Rounded up, so that the line never says 0 s while work is left.
      const auto left_ms =
          (static_cast<unsigned __int128>(elapsed) * (state.total - state.done) + state.done - 1) /
          state.done;
      line += ", ";
      line += format_time_left(static_cast<uint64_t>((left_ms + 999) / 1000));
      line += " left";
    }
  }
  return line;
}

void progress_begin_run() {
  const ProgressHost& host = progress_host();
  meter = Meter{};
  meter.running = true;
  meter.enabled = host.is_terminal();
  meter.run_started_ms = host.clock_ms();
  meter.next_update_ms = meter.run_started_ms + PROGRESS_DELAY_MS;
}

void progress_begin_search(uint64_t divisions) {
  begin_task(ProgressTask::SEARCH);
  meter.state.divisions = divisions;
}

void progress_search_candidate(uint64_t letter_holes, uint64_t number_holes) {
  if (meter.state.task != ProgressTask::SEARCH) return;
  meter.state.letter_holes = letter_holes;
  meter.state.number_holes = number_holes;
  meter.state.done = 0;
  if (--meter.candidates_to_clock_read > 0) return;
  meter.candidates_to_clock_read = CANDIDATES_PER_CLOCK_READ;
  update();
}

void progress_search_division(uint64_t division) {
  if (meter.state.task != ProgressTask::SEARCH) return;
  meter.state.done = division;
  update();
}

void progress_begin_rows(const char* action, uint64_t total) {
  begin_task(ProgressTask::ROWS);
  meter.state.action = action;
  meter.state.total = total;
}

void progress_rows(uint64_t done, uint64_t total, uint64_t more_bytes) {
  if (meter.state.task != ProgressTask::ROWS) return;
  meter.state.done = done;
  meter.state.total = total;
  meter.state.bytes += more_bytes;
  update();
}

void progress_begin_pages(const char* action, uint64_t total) {
  begin_task(ProgressTask::PAGES);
  meter.state.action = action;
  meter.state.total = total;
}

void progress_pages(uint64_t done, uint64_t more_bytes) {
  if (meter.state.task != ProgressTask::PAGES) return;
  meter.state.done = done;
  meter.state.bytes += more_bytes;
  update();
}

void progress_begin_pair_search(uint64_t plate_limit) {
  begin_task(ProgressTask::PAIRS);
  meter.state.plate_limit = plate_limit;
}

void progress_search_pairs(uint64_t pass, uint64_t done, uint64_t total) {
  if (meter.state.task != ProgressTask::PAIRS) return;
  meter.state.pass = pass;
  meter.state.done = done;
  meter.state.total = total;
  update();
}

void progress_end() {
  if (meter.shown) progress_host().clear();
  meter = Meter{};
}

}  // namespace io
