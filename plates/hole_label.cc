// Hole names: see hole_label.h.
#include "plates/hole_label.h"

#include <cstring>

const char LABEL_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

namespace {

constexpr uint64_t kLetters = sizeof(LABEL_ALPHABET) - 1;

}  // namespace

std::string letter_label(uint64_t letter) {
  std::string label(1, LABEL_ALPHABET[letter % kLetters]);
  label.append(letter / kLetters, '\'');
  return label;
}

std::string number_label(uint64_t number) {
  return std::to_string(number + 1);
}

std::string hole_label(Plate plate, uint64_t hole) {
  return plate == Plate::letter ? letter_label(hole) : number_label(hole);
}

std::optional<LabelledPair> parse_pair_label(std::string_view text) {
  if (text.empty() || text[0] == '\0') return std::nullopt;
  const char* letter = std::strchr(LABEL_ALPHABET, text[0]);
  if (letter == nullptr) return std::nullopt;
  size_t at = 1;
  uint64_t cycles = 0;
  while (at < text.size() && text[at] == '\'') {
    ++cycles;
    ++at;
  }
  if (at == text.size() || text[at] == '0') return std::nullopt;
  uint64_t number = 0;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    if (number > (UINT64_MAX - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  // The letter index must fit 64 bits as well; no real plate comes near.
  uint64_t position = static_cast<uint64_t>(letter - LABEL_ALPHABET);
  if (cycles > (UINT64_MAX - position) / kLetters) return std::nullopt;
  return LabelledPair{cycles * kLetters + position, number - 1};
}
