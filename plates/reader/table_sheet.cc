// A table's step sheet: see table_sheet.h.
#include "plates/reader/table_sheet.h"

#include <utility>

#include "plates/input/outside_text.h"
#include "plates/render/division_steps.h"

namespace plates::reader {

fault::Status step_sheet_for_table(const std::string& path, const DivisionTable& table,
                                   const TableAnalysis& analysis, const input::DrillingSetup& setup,
                                   input::StepRange range, render::StepSheet* sheet) {
  render::SheetPlan plan{"From " + input::printable_text(path) + ".",
                         table.divisions,
                         table.ratio,
                         &analysis.plates.letter,
                         &analysis.plates.number,
                         analysis.inexact == 0,
                         analysis.largest_error_arcsec,
                         analysis.inexact,
                         analysis.reachable,
                         analysis.worst_division,
                         analysis.unreachable,
                         analysis.unreachable_ranges > analysis.unreachable.size(),
                         setup};
  render::StepSheet s = step_sheet_words(plan);
  s.range = range;
  const uint64_t divisions = table.divisions, ratio = table.ratio;
  // The rows come in ascending order of division, each once; a division
  // without a row is one the plates do not reach. The turns are the table's
  // own, which the reader has checked row by row against where each pair
  // puts the crank (a table with a Turns column has a row for every
  // division).
  s.steps = [path, divisions, ratio, range](const render::StepVisitor& visit) -> fault::Status {
    uint64_t next = range.from;  // the division of the next step
    auto up_to = [&](uint64_t last) {
      for (; next <= last; ++next) visit({next, 0, ""});
    };
    DivisionTable again;
    auto row_visit = [&](const DivisionTable&, const TableRow& row) {
      if (row.division < range.from || row.division > range.to) return;
      if (row.division > next) up_to(row.division - 1);
      visit({next, row.turns,
             render::two_plate_step(row.division, divisions, ratio > 1, row.turns, row.holes, true)
                 .holes});
      ++next;
    };
    if (const fault::Status read = read_division_table(path, &again, row_visit); !read) {
      return fault::Fault{"", describe_table_fault(read.fault())};
    }
    if (again.divisions != divisions || again.ratio != ratio) {
      return fault::Fault{"",
                          input::printable_text(path) + ": the table changed after it was checked"};
    }
    up_to(range.to);
    return {};
  };
  // The steps' own failure is said whole, the table's name and line in it.
  if (fault::Status measured = measure_steps(&s); !measured) return measured;
  *sheet = std::move(s);
  return {};
}

}  // namespace plates::reader
