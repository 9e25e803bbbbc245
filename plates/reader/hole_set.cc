// The holes a plate's rows use: see hole_set.h.
#include "plates/reader/hole_set.h"

#include <bit>

// The number of blocks is rounded up to cover a last, partly filled one: 40000 holes take 2 blocks
// of 32768. The pointers start null, which means a block without holes.
HoleSet::HoleSet(uint64_t plate_holes)
    : plate_holes_(plate_holes), blocks_((plate_holes + BLOCK_HOLES - 1) / BLOCK_HOLES) {}

void HoleSet::make_block(uint64_t block) {
  // make_unique sets the words to zero, so a new block holds no hole yet.
  blocks_[block] = std::make_unique<uint64_t[]>(BLOCK_HOLES / 64);
}

bool HoleSet::contains(uint64_t hole) const {
  if (hole >= plate_holes_) return false;
  const auto& block = blocks_[hole / BLOCK_HOLES];
  return block && (block[hole % BLOCK_HOLES / 64] >> (hole % 64) & 1) != 0;
}

std::vector<uint64_t> HoleSet::holes() const {
  std::vector<uint64_t> holes;
  holes.reserve(count_);
  for (uint64_t b = 0; b < blocks_.size(); ++b) {
    if (!blocks_[b]) continue;
    for (uint64_t w = 0; w < BLOCK_HOLES / 64; ++w) {
      // word &= word - 1 clears the lowest set bit, so each turn yields one hole, in ascending
      // order.
      for (uint64_t word = blocks_[b][w]; word != 0; word &= word - 1) {
        holes.push_back(b * BLOCK_HOLES + w * 64 + static_cast<uint64_t>(std::countr_zero(word)));
      }
    }
  }
  return holes;
}
