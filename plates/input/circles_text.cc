// The circles as typed: see circles_text.h.
#include "plates/input/circles_text.h"

#include <algorithm>
#include <charconv>

#include "workshop/index_circles.h"

using workshop::BROWN_SHARPE_CIRCLES;
using workshop::CINCINNATI_CIRCLES;

namespace plates::input {

CircleList parse_index_circles(std::string_view text) {
  CircleList list;
  if (text == "none") return list;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view item = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (item == "bs") {
      list.circles.insert(list.circles.end(), BROWN_SHARPE_CIRCLES.begin(),
                          BROWN_SHARPE_CIRCLES.end());
    } else if (item == "cincinnati") {
      list.circles.insert(list.circles.end(), CINCINNATI_CIRCLES.begin(), CINCINNATI_CIRCLES.end());
    } else {
      uint64_t holes = 0;
      const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), holes);
      if (item.empty() || ec != std::errc() || end != item.data() + item.size() ||
          holes < INDEX_CIRCLE_MIN || holes > INDEX_CIRCLE_MAX) {
        list.circles.clear();
        list.complaint = "--have " + std::string(text) + ": \"" + std::string(item) +
                         "\" is not a circle; give hole counts from " +
                         std::to_string(INDEX_CIRCLE_MIN) + " to " +
                         std::to_string(INDEX_CIRCLE_MAX) +
                         ", bs or cincinnati, separated by commas, or none";
        return list;
      }
      list.circles.push_back(holes);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  std::sort(list.circles.begin(), list.circles.end());
  list.circles.erase(std::unique(list.circles.begin(), list.circles.end()), list.circles.end());
  return list;
}

}  // namespace plates::input
