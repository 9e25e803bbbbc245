// A user's heads file: see heads_file.h.
#include "plates/input/heads_file.h"

// toml++ as headers alone, in this one file, and without exceptions: a
// file that is not TOML is a result to report, as every other fault here
// is, alike in the command and in the page's build.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plates/input/head_text.h"
#include "plates/input/outside_text.h"

using workshop::DIAL_LINES_MAX;
using workshop::DIAL_MARKS_MAX;
using workshop::DividingHead;
using workshop::find_head;
using workshop::GEAR_TEETH_MAX;
using workshop::GEAR_TEETH_MIN;
using workshop::HEAD_CIRCLE_MAX;
using workshop::HEAD_CIRCLE_MIN;
using workshop::HEAD_GEARS_MAX;
using workshop::HEAD_IDLERS_MAX;
using workshop::HEAD_PLATES_MAX;
using workshop::HEAD_RATIO_MAX;
using workshop::PLATE_CIRCLES_MAX;

namespace plates::input {

namespace {

constexpr const char* HEAD_KEYS =
    "a head has ratio, plates, gears, train, idlers, marks, lines and description";

// A fault and the line it is on, made a fault::Fault of the file and line
// where the file is read (parse_heads_file).
struct LineFault {
  size_t line;
  std::string why;
};

size_t line_of(const toml::node& node) {
  return node.source().begin.line;
}

// A key as TOML would write it in a dotted path: bare where it can be.
std::string key_text(std::string_view key) {
  const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
  return bare ? std::string(key) : "\"" + std::string(key) + "\"";
}

// The text's own limits, before TOML is read: each line bounded, text
// without control characters, and UTF-8.
std::optional<LineFault> text_fault(std::string_view text) {
  size_t line_number = 0, start = 0;
  while (start < text.size()) {
    ++line_number;
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.size() > HEADS_FILE_MAX_LINE) {
      return LineFault{line_number,
                       "a line of more than " + std::to_string(HEADS_FILE_MAX_LINE) + " bytes"};
    }
    for (char c : line) {
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') || c == 0x7f) {
        return LineFault{line_number, "a control character"};
      }
    }
    if (valid_utf8(line) != line) return LineFault{line_number, "bytes that are not UTF-8"};
  }
  return std::nullopt;
}

// TOML allows characters beyond ASCII in strings and comments alone, and
// toml++ (3.3) meets one elsewhere with undefined behaviour (a switch it
// takes to be exhaustive), so such a character is refused here, before the
// text reaches it. A light pass over the text: enough of TOML's strings and
// comments to know where each byte stands, not a parser.
std::optional<LineFault> non_ascii_outside_strings(std::string_view text) {
  enum class In { TEXT, COMMENT, BASIC, LITERAL, LONG_BASIC, LONG_LITERAL } in = In::TEXT;
  size_t line_number = 1;
  const auto at = [&](size_t i, std::string_view s) { return text.substr(i, s.size()) == s; };
  // A backslash escapes the next byte, but never the end of a line.
  const auto escapes = [&](size_t i) {
    return text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\n';
  };
  // Past a long string's closing quotes, and the one or two it may end in.
  const auto close_long = [&](size_t* i, char quote) {
    *i += 2;
    for (int extra = 0; extra < 2 && *i + 1 < text.size() && text[*i + 1] == quote; ++extra) ++*i;
    in = In::TEXT;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line_number;
      if (in == In::COMMENT || in == In::BASIC || in == In::LITERAL) in = In::TEXT;
    } else if (in == In::TEXT) {
      if (static_cast<unsigned char>(c) >= 0x80) {
        return LineFault{line_number,
                         "a character beyond ASCII outside a string or a comment, where TOML "
                         "allows none"};
      }
      if (c == '#') {
        in = In::COMMENT;
      } else if (at(i, "\"\"\"") || at(i, "'''")) {
        in = c == '"' ? In::LONG_BASIC : In::LONG_LITERAL;
        i += 2;
      } else if (c == '"' || c == '\'') {
        in = c == '"' ? In::BASIC : In::LITERAL;
      }
    } else if ((in == In::BASIC || in == In::LONG_BASIC) && escapes(i)) {
      ++i;
    } else if ((in == In::BASIC && c == '"') || (in == In::LITERAL && c == '\'')) {
      in = In::TEXT;
    } else if ((in == In::LONG_BASIC && at(i, "\"\"\"")) ||
               (in == In::LONG_LITERAL && at(i, "'''"))) {
      close_long(&i, c);
    }
  }
  return std::nullopt;
}

