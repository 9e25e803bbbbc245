// A user's own dividing heads, read from a TOML file (all of TOML 1.0,
// read by toml++):
//
//     # My heads
//     [heads.myhead]
//     description = "the Brown & Sharpe head in the back shop"
//     ratio = 40                          # crank turns per spindle turn
//     plates = [[15, 16, 17],             # each plate's circles
//               [21, 23]]
//     gears = [24, 24, 28, 32]            # change gears, a gear owned twice listed twice
//     train = true                        # takes a train from the spindle to the plate
//     idlers = 1                          # idlers of a simple train that turn the plate
//                                         # with the crank
//     marks = 100                         # a dial on the crank: its marks a turn
//     lines = 10                          # and a vernier that splits a mark
//
// A head is a table heads.NAME (NAME of a-z, 0-9, '-', '_'); ratio is
// required, the rest optional: plates, gears, train (default true when
// gears are given), idlers (default 1), marks and lines (only with marks),
// and a description, a note for the reader that the program keeps to
// itself. A whole number may be written as a float (ratio = 90.0) where it
// is one exactly. Anything else (another key, a value of the wrong type or
// out of range, a built-in head's name, a file that is not TOML) is refused
// naming its line and its key. Before toml++ reads it, the text is held to
// limits of its own: its size, each line's length, no control character
// but tab, and UTF-8.
#ifndef PLATES_INPUT_HEADS_FILE_H_
#define PLATES_INPUT_HEADS_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "plates/fault/fault.h"
#include "workshop/dividing_head.h"

namespace plates::input {

constexpr size_t HEADS_FILE_MAX_BYTES = 1 << 20;
constexpr size_t HEADS_FILE_MAX_HEADS = 100;
constexpr size_t HEADS_FILE_MAX_LINE = 4096;

// The heads of a file's text, in the order of the file, or the fault that
// stops them: its field the file as named and its line ("t.toml:3"; the
// name alone for the whole file), its message what is wrong, naming the key
// where there is one ("heads.shop.ratio: ..."), as the file holds it.
fault::Result<std::vector<workshop::DividingHead>> parse_heads_file(std::string_view text,
                                                                    const std::string& name);

}  // namespace plates::input

#endif  // PLATES_INPUT_HEADS_FILE_H_
