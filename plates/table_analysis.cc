// The meaning of a table: see table_analysis.h.
#include "plates/table_analysis.h"

#include <cmath>
#include <utility>

namespace {

using Wide = __int128;

constexpr long double ARCSEC_PER_TURN = 360.0L * 3600.0L;

// The row's misalignment as e/M of a turn, e in (-M/2, M/2], M = A*B*N. The
// reader keeps A, B and N below 2^32, so M and every product below are under
// 2^96.
struct TurnFraction {
  Wide numerator;
  Wide denominator;
};

TurnFraction row_error(const DivisionTable& table, const TableRow& row) {
  const Wide n = table.divisions, a = table.letter_holes, b = table.number_holes;
  const Wide m = a * b * n;
  // Where the plates stand at the division: d/N of a turn on the spindle;
  // on a dividing head's crank the part of d*R/N turns left over.
  const Wide d = static_cast<Wide>(row.division) * static_cast<Wide>(table.ratio) % n;
  Wide e = static_cast<Wide>(row.holes.number) * a * n + d * a * b -
           static_cast<Wide>(row.holes.letter) * b * n;
  e %= m;
  if (e < 0) e += m;
  if (2 * e > m) e -= m;
  return TurnFraction{e, m};
}

PlateDrilling plate_drilling(const DivisionTable& table, Plate plate) {
  return plate_drilling_of(plate, plate == Plate::LETTER ? table.letter_holes : table.number_holes,
                           holes_used(table, plate));
}

}  // namespace

PlateDrilling plate_drilling_of(Plate plate, uint64_t holes, std::vector<uint64_t> drilled) {
  PlateDrilling p{plate, holes, std::move(drilled), 0, 0, 0};
  const std::vector<uint64_t>& d = p.drilled;
  if (d.size() < 2) return p;
  for (size_t i = 0; i < d.size(); ++i) {
    const bool last = i + 1 == d.size();
    const uint64_t next = last ? d.front() : d[i + 1];
    const uint64_t steps = last ? p.holes - d[i] + d.front() : d[i + 1] - d[i];
    if (p.nearest_steps == 0 || steps < p.nearest_steps) {
      p.nearest_steps = steps;
      p.nearest_first = d[i];
      p.nearest_second = next;
    }
  }
  return p;
}

long double row_error_arcsec(const DivisionTable& table, const TableRow& row) {
  TurnFraction e = row_error(table, row);
  // An error at the crank is R times smaller at the work.
  return static_cast<long double>(e.numerator) * ARCSEC_PER_TURN /
         static_cast<long double>(e.denominator) / static_cast<long double>(table.ratio);
}

bool row_is_exact(const DivisionTable& table, const TableRow& row) {
  return row_error(table, row).numerator == 0;
}

TableAnalysis analyse_table(const DivisionTable& table) {
  TableAnalysis t{};
  t.letter = plate_drilling(table, Plate::LETTER);
  t.number = plate_drilling(table, Plate::NUMBER);
  t.division_count = static_cast<uint64_t>(table.divisions) + 1;
  t.reachable = table.rows.size();

  uint64_t expected = 0;
  for (const TableRow& row : table.rows) {
    if (row.division > expected) t.unreachable.push_back({expected, row.division - 1});
    expected = row.division + 1;
    if (row_is_exact(table, row)) continue;
    ++t.inexact;
    long double error = std::fabs(row_error_arcsec(table, row));
    if (error > t.largest_error_arcsec) {
      t.largest_error_arcsec = error;
      t.worst_division = row.division;
    }
  }
  if (expected <= table.divisions) t.unreachable.push_back({expected, table.divisions});
  return t;
}
