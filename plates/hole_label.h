// The names of the holes, as the division table prints them.
//
// Letter-plate hole j is the letter at j mod 52 of LABEL_ALPHABET followed by
// one apostrophe for each full cycle of 52 (A, B, ..., z, A', ...). Number-plate
// hole k is the number k + 1. A row names a pair by writing the two together,
// letter first: B2, A'54.
#ifndef PLATES_HOLE_LABEL_H_
#define PLATES_HOLE_LABEL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

extern const char LABEL_ALPHABET[];

// The two plates: the letter plate has the A holes, the number plate the B.
enum class Plate { letter, number };

std::string letter_label(uint64_t letter);
std::string number_label(uint64_t number);
std::string hole_label(Plate plate, uint64_t hole);

struct LabelledPair {
  uint64_t letter;  // 0-based
  uint64_t number;  // 0-based
};

// Splits a row's label into its two holes. Empty when the text is not a
// label: no letter, no number, a number with a leading zero or of 0, or one
// too large for 64 bits.
std::optional<LabelledPair> parse_pair_label(std::string_view text);

#endif  // PLATES_HOLE_LABEL_H_
