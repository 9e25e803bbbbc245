// The holes of one plate that a table's rows use: which holes to drill.
//
// A set of hole numbers below the plate's size, kept as a bitmap of the
// plate so that adding the hole of each of millions of rows costs a bit, not
// a record per row. The bitmap is made in blocks, each only when a hole in it
// is used: a header that claims a plate of four billion holes costs a table
// of block pointers, not half a gigabyte, until rows really use its holes.
#ifndef PLATES_READER_HOLE_SET_H_
#define PLATES_READER_HOLE_SET_H_

#include <cstdint>
#include <memory>
#include <vector>

class HoleSet {
 public:
  HoleSet() = default;
  // An empty set of the holes of a plate of plate_holes holes.
  explicit HoleSet(uint64_t plate_holes);
  HoleSet(HoleSet&&) noexcept = default;
  HoleSet& operator=(HoleSet&&) noexcept = default;

  // Adds hole, which must be below plate_holes().
  void insert(uint64_t hole) {
    const uint64_t block = hole / BLOCK_HOLES;
    if (!blocks_[block]) make_block(block);
    uint64_t& word = blocks_[block][hole % BLOCK_HOLES / 64];
    const uint64_t bit = uint64_t{1} << (hole % 64);
    count_ += (word & bit) == 0 ? 1 : 0;
    word |= bit;
  }

  bool contains(uint64_t hole) const;
  uint64_t size() const { return count_; }
  uint64_t plate_holes() const { return plate_holes_; }

  // The holes, ascending.
  std::vector<uint64_t> holes() const;

 private:
  static constexpr uint64_t BLOCK_HOLES = 1 << 15;  // 4 KiB of bits
  void make_block(uint64_t block);

  uint64_t plate_holes_ = 0;
  uint64_t count_ = 0;
  std::vector<std::unique_ptr<uint64_t[]>> blocks_;
};

#endif  // PLATES_READER_HOLE_SET_H_
