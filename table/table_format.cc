// The division table's format: see table_format.h.
//
// These are the plain spellings, for the header, the footer, the reader and
// the messages; the rows of a table, millions of them, are written by
// row_format.cc to the same layout without a library call.
#include "table/table_format.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

namespace table {

void append_pair_label(uint64_t j, uint64_t k, std::string& out) {
  out += LABEL_ALPHABET[j % LABEL_CYCLE];
  out.append(j / LABEL_CYCLE, '\'');
  char number[24];
  const auto end = std::to_chars(number, number + sizeof number, k + 1).ptr;
  out.append(number, end);
}

std::string letter_label(uint64_t j) {
  std::string label(1, LABEL_ALPHABET[j % LABEL_CYCLE]);
  label.append(j / LABEL_CYCLE, '\'');
  return label;
}

std::string number_label(uint64_t k) {
  return std::to_string(k + 1);
}

std::string pair_label(uint64_t j, uint64_t k) {
  std::string label;
  append_pair_label(j, k, label);
  return label;
}

std::optional<uint64_t> parse_count(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

std::optional<uint64_t> parse_whole_number(std::string_view text, uint64_t low, uint64_t high) {
  // The digits after the leading zeros are the number; a table's counts
  // (parse_count) are held to the width printf gives them instead.
  const size_t first = text.find_first_not_of('0');
  const std::optional<uint64_t> n = first == std::string_view::npos || first == 0
                                        ? parse_count(text)
                                        : parse_count(text.substr(first));
  if (!n || *n < low || *n > high) return std::nullopt;
  return n;
}

bool parse_pair_label(std::string_view text, uint64_t& j, uint64_t& k) {
  // strchr() would find the alphabet's terminator.
  if (text.empty() || text[0] == '\0') return false;
  const char* letter = std::strchr(LABEL_ALPHABET, text[0]);
  if (letter == nullptr) return false;
  size_t at = 1;
  // The label of a hole of a large plate is mostly apostrophes, and a table
  // has millions of labels: eight at a time.
  constexpr char EIGHT_APOSTROPHES[] = "''''''''";
  static_assert(sizeof EIGHT_APOSTROPHES == 9);
  while (text.size() - at >= 8 && std::memcmp(text.data() + at, EIGHT_APOSTROPHES, 8) == 0) {
    at += 8;
  }
  while (at < text.size() && text[at] == '\'') ++at;
  const uint64_t cycles = at - 1;
  if (at == text.size() || text[at] == '0') return false;
  const std::optional<uint64_t> number = parse_count(text.substr(at));
  if (!number) return false;
  // The letter hole must fit 64 bits as well; no real plate comes near.
  const auto position = static_cast<uint64_t>(letter - LABEL_ALPHABET);
  if (cycles > (UINT64_MAX - position) / LABEL_CYCLE) return false;
  j = cycles * LABEL_CYCLE + position;
  k = *number - 1;
  return true;
}

const uint64_t* table_count(const TableCounts& counts, TableField field) {
  switch (field) {
    case TableField::NONE:
      return nullptr;
    case TableField::DIVISIONS:
      return &counts.divisions;
    case TableField::TOTAL_HOLES:
      return &counts.total_holes;
    case TableField::LETTER_HOLES:
      return &counts.letter_holes;
    case TableField::NUMBER_HOLES:
      return &counts.number_holes;
    case TableField::LETTER_HOLES_DRILLED:
      return &counts.letter_holes_drilled;
    case TableField::NUMBER_HOLES_DRILLED:
      return &counts.number_holes_drilled;
    case TableField::RATIO:
      return &counts.ratio;
    case TableField::LARGEST_ERROR:
      return &counts.largest_error;
  }
  return nullptr;
}

uint64_t* table_count(TableCounts& counts, TableField field) {
  return const_cast<uint64_t*>(table_count(std::as_const(counts), field));
}

namespace {

// Hundredths as a decimal with two places: 931 is "9.31".
std::string hundredths_text(uint64_t hundredths) {
  std::string text = std::to_string(hundredths / 100) + ".";
  text += static_cast<char>('0' + hundredths % 100 / 10);
  text += static_cast<char>('0' + hundredths % 10);
  return text;
}

std::optional<uint64_t> parse_hundredths(std::string_view text) {
  const size_t point = text.size() >= 3 ? text.size() - 3 : std::string_view::npos;
  if (point == std::string_view::npos || point == 0 || text[point] != '.') return std::nullopt;
  const std::optional<uint64_t> whole = parse_count(text.substr(0, point));
  const std::optional<uint64_t> part = parse_count(text.substr(point + 1));
  if (!whole || !part || *whole > UINT64_MAX / 100 - 1) return std::nullopt;
  // No leading zeros but for a lone 0, as hundredths_text writes it.
  if (point > 1 && text[0] == '0') return std::nullopt;
  return *whole * 100 + *part;
}

}  // namespace

std::string table_lines_text(std::span<const TableLine> lines, const TableCounts& counts) {
  std::string text;
  for (const TableLine& line : lines) {
    text += line.before;
    if (line.field == TableField::LARGEST_ERROR) {
      text += hundredths_text(counts.largest_error);
    } else if (const uint64_t* count = table_count(counts, line.field)) {
      text += std::to_string(*count);
    }
    text += line.after;
    text += '\n';
  }
  return text;
}

std::optional<uint64_t> match_table_line(const TableLine& line, std::string_view text) {
  if (line.field == TableField::NONE) {
    if (text == line.before) return 0;
    return std::nullopt;
  }
  if (text.size() < line.before.size() + line.after.size() || !text.starts_with(line.before) ||
      !text.ends_with(line.after)) {
    return std::nullopt;
  }
  const std::string_view field =
      text.substr(line.before.size(), text.size() - line.before.size() - line.after.size());
  return line.field == TableField::LARGEST_ERROR ? parse_hundredths(field) : parse_count(field);
}

std::string table_line_pattern(const TableLine& line) {
  std::string pattern(line.before);
  switch (line.field) {
    case TableField::NONE:
      break;
    case TableField::DIVISIONS:
      pattern += "<N>";
      break;
    case TableField::LARGEST_ERROR:
      pattern += "<seconds>";
      break;
    default:
      pattern += "<count>";
  }
  pattern += line.after;
  return pattern;
}

}  // namespace table
