// The step sheet's paper and range: see sheet_options.h.
#include "plates/input/sheet_options.h"

#include <cctype>

namespace plates::input {

namespace {

// Turns the typed paper and step range into checked values, returning a failure as a fault that
// names the option to blame. Each end of the range is read as bare digits and held to the number
// of divisions before the two are compared; the size check then works on a range already in order.
std::optional<uint64_t> whole_number(const std::string& text) {
  // Nineteen digits reach at most 9999999999999999999, below the 64-bit limit of
  // 18446744073709551615, so the sum below cannot wrap. Leading zeros count towards the nineteen.
  if (text.empty() || text.size() > 19) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

}  // namespace

fault::Result<Paper> parse_paper(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "a4") return Paper::A4;
  if (lower == "letter") return Paper::LETTER;
  return fault::Fault{"paper", "--paper " + text + ": the paper is a4 or letter"};
}

fault::Status step_sheet_size_fault(StepRange range) {
  // Both ends count, so 0 to 12 is 13 steps. The subtraction is unsigned and needs from at most
  // to, which make_step_range ensures.
  const uint64_t steps = range.to - range.from + 1;
  if (steps <= STEP_SHEET_STEPS_MAX) return {};
  return fault::Fault{
      "pdf", "--pdf: divisions " + std::to_string(range.from) + " to " + std::to_string(range.to) +
                 " are " + std::to_string(steps) + " steps, and a step sheet prints at most " +
                 std::to_string(STEP_SHEET_STEPS_MAX) +
                 " (some 100,000 pages): print it in parts with " + "--from and --to"};
}

fault::Result<StepRange> make_step_range(const std::optional<std::string>& from,
                                         const std::optional<std::string>& to, uint64_t divisions) {
  StepRange r{0, divisions};
  const std::string span = "a division from 0 to " + std::to_string(divisions);
  if (from) {
    auto value = whole_number(*from);
    if (!value || *value > divisions) {
      return fault::Fault{"from", "--from " + *from + ": the first step must be " + span};
    }
    r.from = *value;
  }
  if (to) {
    auto value = whole_number(*to);
    if (!value || *value > divisions) {
      return fault::Fault{"to", "--to " + *to + ": the last step must be " + span};
    }
    r.to = *value;
  }
  // Needed after the two checks above, since one end alone can already be out of order: --from 5
  // with a --to of 3.
  if (r.from > r.to) {
    return fault::Fault{"from", "--from " + std::to_string(r.from) + " is beyond --to " +
                                    std::to_string(r.to) + ": the range would print no step"};
  }
  return r;
}

}  // namespace plates::input
