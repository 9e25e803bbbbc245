// The text of `vernier-plates heads`: each head, its ratio, plates, gears
// and dial, as the command lists the heads built in and those of a file.
#ifndef PLATES_RENDER_HEADS_TEXT_H_
#define PLATES_RENDER_HEADS_TEXT_H_

#include <string>
#include <vector>

#include "workshop/dividing_head.h"

namespace plates::render {

// The text of `vernier-plates heads`: each head, its ratio, plates and gears.
std::string heads_list_text(const std::vector<workshop::DividingHead>& heads);

}  // namespace plates::render

#endif  // PLATES_RENDER_HEADS_TEXT_H_
