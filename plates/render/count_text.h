// A count in words, as every text of a plan says one: "1 hole", "3 holes".
// Inline, so that every build that links a plan's texts (the page's
// included) has it without another source to list.
#ifndef PLATES_RENDER_COUNT_TEXT_H_
#define PLATES_RENDER_COUNT_TEXT_H_

#include <cstdint>
#include <string>

inline std::string plural(uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

#endif  // PLATES_RENDER_COUNT_TEXT_H_
