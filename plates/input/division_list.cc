// The lists of divisions and angles: see division_list.h.
#include "plates/input/division_list.h"

#include <algorithm>
#include <utility>

#include "plates/input/outside_text.h"
#include "plates/units/angle_text.h"
#include "table/table_format.h"
#include "workshop/plan_search.h"

using plates::units::parse_angle;
using table::parse_whole_number;
using workshop::DIVISIONS_MAX;

namespace plates::input {

namespace {

// The comma-separated items of text; an empty item is kept, to be refused.
std::vector<std::string_view> items(std::string_view text) {
  // The views point into the caller's text, which must outlive them. There is always one part at
  // least: "" gives one empty item, and "2,,5" gives three.
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

// An empty text is shown as a pair of quotes, so that the message still has something to point at.
std::string shown(std::string_view text) {
  return text.empty() ? "\"\"" : printable_text(std::string(text));
}

// The fault of the option ("--divisions") under its field ("divisions").
fault::Fault option_fault(std::string_view option, std::string message) {
  // rfind() from position 0 matches only at the start, so two characters are cut only from a name
  // that begins with the dashes.
  return {std::string(option.substr(option.rfind("--", 0) == 0 ? 2 : 0)), std::move(message)};
}

}  // namespace

fault::Result<std::vector<uint64_t>> parse_division_list(std::string_view option,
                                                         std::string_view text) {
  std::vector<uint64_t> divisions;
  const std::string prefix = std::string(option) + " " + shown(text) + ": ";
  const std::string whole = "each N must be a whole number from 2 to " +
                            std::to_string(DIVISIONS_MAX) + ", or a range of them as 2-100";
  uint64_t count = 0;
  for (const std::string_view item : items(text)) {
    const size_t dash = item.find('-');
    // Without a dash both ends are the whole item, so 127 is handled as the range 127 to 127.
    const std::string_view low_text = item.substr(0, dash);
    const std::string_view high_text =
        dash == std::string_view::npos ? item : item.substr(dash + 1);
    const auto low = parse_whole_number(low_text, 2, DIVISIONS_MAX);
    const auto high = parse_whole_number(high_text, 2, DIVISIONS_MAX);
    if (!low || !high) return option_fault(option, prefix + shown(item) + ": " + whole);
    if (*high < *low) {
      return option_fault(option, prefix + shown(item) + ": the range runs downwards");
    }
    // Counted before the range is expanded, so that an oversized one is refused without filling
    // memory. Repeats count as well: "2-100,2-100" adds 99 twice, 198, though 99 divisions remain
    // after the duplicates go.
    count += *high - *low + 1;
    if (count > DIVISION_LIST_MAX) {
      return option_fault(option,
                          prefix + "more than " + std::to_string(DIVISION_LIST_MAX) + " divisions");
    }
    for (uint64_t n = *low; n <= *high; ++n) divisions.push_back(n);
  }
  // Ranges may overlap or come in any order: "5,2-4,3" gives 5, 2, 3, 4, 3, and after both steps
  // 2, 3, 4, 5.
  std::sort(divisions.begin(), divisions.end());
  divisions.erase(std::unique(divisions.begin(), divisions.end()), divisions.end());
  return divisions;
}

// Unlike the divisions, the angles are neither sorted nor freed of repeats, so angles[i] always
// belongs to texts[i]. The first bad item ends the reading.
fault::Result<AngleList> parse_angle_list(std::string_view option, std::string_view text) {
  AngleList list;
  for (const std::string_view item : items(text)) {
    const fault::Result<workshop::AngleStep> r = parse_angle(item, DIVISIONS_MAX);
    if (!r) {
      // The angle's own words name the one angle, with --angle: here its option.
      std::string why = r.fault().message;
      // The 7 characters cut are "--angle" without its blank, which then separates the new option
      // from the rest. The blank in the test keeps a longer option name from matching.
      if (why.rfind("--angle ", 0) == 0) why = std::string(option) + why.substr(7);
      return option_fault(option, why);
    }
    list.angles.push_back(*r);
    list.texts.emplace_back(item);
  }
  return list;
}

}  // namespace plates::input
