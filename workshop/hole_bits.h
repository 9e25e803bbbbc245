// The drilled holes of one plate, as a bitmap of fixed size.
//
// A plan within a tolerance is its two plates and the holes drilled on each;
// its rows are worked out from these sets on the fly (tolerance_drilling.h).
// A plate of the planner has at most HOLE_BITS_MAX holes, so the set is a
// few words, copied with the plan and never allocated, and the questions the
// rows ask of it (the first drilled hole in a range) take a few word scans.
#ifndef WORKSHOP_HOLE_BITS_H_
#define WORKSHOP_HOLE_BITS_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace workshop {

constexpr uint64_t HOLE_BITS_MAX = 1024;

class HoleBits {
 public:
  void insert(uint64_t h) { words_[h / 64] |= uint64_t{1} << (h % 64); }
  void erase(uint64_t h) { words_[h / 64] &= ~(uint64_t{1} << (h % 64)); }
  bool contains(uint64_t h) const { return (words_[h / 64] >> (h % 64) & 1) != 0; }
  bool empty() const { return size() == 0; }
  bool operator==(const HoleBits&) const = default;

  uint64_t size() const {
    uint64_t n = 0;
    for (uint64_t w : words_) n += static_cast<uint64_t>(std::popcount(w));
    return n;
  }

  // Calls visit(h) for each hole below holes, ascending, a word at a time.
  template <typename Visit>
  void for_each(uint64_t holes, Visit&& visit) const {
    for (uint64_t i = 0; i * 64 < holes; ++i) {
      for (uint64_t w = words_[i]; w != 0; w &= w - 1) {
        visit(i * 64 + static_cast<uint64_t>(std::countr_zero(w)));
      }
    }
  }

  // The first hole in [from, to), or to when there is none.
  uint64_t first_in(uint64_t from, uint64_t to) const {
    if (from >= to) return to;
    uint64_t i = from / 64;
    uint64_t w = words_[i] & (~uint64_t{0} << (from % 64));
    for (;;) {
      if (w != 0) {
        const uint64_t h = i * 64 + static_cast<uint64_t>(std::countr_zero(w));
        return h < to ? h : to;
      }
      if (++i * 64 >= to) return to;
      w = words_[i];
    }
  }

  // The last hole in [from, to), or to when there is none.
  uint64_t last_in(uint64_t from, uint64_t to) const {
    if (from >= to) return to;
    uint64_t i = (to - 1) / 64;
    const uint64_t top = (to - 1) % 64;
    uint64_t w = words_[i] & (top == 63 ? ~uint64_t{0} : (uint64_t{1} << (top + 1)) - 1);
    for (;;) {
      if (w != 0) {
        const uint64_t h = i * 64 + 63 - static_cast<uint64_t>(std::countl_zero(w));
        return h >= from ? h : to;
      }
      if (i == 0 || i * 64 <= from) return to;
      w = words_[--i];
    }
  }

 private:
  std::array<uint64_t, HOLE_BITS_MAX / 64> words_{};
};

// The least gap between neighbouring holes of the set on a plate of so many
// holes, going round; 0 for fewer than two.
inline uint64_t least_gap(const HoleBits& set, uint64_t holes) {
  const uint64_t first = set.first_in(0, holes);
  if (first == holes) return 0;
  uint64_t previous = first, least = 0;
  for (uint64_t h = set.first_in(first + 1, holes); h < holes; h = set.first_in(h + 1, holes)) {
    if (least == 0 || h - previous < least) least = h - previous;
    previous = h;
  }
  if (previous == first) return 0;
  return std::min(least, first + holes - previous);
}

}  // namespace workshop

#endif  // WORKSHOP_HOLE_BITS_H_
