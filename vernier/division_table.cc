// The division table file: see division_table.h.
#include "vernier/division_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "console/console_io.h"
#include "io/atomic_output.h"
#include "io/progress.h"
#include "vernier/alarm.h"
#include "vernier/solver_state.h"

using console::con_printf;
using io::AtomicOutput;
using io::finish_outputs;
using io::hold_signals_until_exit;
using io::place_outputs;
using io::progress_rows;
using table::format_row;
using table::plate_pitches;
using table::PlatePitches;
using table::row_capacity;
using table::TABLE_FILE_NAME;
using table::TABLE_FOOTER;
using table::TABLE_HEADER;
using table::TableCounts;
using table::TableLine;

namespace vernier {

namespace {

// A table runs to megabytes. Its rows go to the stream in chunks of this
// size, each one system call; at 64 KiB the calls of a 50 MB table cost a
// few percent of the run.
constexpr size_t ROW_CHUNK_SIZE = 1 << 18;

uint64_t holes_used(const std::vector<uint8_t>& record) {
  return static_cast<uint64_t>(std::count(record.begin(), record.end(), uint8_t{1}));
}

// Nothing of a table that failed may be left to drill from: the new table
// was never put in place (the caller has discarded it), the old one is as it
// was, the user is told and the run ends.
[[noreturn]] void fail_to_write() {
  con_printf("FAILED TO WRITE OUTPUT FILE: %s\n", TABLE_FILE_NAME);
  sound_alarm(ALARM_FREQUENCY_HZ, ALARM_DURATION_MS);
  std::exit(EXIT_FAILURE);
}

bool write_lines(FILE* out, std::span<const TableLine> lines, const TableCounts& counts) {
  return fputs(table_lines_text(lines, counts).c_str(), out) >= 0;
}

}  // namespace

bool write_division_rows(FILE* out, const PlatePitches& p, PairFinder pair_finder,
                         std::vector<uint8_t>& letter_hole_used,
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
  const bool rows_written = for_each_division_row(p, pair_finder, [&](const DivisionRow& r) {
    letter_hole_used[r.holes.letter] = 1;
    number_hole_used[r.holes.number + 1] = 1;
    used += format_row(chunk + used, r.division, r.angle, r.holes.letter, r.holes.number);
    if (used >= ROW_CHUNK_SIZE) progress_rows(r.division + 1, p.divisions + uint64_t{1}, used);
    return used < ROW_CHUNK_SIZE || flush_chunk();
  });
  return rows_written && flush_chunk();
}

void write_division_table(PairFinder pair_finder) {
  SolverState& s = solver_state;
  const PlatePitches p = plate_pitches(s.N, s.A, s.B);
  // The table goes to a file beside VERNIER.OUT that replaces it only once
  // it is whole. Failing to create that file is failing to open the table:
  // the folder, or the old file, may not be written.
  AtomicOutput table;
  std::string why;
  if (!table.open(TABLE_FILE_NAME, &why)) {
    con_printf("FAILED TO OPEN OUTPUT FILE: %s\n", TABLE_FILE_NAME);
    sound_alarm(ALARM_FREQUENCY_HZ, ALARM_DURATION_MS);
    std::exit(EXIT_FAILURE);
  }
  s.table_file = table.stream();
  // The rows arrive in whole chunks, so a stream buffer would only copy
  // them: unbuffered, each chunk goes straight to the system, and only the
  // lines before and after the rows take a call each.
  setvbuf(s.table_file, nullptr, _IONBF, 0);

  FILE* out = s.table_file;
  TableCounts counts;
  counts.divisions = s.N;
  counts.total_holes = s.A + s.B;
  counts.letter_holes = s.A;
  counts.number_holes = s.B;
  bool written = write_lines(out, TABLE_HEADER, counts) &&
                 write_division_rows(out, p, pair_finder, s.letter_hole_used, s.number_hole_used);
  if (written) {
    s.letter_holes_drilled = holes_used(s.letter_hole_used);
    s.number_holes_drilled = holes_used(s.number_hole_used);
    counts.letter_holes_drilled = s.letter_holes_drilled;
    counts.number_holes_drilled = s.number_holes_drilled;
    written = write_lines(out, TABLE_FOOTER, counts);
  }
  s.table_file = nullptr;
  // The console line that follows promises a complete file, so the data must
  // be on the disk and the file in place. A write, the sync, the close or the
  // rename that fails is a table that was not written.
  if (!written) table.discard();
  AtomicOutput* const outputs[] = {&table};
  size_t failed = 0;
  if (!written || !finish_outputs(outputs, &failed, &why)) fail_to_write();
  // From the rename to the end, the signals that would end the run are
  // held: it ends with the table in place and its status, or without it.
  hold_signals_until_exit();
  if (!place_outputs(outputs, &failed, &why)) fail_to_write();
}

}  // namespace vernier
