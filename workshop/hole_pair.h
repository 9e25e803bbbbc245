// A pair of holes, one of each plate: what the alignment rule judges, what
// the hole finder reports for a division and what a row of the division
// table names. The one type for it in both programs, so that the planner,
// the table reader and the tests all compare and print pairs the same way.
#ifndef WORKSHOP_HOLE_PAIR_H_
#define WORKSHOP_HOLE_PAIR_H_

#include <cstdint>
#include <iosfwd>

struct HolePair {
  uint64_t letter;  // j, 0-based: hole j of the letter plate
  uint64_t number;  // k, 0-based; the labels call it k + 1

  bool operator==(const HolePair&) const = default;
};

// "(letter 1, number 1)": the pair's two 0-based holes, so that a test that
// fails shows them (the label a table gives them, B2, is table_format.h's).
std::ostream& operator<<(std::ostream& out, const HolePair& pair);

#endif  // WORKSHOP_HOLE_PAIR_H_
