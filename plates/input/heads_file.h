// A user's own dividing heads, read from a small file: a strict subset of
// TOML, read here by hand so that nothing in it can crash or stall the
// program (every line is bounded, every number and list checked).
//
//     # My heads
//     [heads.myhead]
//     ratio = 40                          # crank turns per spindle turn
//     plates = [[15, 16, 17], [21, 23]]   # each plate's circles
//     gears = [24, 24, 28, 32]            # change gears, a gear owned twice listed twice
//     train = true                        # takes a train from the spindle to the plate
//     idlers = 1                          # idlers of a simple train that turn the plate with the
//     crank
//     marks = 240                         # the crank's dial: its marks a turn
//     lines = 6                           # the lines of the dial's vernier
//
// A head is a table [heads.NAME] (NAME of a-z, 0-9, '-', '_'); ratio is
// required, plates, gears, train (default true when gears are given),
// idlers (default 1), marks (no dial without) and lines (no vernier
// without; only with marks) are optional. Comments begin with '#'; a value is one
// line. Anything else (another key, a value of the wrong type, a name used
// twice or a built-in head's name) is refused with its line.
#ifndef PLATES_INPUT_HEADS_FILE_H_
#define PLATES_INPUT_HEADS_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "workshop/dividing_head.h"

namespace plates::input {

constexpr size_t HEADS_FILE_MAX_BYTES = 1 << 20;
constexpr size_t HEADS_FILE_MAX_HEADS = 100;
constexpr size_t HEADS_FILE_MAX_LINE = 4096;

struct HeadsFile {
  std::vector<workshop::DividingHead> heads;
  size_t error_line = 0;  // 1-based; 0 when the file was read
  std::string complaint;
};

// The heads of a file's text.
HeadsFile parse_heads_file(std::string_view text);

}  // namespace plates::input

#endif  // PLATES_INPUT_HEADS_FILE_H_
