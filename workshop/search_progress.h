// How far the workshop planner's search has come, for a host that shows it
// (vernier-plates' status line on a terminal). The planning core has no I/O:
// it only counts, and calls the host's function now and then.
//
// The search makes one or more passes over the pairs of plates, each
// deciding from what the passes before it found, so no pass knows how many
// follow. Each pass reports how many of its pairs it has visited of how many
// it visits: at its start (none visited), and then once for every letter
// plate of its loop, or once in SEARCH_PROGRESS_STRIDE pairs where it visits
// them in another order. That is coarse enough not to show beside the work,
// which a pair can take microseconds to milliseconds of.
#ifndef WORKSHOP_SEARCH_PROGRESS_H_
#define WORKSHOP_SEARCH_PROGRESS_H_

#include <cstdint>
#include <functional>

namespace workshop {

constexpr uint64_t SEARCH_PROGRESS_STRIDE = 1024;

struct SearchCount {
  uint64_t pass;     // 1 for the first pass over the pairs, 2 for the next, ...
  uint64_t visited;  // the pairs of this pass visited so far
  uint64_t pairs;    // the pairs this pass visits in all
};

// Empty for a search that nobody watches.
using SearchProgress = std::function<void(const SearchCount&)>;

}  // namespace workshop

#endif  // WORKSHOP_SEARCH_PROGRESS_H_