// The text as toml++ is given it: every character beyond ASCII (all within
// strings and comments by now, where TOML takes any) as one '?'. toml++
// (3.3) looks ahead over characters in places it need not, and meets some
// beyond ASCII with undefined behaviour; none of the values read here is
// beyond ASCII, and one character for one keeps toml++'s columns those of
// the text. The text is valid UTF-8 (text_fault()).
std::string ascii_for_toml(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      ascii += c;
    } else if ((byte & 0xc0) != 0x80) {
      ascii += '?';  // a character's first byte; the rest are dropped
    }
  }
  return ascii;
}

// The first byte of a line, for each line.
std::vector<size_t> line_starts(std::string_view text) {
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts.push_back(i + 1);
  }
  return starts;
}

// The text of a number where toml++ found it: its line and column (in
// characters, not bytes), then the characters a TOML number is made of.
std::string_view number_text(std::string_view text, const std::vector<size_t>& starts,
                             const toml::node& node) {
  const toml::source_position at = node.source().begin;
  if (at.line == 0 || at.line > starts.size()) return {};
  size_t i = starts[at.line - 1];
  for (size_t column = 1; column < at.column && i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) ++column;
  }
  while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) ++i;
  const size_t begin = i;
  while (i < text.size() && std::string_view("0123456789+-._eE").find(text[i]) != std::string::npos)
    ++i;
  return text.substr(begin, i - begin);
}

// The whole number a TOML float's text stands for exactly (90.0, 9e1,
// 1_000.0); nothing where it is not whole, not exactly, or is too large.
std::optional<uint64_t> exact_whole(std::string_view text) {
  std::string digits;
  int64_t point = -1, exponent = 0;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = static_cast<int64_t>(digits.size());
    } else if (text[i] >= '0' && text[i] <= '9') {
      digits += text[i];
    }
  }
  if (point < 0) point = static_cast<int64_t>(digits.size());
  if (i < text.size()) {
    const std::string_view e = text.substr(i + 1);
    const char* first = e.data() + (!e.empty() && e[0] == '+' ? 1 : 0);
    std::string plain;
    for (const char* p = first; p < e.data() + e.size(); ++p) {
      if (*p != '_') plain += *p;
    }
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), exponent);
    if (ec != std::errc() || end != plain.data() + plain.size() || exponent > 100 ||
        exponent < -100) {
      return std::nullopt;
    }
  }
  const int64_t whole = point + exponent;  // digits before the point, scaled
  if (whole < 0)
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; })
               ? std::optional<uint64_t>(0)
               : std::nullopt;
  for (size_t k = static_cast<size_t>(whole); k < digits.size(); ++k) {
    if (digits[k] != '0') return std::nullopt;
  }
  std::string integer = digits.substr(0, std::min(digits.size(), static_cast<size_t>(whole)));
  integer.append(static_cast<size_t>(whole) - integer.size(), '0');
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  if (integer.empty()) return 0;
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(integer.data(), integer.data() + integer.size(), value);
  if (ec != std::errc() || end != integer.data() + integer.size()) return std::nullopt;
  return value;
}

// What a head's values are read against: the file's text, for the floats
// that stand for whole numbers.
struct Source {
  std::string_view text;
  std::vector<size_t> starts;
};

// A whole number from low to high: a TOML integer, or a float that is one
// exactly.
std::optional<uint64_t> whole_number(const toml::node& node, const Source& source, uint64_t low,
                                     uint64_t high) {
  std::optional<uint64_t> v;
  if (const auto* i = node.as_integer()) {
    if (i->get() >= 0) v = static_cast<uint64_t>(i->get());
  } else if (const auto* f = node.as_floating_point()) {
    if (std::isfinite(f->get())) v = exact_whole(number_text(source.text, source.starts, node));
  }
  if (!v || *v < low || *v > high) return std::nullopt;
  return v;
}

// An array of whole numbers from low to high, from 1 to max_items of them;
// the line of the first that is not.
std::optional<std::vector<uint64_t>> whole_numbers(const toml::node& node, const Source& source,
                                                   uint64_t low, uint64_t high, size_t min_items,
                                                   size_t max_items, size_t* line) {
  *line = line_of(node);
  const toml::array* array = node.as_array();
  if (array == nullptr || array->size() < min_items || array->size() > max_items) {
    return std::nullopt;
  }
  std::vector<uint64_t> items;
  for (const toml::node& item : *array) {
    const auto v = whole_number(item, source, low, high);
    if (!v) {
      *line = line_of(item);
      return std::nullopt;
    }
    items.push_back(*v);
  }
  return items;
}

