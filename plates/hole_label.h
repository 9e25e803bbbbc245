// The holes of either plate by their names, for the summary, the drilling
// list and the drawing. The names themselves, and how a row of the division
// table spells a pair, belong to the table's format (table/table_format.h):
// letter-plate hole j is A, B, ..., z, A', ..., number-plate hole k is k + 1.
#ifndef PLATES_HOLE_LABEL_H_
#define PLATES_HOLE_LABEL_H_

#include <cstdint>
#include <string>

#include "table/table_format.h"

// The two plates: the letter plate has the A holes, the number plate the B.
enum class Plate { LETTER, NUMBER };

// The name of hole (0-based) of the plate: letter_label() or number_label().
std::string hole_label(Plate plate, uint64_t hole);

#endif  // PLATES_HOLE_LABEL_H_
