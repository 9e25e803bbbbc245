// Fuzzes the planner: the plate search and the table rows for random N, and
// the fast hole finder on random plans, against the plain scan of the
// alignment rule wherever the plain scan is cheap enough to run.
//
// Input: a mode byte, then the numbers of that mode.
//   mode 0: N below 20000. The whole plan: the search into a SolverState,
//           then the rows of its table, walked and written, against the
//           plain scan and printf.
//   mode 1: one division of any plan (N, A, B of up to 32 bits, plates of
//           the search's own shape or of none).
//   mode 2: the coverage test of a small plan.
//   mode 3: a table row for any division, angle and pair of holes,
//           against printf.
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "reference/plain_scan.h"
#include "reference/row_text.h"
#include "table/alignment.h"
#include "table/row_format.h"
#include "vernier/coverage.h"
#include "vernier/division_table.h"
#include "vernier/hole_finder.h"
#include "vernier/hole_lattice.h"
#include "vernier/number_hole_search.h"
#include "vernier/plate_search.h"
#include "vernier/solver_state.h"

using reference::build_hole_label;
using reference::check_coverage_plain;
using reference::first_aligned_pair_plain;
using reference::format_row_start;
using table::format_row;
using table::plate_pitches;
using table::PlatePitches;
using table::row_capacity;
using table::ROW_START_CAPACITY;
using vernier::check_coverage;
using vernier::cursor_first_pair;
using vernier::DivisionCursor;
using vernier::DivisionRow;
using vernier::FinderStrategy;
using vernier::first_number_hole;
using vernier::first_pair_by_letter_holes;
using vernier::HoleLattice;
using vernier::make_hole_lattice;
using vernier::SolverState;
using workshop::HolePair;

