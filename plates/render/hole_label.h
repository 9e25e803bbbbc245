// The holes of either plate by their names, for the summary, the drilling
// list and the drawing, and a pair of holes by its name, for the rows of a
// table and the steps. The names themselves, and how a row of the division
// table spells a pair, belong to the table's format (table/table_format.h):
// letter-plate hole j is A, B, ..., z, A', ..., number-plate hole k is k + 1.
// The pair itself is the planning core's type (workshop/hole_pair.h), which
// the table's format, a layer beside the core, does not know: here the two
// meet.
#ifndef PLATES_RENDER_HOLE_LABEL_H_
#define PLATES_RENDER_HOLE_LABEL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "table/table_format.h"
#include "workshop/hole_pair.h"

// The two plates: the letter plate has the A holes, the number plate the B.
enum class Plate { LETTER, NUMBER };

// The name of hole (0-based) of the plate: letter_label() or number_label().
std::string hole_label(Plate plate, uint64_t hole);

// "A'54" for the pair of letter hole 52 and number hole 53.
std::string pair_label(HolePair pair);
// The pair a label names; empty when the text is not a label (as
// table_format.h's parse_pair_label() says).
std::optional<HolePair> parse_pair_label(std::string_view text);

#endif  // PLATES_RENDER_HOLE_LABEL_H_
