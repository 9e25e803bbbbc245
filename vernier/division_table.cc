// The division table file: see division_table.h.
#include "vernier/division_table.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdlib>
#include <memory>

#include "console/console_io.h"
#include "vernier/alarm.h"
#include "vernier/progress.h"
#include "vernier/solver_state.h"

const char* const TABLE_FILE_NAME = "VERNIER.OUT";

namespace {

// A table runs to megabytes. Its rows go to the stream in chunks of this
// size, each one system call; at 64 KiB the calls of a 50 MB table cost a
// few percent of the run.
constexpr size_t ROW_CHUNK_SIZE = 1 << 18;

uint64_t holes_used(const std::vector<uint8_t>& record) {
  return static_cast<uint64_t>(std::count(record.begin(), record.end(), uint8_t{1}));
}

// Nothing of a table that failed may be left to drill from: the file goes,
// the user is told and the run ends.
[[noreturn]] void fail_to_write() {
  con_printf("FAILED TO WRITE OUTPUT FILE: %s\n", TABLE_FILE_NAME);
  sound_alarm(ALARM_FREQUENCY_HZ, ALARM_DURATION_MS);
  std::remove(TABLE_FILE_NAME);
  std::exit(EXIT_FAILURE);
}

bool write_header(FILE* out, uint32_t N, uint64_t A, uint64_t B) {
  return fprintf(out, "DATA FOR %" PRIu32 " DIVISION TWO PLATE VERNIER\n\n", N) >= 0 &&
         fprintf(out, "Total number of holes = %" PRIu64 "\n\n", A + B) >= 0 &&
         fprintf(out, "Assume holes in plate with %" PRIu64 " holes are labeled with LETTERS.\n",
                 A) >= 0 &&
         fprintf(out, "Assume holes in plate with %" PRIu64 " holes are labeled with NUMBERS.\n",
                 B) >= 0 &&
         fputs(
             "Either plate can be the movable plate.\n"
             "Assume 'A' and '1' holes are aligned initially.\n"
             "To reverse the direction of rotation, read the list backwards.\n\n"
             "Division  Angle(deg)  Holes to Align\n\n",
             out) >= 0;
}

}  // namespace

void build_hole_label(uint64_t j, uint64_t k, std::string& label) {
  label.assign(1, LABEL_ALPHABET[j % LABEL_CYCLE]);
  label.append(j / LABEL_CYCLE, '\'');
  char number[24];
  const auto end = std::to_chars(number, number + sizeof number, k + 1).ptr;
  label.append(number, end);
}

bool write_division_rows(FILE* out, const PlatePitches& p, std::vector<uint8_t>& letter_hole_used,
                         std::vector<uint8_t>& number_hole_used) {
  letter_hole_used.assign(p.letter_holes, 0);
  number_hole_used.assign(p.number_holes + 1, 0);
  // Each row is formatted in place at the end of a chunk, which goes to the
  // stream once it is full; the slack past the chunk holds any one row.
  const auto buffer =
      std::make_unique_for_overwrite<char[]>(ROW_CHUNK_SIZE + row_capacity(p.letter_holes));
  char* const chunk = buffer.get();
  size_t used = 0;
  auto flush_chunk = [&] {
    const bool ok = fwrite(chunk, 1, used, out) == used;
    used = 0;
    return ok;
  };
  const bool rows_written = for_each_division_row(p, [&](const DivisionRow& r) {
    letter_hole_used[r.holes.letter] = 1;
    number_hole_used[r.holes.number + 1] = 1;
    used += format_row(chunk + used, r.division, r.angle, r.holes.letter, r.holes.number);
    if (used >= ROW_CHUNK_SIZE) progress_rows(r.division + 1, p.divisions + uint64_t{1}, used);
    return used < ROW_CHUNK_SIZE || flush_chunk();
  });
  return rows_written && flush_chunk();
}

void write_division_table() {
  SolverState& s = solver_state;
  const PlatePitches p = plate_pitches(s.N, s.A, s.B);
  // Text mode: a newline is written as this system's line end.
  s.table_file = fopen(TABLE_FILE_NAME, "wt");
  if (s.table_file == nullptr) {
    con_printf("FAILED TO OPEN OUTPUT FILE: %s\n", TABLE_FILE_NAME);
    sound_alarm(ALARM_FREQUENCY_HZ, ALARM_DURATION_MS);
    std::exit(EXIT_FAILURE);  // which closes every open stream
  }
  // The rows arrive in whole chunks, so a stream buffer would only copy
  // them: unbuffered, each chunk goes straight to the system, and only the
  // lines before and after the rows take a call each.
  setvbuf(s.table_file, nullptr, _IONBF, 0);

  FILE* out = s.table_file;
  bool written = write_header(out, s.N, s.A, s.B) &&
                 write_division_rows(out, p, s.letter_hole_used, s.number_hole_used);
  if (written) {
    s.letter_holes_drilled = holes_used(s.letter_hole_used);
    s.number_holes_drilled = holes_used(s.number_hole_used);
    written = fprintf(out, "\nTotal holes to drill on letter plate = %" PRIu64 "\n",
                      s.letter_holes_drilled) >= 0 &&
              fprintf(out, "Total holes to drill on number plate = %" PRIu64 "\n",
                      s.number_holes_drilled) >= 0;
  }
  // The console line that follows promises a complete file, so the data must
  // have reached the system, not only the stream's buffer.
  written = fflush(out) == 0 && written && !ferror(out);
  written = fclose(out) == 0 && written;
  s.table_file = nullptr;
  if (!written) fail_to_write();
}