namespace {

// Above this N one search and table takes too long for a fuzzer's input.
constexpr uint32_t kMaxSearchDivisions = 20000;
// Rule evaluations allowed to the plain scan for one input.
constexpr uint64_t kPlainBudget = 2'000'000;
// A division with no pair in line costs the finder a pass over the letter
// holes (or over the gcd of the plates); plans beyond this are skipped.
constexpr uint64_t kMaxLetterPass = 1'000'000;
// Up to this N the search itself is repeated with the plain coverage test.
constexpr uint32_t kMaxPlainSearchDivisions = 60;

// One row of the table as printf writes it.
std::string printf_row(uint64_t division, double angle, const std::string& label) {
  std::vector<char> text(512 + label.size());
  const int length = std::snprintf(text.data(), text.size(), "%8" PRIu64 "  %10.4f  %14s\n",
                                   division, angle, label.c_str());
  FUZZ_CHECK(length > 0 && static_cast<size_t>(length) < text.size());
  return std::string(text.data(), static_cast<size_t>(length));
}

void whole_plan(FuzzInput& in) {
  const auto n = static_cast<uint32_t>(2 + take_number(in, 2) % (kMaxSearchDivisions - 2));
  static SolverState state;
  state.N = n;
  run_plate_search(state, check_coverage);

  if (n == 2) {
    FUZZ_CHECK(state.best_total == state.no_solution);
    return;
  }
  // From 3 on, A = N - 1 with B = N*(N - 1) always covers the turn.
  FUZZ_CHECK(state.best_total != state.no_solution);
  const uint64_t a = state.best_A;
  const uint64_t b = state.best_B;
  FUZZ_CHECK(a >= 2 && a < n && b == uint64_t{n} * a / (n - a) && b != a);
  FUZZ_CHECK(state.best_total == a + b);
  FUZZ_CHECK(check_coverage(n, a, b) == 0);
  if (n <= kMaxPlainSearchDivisions) {
    // The search itself with the plain coverage test, from a zero-filled
    // record.
    SolverState plain{};
    plain.N = n;
    run_plate_search(plain, check_coverage_plain);
    FUZZ_CHECK(plain.best_A == a && plain.best_B == b && plain.best_total == state.best_total);
  } else if (uint64_t{n} * a * b <= kPlainBudget) {
    FUZZ_CHECK(check_coverage_plain(n, a, b) == 0);
  }
  if (state.best_total > n) return;

  // The table: a row for every division 0 to N, the plain scan's pair in
  // each where that is cheap, and only holes of the plates recorded.
  const uint64_t letter = std::min(a, b), number = std::max(a, b);
  const PlatePitches p = plate_pitches(n, letter, number);
  const bool plain_rows = (uint64_t{n} + 1) * letter * number <= kPlainBudget;
  uint64_t expected = 0;
  std::string printed;  // the rows as printf writes them
  std::string label;
  FUZZ_CHECK(for_each_division_row(p, cursor_first_pair, [&](const DivisionRow& row) {
    FUZZ_CHECK(row.division == expected);
    ++expected;
    FUZZ_CHECK(row.angle == division_angle(p, row.division));
    FUZZ_CHECK(row.holes.letter < letter && row.holes.number < number);
    FUZZ_CHECK(holes_aligned(p, row.angle, row.holes.letter, row.holes.number));
    if (plain_rows) FUZZ_CHECK(row.holes == first_aligned_pair_plain(p, row.division));
    build_hole_label(row.holes.letter, row.holes.number, label);
    printed += printf_row(row.division, row.angle, label);
    return true;
  }));
  FUZZ_CHECK(expected == uint64_t{n} + 1);

  // The rows as the table writes them, byte for byte those of printf.
  char* written = nullptr;
  size_t written_size = 0;
  FILE* out = open_memstream(&written, &written_size);
  FUZZ_CHECK(out != nullptr);
  std::vector<uint8_t> letter_used, number_used;
  FUZZ_CHECK(write_division_rows(out, p, cursor_first_pair, letter_used, number_used));
  std::fclose(out);
  FUZZ_CHECK(std::string(written, written_size) == printed);
  std::free(written);
  FUZZ_CHECK(letter_used.size() == letter && number_used.size() == number + 1);
  FUZZ_CHECK(number_used[0] == 0 && letter_used[0] == 1 && number_used[1] == 1);
}

// Any division and any angle, as the row formatter and printf write them,
// then the whole row with any pair of holes of a letter plate of up to
// 65536 holes, in a buffer of just the room the row needs.
void row_start(FuzzInput& in) {
  const uint64_t division = take_number(in, 8);
  const double angle = take_double(in);
  char start[ROW_START_CAPACITY];
  const size_t length = format_row_start(start, division, angle);
  FUZZ_CHECK(length <= ROW_START_CAPACITY);
  const std::string row = printf_row(division, angle, "");
  FUZZ_CHECK(std::string(start, length) == row.substr(0, row.size() - 15));

  const uint64_t j = take_number(in, 2);
  const uint64_t k = take_number(in, 8);
  std::string label;
  build_hole_label(j, k, label);
  std::vector<char> text(row_capacity(j + 1));
  const size_t row_length = format_row(text.data(), division, angle, j, k);
  FUZZ_CHECK(std::string(text.data(), row_length) == printf_row(division, angle, label));
}

// A plate count of at least 2: small most of the time, since that is where
// the plain scan can check the answer, any 32-bit count otherwise.
uint64_t plate_count(FuzzInput& in) {
  const uint8_t size_class = take_byte(in);
  const uint64_t raw = take_number(in, 4);
  if (size_class < 160) return 2 + raw % 500;
  if (size_class < 224) return 2 + raw % 100000;
  return 2 + raw % (uint64_t{UINT32_MAX} - 1);
}

void one_division(FuzzInput& in) {
  const uint8_t shape = take_byte(in);
  auto n = static_cast<uint32_t>(take_number(in, 4));
  if (take_byte(in) < 192) n %= 5000;
  n = std::max<uint32_t>(n, 2);
  uint64_t a = plate_count(in);
  uint64_t b = plate_count(in);
  switch (shape % 4) {
    case 1:  // the search's own candidate
      if (n < 3) return;
      a = 2 + a % (n - 2);
      b = uint64_t{n} * a / (n - a);
      break;
    case 2:  // the number plate a multiple of the letter plate
      b = a * (1 + b % 16);
      break;
    case 3:  // the letter plate a divisor of N
      a = std::max<uint64_t>(2, std::gcd(uint64_t{n}, a));
      break;
    default:
      break;
  }
  if (b < 2 || a == b) return;
  const uint64_t i = take_number(in, 4) % (uint64_t{n} + 1);

  const PlatePitches p = plate_pitches(n, a, b);
  const HoleLattice lattice = make_hole_lattice(p);
  if ((lattice.strategy == FinderStrategy::LETTER_HOLES ? a : lattice.plates_gcd) > kMaxLetterPass)
    return;
  const bool plain_is_cheap = a <= kPlainBudget && b <= kPlainBudget / a;
  const std::optional<HolePair> fast = cursor_first_pair(division_cursor(lattice, i));
  if (fast) {
    FUZZ_CHECK(fast->letter < a && fast->number < b);
    FUZZ_CHECK(holes_aligned(p, division_angle(p, i), fast->letter, fast->number));
  }
  if (plain_is_cheap) FUZZ_CHECK(fast == first_aligned_pair_plain(p, i));
  // Windows of many multiples: against the letter holes tried in order,
  // where few come before the first in line.
  if (!plain_is_cheap && lattice.strategy != FinderStrategy::LETTER_HOLES &&
      static_cast<table::Extended>(lattice.letter_period) <= 1000 * lattice.window) {
    FUZZ_CHECK(fast == first_pair_by_letter_holes(p, division_angle(p, i)));
  }

  // The number hole of one letter hole, against a scan of the whole plate.
  if (b <= kPlainBudget) {
    const uint64_t j = fast ? fast->letter : take_number(in, 4) % a;
    const double theta = division_angle(p, i);
    std::optional<uint64_t> scanned;
    for (uint64_t k = 0; k < b && !scanned; ++k) {
      if (holes_aligned(p, theta, j, k)) scanned = k;
    }
    FUZZ_CHECK(first_number_hole(p, theta, j) == scanned);
  }

  // The cursor carried from division i agrees with a fresh look at each.
  DivisionCursor cursor = division_cursor(lattice, i);
  for (uint64_t d = i; d <= n && d < i + 8; ++d, advance_cursor(cursor)) {
    FUZZ_CHECK(cursor.division == d);
    FUZZ_CHECK(cursor.angle == division_angle(p, d));
    FUZZ_CHECK(cursor_first_pair(cursor) == cursor_first_pair(division_cursor(lattice, d)));
  }
}

void coverage(FuzzInput& in) {
  const auto n = static_cast<uint32_t>(3 + take_number(in, 2) % 2000);
  const uint64_t a = 2 + take_number(in, 2) % (n - 2);
  uint64_t b = take_byte(in) < 128 ? uint64_t{n} * a / (n - a) : 2 + take_number(in, 4) % 5000;
  if (b < 2 || b == a) return;
  const uint8_t fast = check_coverage(n, a, b);
  FUZZ_CHECK(fast == 0 || fast == 1);
  if (uint64_t{n} * a * b <= kPlainBudget) FUZZ_CHECK(fast == check_coverage_plain(n, a, b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  switch (take_byte(in) % 4) {
    case 0:
      whole_plan(in);
      break;
    case 1:
      one_division(in);
      break;
    case 2:
      coverage(in);
      break;
    default:
      row_start(in);
      break;
  }
  return 0;
}
