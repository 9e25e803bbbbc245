// The circles as typed: see circles_text.h.
#include "plates/input/circles_text.h"

#include <algorithm>
#include <charconv>

#include "workshop/index_circles.h"

using workshop::BROWN_SHARPE_CIRCLES;
using workshop::CINCINNATI_CIRCLES;

namespace plates::input {

fault::Result<std::vector<uint64_t>> parse_index_circles(std::string_view text) {
  std::vector<uint64_t> circles;
  // Only the whole text counts as "none". Inside a list, as in "none,20", it is read as a hole
  // count and refused.
  if (text == "none") return circles;
  size_t start = 0;
  while (true) {
    // An empty text or a trailing comma yields an empty item, which is refused below rather than
    // skipped.
    const size_t comma = text.find(',', start);
    const std::string_view item = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (item == "bs") {
      circles.insert(circles.end(), BROWN_SHARPE_CIRCLES.begin(), BROWN_SHARPE_CIRCLES.end());
    } else if (item == "cincinnati") {
      circles.insert(circles.end(), CINCINNATI_CIRCLES.begin(), CINCINNATI_CIRCLES.end());
    } else {
      uint64_t holes = 0;
      const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), holes);
      // from_chars() stops at the first character that is no digit, so the end must be compared as
      // well: "20x" would otherwise pass as 20. It skips no blanks, so " 20" is refused too.
      if (item.empty() || ec != std::errc() || end != item.data() + item.size() ||
          holes < INDEX_CIRCLE_MIN || holes > INDEX_CIRCLE_MAX) {
        return fault::Fault{"have", "--have " + std::string(text) + ": \"" + std::string(item) +
                                        "\" is not a circle; give hole counts from " +
                                        std::to_string(INDEX_CIRCLE_MIN) + " to " +
                                        std::to_string(INDEX_CIRCLE_MAX) +
                                        ", bs or cincinnati, separated by commas, or none"};
      }
      circles.push_back(holes);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // unique() drops only equal neighbours, so the sort must come first: "24,20,24" becomes 20, 24,
  // 24 and then 20, 24.
  std::sort(circles.begin(), circles.end());
  circles.erase(std::unique(circles.begin(), circles.end()), circles.end());
  return circles;
}

}  // namespace plates::input
