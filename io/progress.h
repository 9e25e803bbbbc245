// Progress of a long run, on one status line of the terminal.
//
// From a few million divisions up a run takes seconds to minutes. Where the
// console is a terminal and the run has taken more than a second, a status
// line says what the run is doing: the pair of plates the search is testing
// and how far its coverage test has come, then the rows of the table written,
// their megabytes and the time left. vernier-plates shows the same for the
// workshop planner's passes over the pairs of plates and for the pages of a
// step sheet. The console erases the line before the
// next line of the dialogue, so the screen ends as it would without it; a
// redirected console and the table never see it.
//
// The hot loops report through a mask test every PROGRESS_STRIDE iterations,
// and the meter reads its clock only every so many reports, so the cost does
// not show beside the work. The terminal, the clock and the line's sink are
// behind a seam, so tests drive the meter with a fake clock and sink.
#ifndef IO_PROGRESS_H_
#define IO_PROGRESS_H_

#include <cstdint>
#include <string>

namespace io {

// The hot loops report every PROGRESS_STRIDE iterations: a power of two, so
// the test is a mask. The reports they call are marked cold, so the
// compiler keeps the rare call out of the loop's way.
constexpr uint64_t PROGRESS_STRIDE = uint64_t{1} << 16;
// Nothing shows before the run has taken this long.
constexpr uint64_t PROGRESS_DELAY_MS = 1000;
// The line changes at most this often.
constexpr uint64_t PROGRESS_INTERVAL_MS = 250;

struct ProgressHost {
  // Whether the status line may show at all.
  bool (*is_terminal)();
  // Milliseconds of a monotonic clock; only differences are used.
  uint64_t (*clock_ms)();
  // Shows line as the status line, in place of the one before.
  void (*show)(const char* line);
  // Erases the status line, if one shows.
  void (*clear)();
};

// The layer in use: the console's and a steady clock unless a test has
// installed another.
const ProgressHost& progress_host();
// Installs a layer; nullptr restores the host's.
void set_progress_host(const ProgressHost* host);

// What the work has reported.
enum class ProgressTask { NONE, SEARCH, ROWS, PAGES, PAIRS };

struct ProgressState {
  ProgressTask task;
  // SEARCH: the divisions of the turn and the pair of plates being tested,
  // whose coverage test has found divisions 1 to done in line.
  uint64_t divisions;
  uint64_t letter_holes;
  uint64_t number_holes;
  // ROWS and PAGES: what is done with them ("Writing VERNIER.OUT"), and
  // how far. PAIRS: the pairs of plates the pass visits.
  const char* action;
  uint64_t total;
  // Divisions checked, rows or pages done, or pairs visited.
  uint64_t done;
  // ROWS and PAGES: bytes of the output done, 0 where unknown.
  uint64_t bytes;
  // PAIRS: the workshop planner's largest plate, and its pass over the
  // pairs, from 1.
  uint64_t plate_limit;
  uint64_t pass;
  // When the task began, for the rate that gives the time left.
  uint64_t started_ms;
};

// The status line for the state at now_ms, ASCII, without a newline.
std::string format_progress_line(const ProgressState& state, uint64_t now_ms);
// "12 s", "3 min 20 s", "2 h 5 min": a time left, rounded up to the second.
std::string format_time_left(uint64_t seconds);

// The program's long work begins: the run's clock starts, and the terminal
// is asked whether the line may show. Without a run the tasks below show
// nothing.
void progress_begin_run();

// The search for N divisions begins.
void progress_begin_search(uint64_t divisions);
// The search tests the pair A, B next. Once per candidate.
void progress_search_candidate(uint64_t letter_holes, uint64_t number_holes);
// The test of the current pair has found divisions 1 to division in line.
// Every PROGRESS_STRIDE divisions.
[[gnu::cold]] void progress_search_division(uint64_t division);

// Work on total rows begins; action names it on the line.
void progress_begin_rows(const char* action, uint64_t total);
// done rows of total are finished; more_bytes were added since the last
// report (0 where the work does not count them). Every PROGRESS_STRIDE rows
// or every block of output.
[[gnu::cold]] void progress_rows(uint64_t done, uint64_t total, uint64_t more_bytes);

// Work on total pages begins; action names it on the line.
void progress_begin_pages(const char* action, uint64_t total);
// done pages of the total are made; more_bytes of output were added since
// the last report. Once a page.
void progress_pages(uint64_t done, uint64_t more_bytes);

// The workshop planner's search of the plates of up to plate_limit holes
// begins. It cannot tell how many passes over the pairs of plates it will
// need, each deciding from what the ones before found, so the line shows
// the pass and how far it has come, and no time left.
void progress_begin_pair_search(uint64_t plate_limit);
// The search's pass-th pass has visited done of its total pairs. Every so
// many pairs.
void progress_search_pairs(uint64_t pass, uint64_t done, uint64_t total);

// The long work is over: the line goes, and the next run starts afresh.
void progress_end();

}  // namespace io

#endif  // IO_PROGRESS_H_
