// A pair of holes, one of each plate: what the workshop planner puts in a
// plan's rows, what vernier's hole finder reports for a division and what a
// row of the division table names. The one type for it in both programs,
// so that the planners, the table reader and the tests all compare and
// print pairs the same way. It lives in the planning core, the lowest
// layer, so that every layer above may use it; the table's format, which
// stands beside the core, spells a pair by its two holes instead
// (table/table_format.h), and plates/render/hole_label.h joins the two.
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
