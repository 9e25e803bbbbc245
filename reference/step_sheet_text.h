// A reader of a step sheet's text, for the tests: the pages that
// `pdftotext -layout` gives of the PDF, and on them the steps as a
// machinist reads them. A step is a division, its angle in degrees, minutes
// and seconds, the whole crank turns where the sheet has that column, and
// the pair of holes (or "not reached"); several steps may share a line of
// text where the sheet sets them in columns.
#ifndef REFERENCE_STEP_SHEET_TEXT_H_
#define REFERENCE_STEP_SHEET_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reference {

struct SheetTextStep {
  uint64_t division;
  std::string angle;              // as printed: 12°30'00.00"
  std::optional<uint64_t> turns;  // where the sheet has the column
  std::string holes;              // empty for "not reached"
};

struct SheetTextPage {
  uint64_t page = 0;  // from "page k of n"; 0 when the page does not say
  uint64_t pages = 0;
  std::vector<SheetTextStep> steps;  // in the order the text gives them
  bool full_turn = false;            // the note that the last division is division 0 again
  std::string text;                  // the page's whole text
};

// The angle of division d of N as a sheet and a step list print it, worked
// out here: hundredths of a second of arc, rounded half up, "12°30'00.00"".
std::string expected_division_angle(uint64_t d, uint64_t n);

// The pages of the text, split at form feeds. with_turns: the steps have a
// turns column. A line that starts like a step but does not read as one
// makes the page's text unreadable: *error says where.
std::vector<SheetTextPage> read_step_sheet_text(const std::string& text, bool with_turns,
                                                std::string* error);

}  // namespace reference

#endif  // REFERENCE_STEP_SHEET_TEXT_H_