std::string range_text(uint64_t low, uint64_t high) {
  return std::to_string(low) + " to " + std::to_string(high);
}

// plates = [[15, 16], [21]]: each plate's circles, ascending, each once.
std::optional<LineFault> read_plates(const toml::node& node, const Source& source,
                                     DividingHead* h) {
  const std::string why = "must be a list of up to " + std::to_string(HEAD_PLATES_MAX) +
                          " plates, each a list of 1 to " + std::to_string(PLATE_CIRCLES_MAX) +
                          " circles of " + range_text(HEAD_CIRCLE_MIN, HEAD_CIRCLE_MAX) +
                          " holes, as [[15, 16], [21]]";
  const toml::array* plates = node.as_array();
  if (plates == nullptr || plates->size() > HEAD_PLATES_MAX) return LineFault{line_of(node), why};
  h->plates.clear();
  for (const toml::node& plate : *plates) {
    size_t line = 0;
    auto circles =
        whole_numbers(plate, source, HEAD_CIRCLE_MIN, HEAD_CIRCLE_MAX, 1, PLATE_CIRCLES_MAX, &line);
    if (!circles) return LineFault{line, why};
    std::sort(circles->begin(), circles->end());
    circles->erase(std::unique(circles->begin(), circles->end()), circles->end());
    h->plates.push_back(std::move(*circles));
  }
  return std::nullopt;
}

// One key of a head, set on it. The message says the key's path.
std::optional<LineFault> read_key(std::string_view key, const toml::node& node,
                                  const Source& source, DividingHead* h) {
  const size_t line = line_of(node);
  const auto number = [&](uint64_t low, uint64_t high, std::optional<uint64_t>* into,
                          const char* what) -> std::optional<LineFault> {
    *into = whole_number(node, source, low, high);
    if (*into) return std::nullopt;
    return LineFault{line, std::string("must be ") + what + " from " + range_text(low, high)};
  };
  std::optional<uint64_t> v;
  if (key == "ratio") {
    if (auto f = number(1, HEAD_RATIO_MAX, &v, "a whole number")) return f;
    h->ratio = *v;
  } else if (key == "plates") {
    return read_plates(node, source, h);
  } else if (key == "gears") {
    size_t at = 0;
    auto gears =
        whole_numbers(node, source, GEAR_TEETH_MIN, GEAR_TEETH_MAX, 0, HEAD_GEARS_MAX, &at);
    if (!gears) {
      return LineFault{at, "must be a list of up to " + std::to_string(HEAD_GEARS_MAX) +
                               " gears of " + range_text(GEAR_TEETH_MIN, GEAR_TEETH_MAX) +
                               " teeth, as [24, 24, 28]"};
    }
    std::sort(gears->begin(), gears->end());
    h->gears = std::move(*gears);
  } else if (key == "train") {
    const auto* b = node.as_boolean();
    if (b == nullptr) return LineFault{line, "must be true or false"};
    h->takes_train = b->get();
  } else if (key == "idlers") {
    if (auto f = number(0, HEAD_IDLERS_MAX, &v, "a whole number")) return f;
    h->simple_with_idlers = *v;
  } else if (key == "marks") {
    return number(1, DIAL_MARKS_MAX, &h->dial_marks, "the dial's marks a turn, a whole number");
  } else if (key == "lines") {
    return number(1, DIAL_LINES_MAX, &h->dial_lines, "the vernier's lines, a whole number");
  } else if (key == "description") {
    if (!node.is_string())
      return LineFault{line, "must be a string, as \"the head in the back shop\""};
  } else {
    return LineFault{line, "unknown key; " + std::string(HEAD_KEYS)};
  }
  return std::nullopt;
}

// A table's entries in the order of the file.
std::vector<std::pair<std::string, const toml::node*>> in_file_order(const toml::table& table) {
  std::vector<std::pair<std::string, const toml::node*>> entries;
  for (const auto& [key, node] : table) entries.emplace_back(std::string(key.str()), &node);
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    const toml::source_position pa = a.second->source().begin, pb = b.second->source().begin;
    return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
  });
  return entries;
}

