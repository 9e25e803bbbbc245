// What the step sheet is asked for: the paper it is printed on, and the
// range of divisions whose steps it prints, read and checked before any
// work (the sheet itself is render/step_sheet.h's).
#ifndef PLATES_INPUT_SHEET_OPTIONS_H_
#define PLATES_INPUT_SHEET_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>

#include "plates/fault/fault.h"

namespace plates::input {

enum class Paper { A4, LETTER };

// "a4" or "letter", in any case; else the fault of the "paper".
fault::Result<Paper> parse_paper(const std::string& text);

// The divisions a sheet prints, both ends included.
struct StepRange {
  uint64_t from;
  uint64_t to;
};

// Checks --from and --to as given (whole numbers from 0 to N, from at most
// to; absent: 0 and N) and makes the range; else the fault of the "from" or
// the "to", a first step beyond the last being the "from"'s.
fault::Result<StepRange> make_step_range(const std::optional<std::string>& from,
                                         const std::optional<std::string>& to, uint64_t divisions);

// The most steps one PDF step sheet prints, about 100,000 pages: the PDF's
// index of its pages grows with them (some 80 bytes a page), and a larger
// sheet, which no one prints whole, is made in parts with --from and --to so
// that a sheet takes under 30 MB however many divisions the plan has.
constexpr uint64_t STEP_SHEET_STEPS_MAX = 12000000;

// The fault of the "pdf" when the range holds more steps than one sheet
// prints.
fault::Status step_sheet_size_fault(StepRange range);

}  // namespace plates::input

#endif  // PLATES_INPUT_SHEET_OPTIONS_H_
