// The meaning of a table: see table_analysis.h.
#include "plates/reader/table_analysis.h"

#include <cmath>
#include <utility>

#include "table/x87_extended.h"
#include "workshop/work_tolerance.h"

using plates::render::PlatesToDrill;
using table::Extended;
using table::extended_abs;
using workshop::ARCSEC_PER_TURN;

namespace plates::reader {

namespace {

using Wide = __int128;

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
  // With the holes on their plates and the division within the turn, as the
  // reader makes sure, e lies in (-M, 2M]: a step or two, not a division,
  // brings it into range, once for every one of millions of rows.
  if (e <= -m || e > 2 * m) e %= m;
  if (e < 0) e += m;
  if (e >= m) e -= m;
  if (2 * e > m) e -= m;
  return TurnFraction{e, m};
}

// In x87's steps, the build's Extended (table/x87_extended.h), so that the
// figures printed are x86-64's on any machine.
Extended arcsec(const TurnFraction& e) {
  return static_cast<Extended>(e.numerator) * static_cast<Extended>(ARCSEC_PER_TURN) /
         static_cast<Extended>(e.denominator);
}

render::PlateDrilling plate_drilling(const DivisionTable& table, render::Plate plate) {
  const HoleSet& used = holes_used(table, plate);
  return plate_drilling_of(plate, used.plate_holes(), used.holes());
}

}  // namespace

render::PlatesToDrill plates_to_drill(const DivisionTable& table) {
  return PlatesToDrill{table.divisions, table.ratio, plate_drilling(table, render::Plate::LETTER),
                       plate_drilling(table, render::Plate::NUMBER)};
}

long double row_error_arcsec(const DivisionTable& table, const TableRow& row) {
  return static_cast<long double>(arcsec(row_error(table, row)) /
                                  static_cast<Extended>(table.ratio));
}

bool row_is_exact(const DivisionTable& table, const TableRow& row) {
  return row_error(table, row).numerator == 0;
}

RowVisitor TableAnalyser::visitor() {
  return [this](const DivisionTable& table, const TableRow& row) { add_row(table, row); };
}

void TableAnalyser::add_unreachable(uint64_t first, uint64_t last) {
  ++analysis_.unreachable_ranges;
  if (analysis_.unreachable.size() < MAX_KEPT_RANGES)
    analysis_.unreachable.push_back({first, last});
}

void TableAnalyser::add_row(const DivisionTable& table, const TableRow& row) {
  ++analysis_.reachable;
  if (row.division > expected_) add_unreachable(expected_, row.division - 1);
  expected_ = row.division + 1;
  const TurnFraction e = row_error(table, row);
  if (e.numerator == 0) return;
  ++analysis_.inexact;
  // An error at the crank is R times smaller at the work.
  const auto error =
      static_cast<long double>(extended_abs(arcsec(e)) / static_cast<Extended>(table.ratio));
  if (error > analysis_.largest_error_arcsec) {
    analysis_.largest_error_arcsec = error;
    analysis_.worst_division = row.division;
  }
}

TableAnalysis TableAnalyser::result(const DivisionTable& table) const {
  TableAnalyser last = *this;
  if (last.expected_ <= table.divisions) last.add_unreachable(last.expected_, table.divisions);
  TableAnalysis t = std::move(last.analysis_);
  t.plates = plates_to_drill(table);
  t.division_count = static_cast<uint64_t>(table.divisions) + 1;
  return t;
}

fault::Status read_and_analyse_table(const std::string& path, DivisionTable* table,
                                     TableAnalysis* analysis) {
  TableAnalyser analyser;
  if (fault::Status read = read_division_table(path, table, analyser.visitor()); !read) {
    return read;
  }
  *analysis = analyser.result(*table);
  return {};
}

}  // namespace plates::reader