// The head heads.NAME, its keys read in the order of the file.
std::optional<LineFault> read_head(const std::string& name, const toml::node& node,
                                   const Source& source, DividingHead* head) {
  const std::string path = "heads." + key_text(name);
  const auto fault = [&](size_t line, const std::string& why) {
    return LineFault{line, path + ": " + why};
  };
  const toml::table* table = node.as_table();
  if (table == nullptr) return fault(line_of(node), "a head is a table, [" + path + "]");
  if (!valid_head_name(name)) {
    return fault(line_of(node), "a head's name is 1 to " + std::to_string(HEAD_NAME_MAX) +
                                    " of a-z, 0-9, - and _");
  }
  if (find_head(name)) return fault(line_of(node), "that is the name of a head built in");
  *head = DividingHead{name, 0, {}, {}, false, 1};
  for (const auto& [key, value] : in_file_order(*table)) {
    if (auto f = read_key(key, *value, source, head)) {
      return LineFault{f->line, path + "." + key_text(key) + ": " + f->why};
    }
  }
  if (!table->contains("ratio")) return fault(line_of(node), "no ratio; every head has one");
  if (head->dial_lines && !head->dial_marks) {
    return LineFault{line_of(*table->get("lines")),
                     path + ".lines: a vernier splits a mark of the dial: give marks too"};
  }
  head->takes_train = table->contains("train") ? head->takes_train : !head->gears.empty();
  return std::nullopt;
}

// The heads of a document read: the table heads, each of its keys a head.
std::optional<LineFault> read_heads(const toml::table& root, const Source& source,
                                    std::vector<DividingHead>* heads) {
  for (const auto& [key, node] : in_file_order(root)) {
    if (key != "heads") {
      return LineFault{line_of(*node), key_text(key) +
                                           ": unknown key; the file holds heads, as "
                                           "[heads.NAME]"};
    }
    const toml::table* table = node->as_table();
    if (table == nullptr)
      return LineFault{line_of(*node), "heads: must be tables, as [heads.NAME]"};
    for (const auto& [name, head_node] : in_file_order(*table)) {
      if (heads->size() == HEADS_FILE_MAX_HEADS) {
        return LineFault{line_of(*head_node),
                         "more than " + std::to_string(HEADS_FILE_MAX_HEADS) + " heads"};
      }
      DividingHead head;
      if (auto f = read_head(name, *head_node, source, &head)) return f;
      heads->push_back(std::move(head));
    }
  }
  return std::nullopt;
}

// The key a line of TOML that toml++ could not read is about, as a dotted
// path: the last key given at or above it ("gears = [24,"), in the last
// table named above that ("[heads.shop]"); empty where there is none. Read
// from the lines as written, since the document is not TOML.
std::string key_at_line(std::string_view text, size_t line_number) {
  std::string table, key;
  size_t start = 0;
  for (size_t line = 1; line <= line_number && start <= text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(start, end - start);
    start = end + 1;
    l.remove_prefix(std::min(l.find_first_not_of(" \t"), l.size()));
    if (!l.empty() && l.front() == '[') {
      // "[" or "[[" alone names no table, and a "]" may come before the name.
      const size_t first = std::min(l.find_first_not_of('['), l.size());
      const size_t close = l.find(']', first);
      table = std::string(l.substr(
          first, close == std::string_view::npos ? std::string_view::npos : close - first));
      key.clear();
      continue;
    }
    const size_t equals = l.find('=');
    const std::string_view name = l.substr(0, std::min(equals, l.find('#')));
    if (equals != std::string_view::npos && !name.empty() &&
        name.find_first_of("[]{}\",") == std::string_view::npos) {
      key = std::string(name.substr(0, name.find_last_not_of(" \t") + 1));
    }
  }
  if (key.empty()) return table;
  return table.empty() ? key : table + "." + key;
}

}  // namespace

fault::Result<std::vector<DividingHead>> parse_heads_file(std::string_view text,
                                                          const std::string& name) {
  const auto fail = [&name](size_t line, const std::string& why) {
    return fault::Fault{line == 0 ? name : name + ":" + std::to_string(line), why};
  };
  if (text.size() > HEADS_FILE_MAX_BYTES) {
    return fail(0, "more than " + std::to_string(HEADS_FILE_MAX_BYTES) + " bytes");
  }
  if (auto f = text_fault(text)) return fail(f->line, f->why);
  if (auto f = non_ascii_outside_strings(text)) return fail(f->line, f->why);
  const std::string ascii = ascii_for_toml(text);
  toml::parse_result parsed = toml::parse(ascii);
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    const size_t line = error.source().begin.line;
    const std::string key = key_at_line(text, line);
    return fail(line,
                (key.empty() ? "" : key + ": ") + "not TOML: " + std::string(error.description()));
  }
  const Source source{text, line_starts(text)};
  std::vector<DividingHead> heads;
  if (auto f = read_heads(parsed.table(), source, &heads)) return fail(f->line, f->why);
  return heads;
}

}  // namespace plates::input
