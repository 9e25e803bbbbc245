// Fuzzes vernier-plates' reading of VERNIER.OUT with any file at all, and
// everything it then makes of a table it accepts: the analysis, the console
// summary, the drilling list and the drawing. A table that is accepted must
// hold what the reader promises: rows in ascending order within the turn,
// holes on their plates and in line by the alignment rule, no row missing
// where a pair of holes is in line (a planned table: a row for every
// division, its pair in line at the crank's position within the error the
// table states), totals that match the rows.
//
// Input: a unit choice, then the bytes of the file.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plates/input/drilling_setup.h"
#include "plates/reader/drilling_summary.h"
#include "plates/reader/table_analysis.h"
#include "plates/reader/table_reader.h"
#include "plates/render/drilling_list.h"
#include "plates/render/plate_drawing.h"
#include "reference/plain_scan.h"
#include "table/alignment.h"

using plates::input::DrillingSetup;
using plates::input::make_drilling_setup;
using plates::reader::describe_table_fault;
using plates::reader::DivisionTable;
using plates::reader::TableAnalyser;
using plates::reader::TableAnalysis;
using plates::reader::TableRow;
using reference::first_aligned_pair_plain;
using table::plate_pitches;
using table::PlatePitches;

namespace {

// Whether a planned table's row has its pair in line at the crank's
// position within the error the header states, worked out here from the
// definitions: the pair's angle j/A - k/B against (d*R mod N)/N of a crank
// turn, over A*B*N, and off/turn crank turns are off/turn*1296000/R seconds
// of arc at the work.
bool planned_row_in_line(const DivisionTable& t, const TableRow& row) {
  using u128 = unsigned __int128;
  const u128 turn = static_cast<u128>(t.letter_holes) * t.number_holes * t.divisions;
  const u128 pair = (static_cast<u128>(row.holes.letter) * t.number_holes * t.divisions + turn -
                     static_cast<u128>(row.holes.number) * t.letter_holes * t.divisions) %
                    turn;
  const u128 crank =
      static_cast<u128>(row.division) * t.ratio % t.divisions * t.letter_holes * t.number_holes;
  const u128 apart = pair > crank ? pair - crank : crank - pair;
  const u128 off = apart < turn - apart ? apart : turn - apart;
  return off * 1296000 * 100 <= static_cast<u128>(t.largest_error_centiarcsec) * t.ratio * turn;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const bool inch = (take_byte(in) & 1) != 0;
  const std::string file = take_rest(in);

  FILE* stream = file.empty() ? std::fopen("/dev/null", "rb")
                              : fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
  FUZZ_CHECK(stream != nullptr);
  DivisionTable table;
  std::vector<TableRow> rows;
  TableAnalyser analyser;
  const plates::fault::Status read = parse_division_table(
      stream, "VERNIER.OUT", &table, [&](const DivisionTable& t, const TableRow& r) {
        analyser.add_row(t, r);
        rows.push_back(r);
      });
  std::fclose(stream);
  if (!read) {
    FUZZ_CHECK(!read.fault().message.empty());
    FUZZ_CHECK(describe_table_fault(read.fault()).rfind("VERNIER.OUT", 0) == 0);
    return 0;
  }

  FUZZ_CHECK(table.divisions >= 2);
  FUZZ_CHECK(table.letter_holes >= 2 && table.letter_holes <= UINT32_MAX);
  FUZZ_CHECK(table.number_holes >= 2 && table.number_holes <= UINT32_MAX);
  const PlatePitches p = plate_pitches(table.divisions, table.letter_holes, table.number_holes);
  std::set<uint64_t> letters, numbers;
  uint64_t expected = 0;
  // Every division without a row is one that no pair reaches, by the plain
  // scan where the plates are small enough for it.
  const bool small = table.letter_holes * table.number_holes <= 4096;
  auto unreached = [&](uint64_t first, uint64_t last) {
    for (uint64_t d = first; small && d <= last && d < first + 64; ++d) {
      FUZZ_CHECK(!first_aligned_pair_plain(p, d).has_value());
    }
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const TableRow& row = rows[i];
    FUZZ_CHECK(row.division <= table.divisions);
    FUZZ_CHECK(i == 0 || row.division > rows[i - 1].division);
    FUZZ_CHECK(row.holes.letter < table.letter_holes && row.holes.number < table.number_holes);
    if (table.planned) {
      FUZZ_CHECK(row.division == expected);
      FUZZ_CHECK(planned_row_in_line(table, row));
    } else {
      FUZZ_CHECK(
          holes_aligned(p, division_angle(p, row.division), row.holes.letter, row.holes.number));
      if (row.division > expected) unreached(expected, row.division - 1);
    }
    expected = row.division + 1;
    letters.insert(row.holes.letter);
    numbers.insert(row.holes.number);
  }
  if (expected <= table.divisions) {
    FUZZ_CHECK(!table.planned);
    unreached(expected, table.divisions);
  }
  FUZZ_CHECK(letters.size() == table.letter_total && table.letter_used.size() == letters.size());
  FUZZ_CHECK(numbers.size() == table.number_total && table.number_used.size() == numbers.size());
  FUZZ_CHECK(table.letter_used.holes() == std::vector<uint64_t>(letters.begin(), letters.end()));
  FUZZ_CHECK(table.number_used.holes() == std::vector<uint64_t>(numbers.begin(), numbers.end()));

  const TableAnalysis analysis = analyser.result(table);
  FUZZ_CHECK(analysis.division_count == uint64_t{table.divisions} + 1);
  FUZZ_CHECK(analysis.reachable == rows.size());
  const auto made = make_drilling_setup(inch ? 3.0 : 80.0, std::nullopt, inch);
  FUZZ_CHECK(made.ok());
  const DrillingSetup& setup = *made;
  const plates::fault::Status clear = check_drill_clearance(analysis.plates, setup);
  FUZZ_CHECK(clear.ok() || clear.fault().field == "drill");
  FUZZ_CHECK(!drilling_summary("VERNIER.OUT", table, analysis, setup).empty());
  FUZZ_CHECK(!drilling_list_csv(analysis.plates, setup).empty());
  FUZZ_CHECK(!plate_drawing_svg("VERNIER.OUT", analysis.plates, setup).empty());
  return 0;
}
