// A user's heads file: see heads_file.h.
#include "plates/input/heads_file.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plates/input/head_text.h"

using workshop::DIAL_LINES_MAX;
using workshop::DIAL_MARKS_MAX;
using workshop::DividingHead;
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

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// The line without its comment. No value of this subset holds a '#' or a
// string, so the first '#' begins the comment.
std::string_view uncommented(std::string_view line) {
  const size_t hash = line.find('#');
  return trim(hash == std::string_view::npos ? line : line.substr(0, hash));
}

std::optional<uint64_t> integer(std::string_view s, uint64_t low, uint64_t high) {
  s = trim(s);
  uint64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < low || v > high) {
    return std::nullopt;
  }
  return v;
}

// [a, b, c] of integers in [low, high]; at most max_items.
std::optional<std::vector<uint64_t>> integer_array(std::string_view s, uint64_t low, uint64_t high,
                                                   size_t max_items) {
  s = trim(s);
  if (s.size() < 2 || s.front() != '[' || s.back() != ']') return std::nullopt;
  s = trim(s.substr(1, s.size() - 2));
  std::vector<uint64_t> items;
  if (s.empty()) return items;
  if (s.back() == ',') s.remove_suffix(1);  // TOML allows a trailing comma
  while (true) {
    const size_t comma = s.find(',');
    const auto v = integer(s.substr(0, comma), low, high);
    if (!v || items.size() == max_items) return std::nullopt;
    items.push_back(*v);
    if (comma == std::string_view::npos) return items;
    s.remove_prefix(comma + 1);
  }
}

// [[a, b], [c]]: plates of circles.
std::optional<std::vector<std::vector<uint64_t>>> plate_array(std::string_view s) {
  s = trim(s);
  if (s.size() < 2 || s.front() != '[' || s.back() != ']') return std::nullopt;
  s = trim(s.substr(1, s.size() - 2));
  std::vector<std::vector<uint64_t>> plates;
  while (!s.empty()) {
    if (s.front() != '[') return std::nullopt;
    const size_t close = s.find(']');
    if (close == std::string_view::npos || plates.size() == HEAD_PLATES_MAX) return std::nullopt;
    auto plate =
        integer_array(s.substr(0, close + 1), HEAD_CIRCLE_MIN, HEAD_CIRCLE_MAX, PLATE_CIRCLES_MAX);
    if (!plate || plate->empty()) return std::nullopt;
    std::sort(plate->begin(), plate->end());
    plate->erase(std::unique(plate->begin(), plate->end()), plate->end());
    plates.push_back(std::move(*plate));
    s = trim(s.substr(close + 1));
    if (s.empty()) break;
    if (s.front() != ',') return std::nullopt;
    s = trim(s.substr(1));
  }
  return plates;
}

struct Pending {
  DividingHead head;
  size_t line;
  bool has_ratio = false;
  bool has_train = false;
  std::vector<std::string> keys;
};

// A line's own bytes: bounded, and text.
std::optional<std::string> line_fault(std::string_view raw) {
  if (raw.size() > HEADS_FILE_MAX_LINE) {
    return "a line of more than " + std::to_string(HEADS_FILE_MAX_LINE) + " bytes";
  }
  for (char c : raw) {
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') || c == 0x7f) {
      return "a control character";
    }
  }
  return std::nullopt;
}

// The head being read, complete, added to the file's heads.
std::optional<std::string> finish(std::optional<Pending>* pending, HeadsFile* file) {
  if (!*pending) return std::nullopt;
  Pending& p = **pending;
  if (!p.has_ratio) return "head " + p.head.name + " has no ratio";
  if (p.head.dial_lines != 0 && p.head.dial_marks == 0) {
    return "head " + p.head.name + " has a vernier's lines but no dial's marks";
  }
  if (!p.has_train) p.head.takes_train = !p.head.gears.empty();
  file->heads.push_back(std::move(p.head));
  pending->reset();
  return std::nullopt;
}

// A table's line, [heads.NAME]: the head before it finished, and the one it
// names begun. The complaint is for *error_line: the line of the head
// before where that head is not complete.
std::optional<std::string> begin_head(std::string_view line, size_t line_number,
                                      std::optional<Pending>* pending, HeadsFile* file,
                                      size_t* error_line) {
  *error_line = line_number;
  constexpr std::string_view PREFIX = "[heads.";
  if (line.size() < PREFIX.size() + 2 || line.substr(0, PREFIX.size()) != PREFIX ||
      line.back() != ']') {
    return "a table must be [heads.NAME]";
  }
  const std::string_view name = line.substr(PREFIX.size(), line.size() - PREFIX.size() - 1);
  if (!valid_head_name(name)) {
    return "a head's name is 1 to " + std::to_string(HEAD_NAME_MAX) + " of a-z, 0-9, - and _";
  }
  if (auto why = finish(pending, file)) {
    if (*pending) *error_line = (*pending)->line;
    return why;
  }
  if (find_head(name, file->heads)) {
    return "head " + std::string(name) + " is named twice or is built in";
  }
  if (file->heads.size() == HEADS_FILE_MAX_HEADS) {
    return "more than " + std::to_string(HEADS_FILE_MAX_HEADS) + " heads";
  }
  *pending =
      Pending{DividingHead{std::string(name), 0, {}, {}, false, 1}, line_number, false, false, {}};
  return std::nullopt;
}

// One key's value, set on the head being read.
std::optional<std::string> read_value(const std::string& key, std::string_view value,
                                      Pending* pending) {
  DividingHead& h = pending->head;
  if (key == "ratio") {
    const auto v = integer(value, 1, HEAD_RATIO_MAX);
    if (!v) return "ratio must be a whole number from 1 to " + std::to_string(HEAD_RATIO_MAX);
    h.ratio = *v;
    pending->has_ratio = true;
  } else if (key == "plates") {
    const auto v = plate_array(value);
    if (!v) {
      return "plates must be a list of up to " + std::to_string(HEAD_PLATES_MAX) +
             " plates, each a list of circles of " + std::to_string(HEAD_CIRCLE_MIN) + " to " +
             std::to_string(HEAD_CIRCLE_MAX) + " holes, as [[15, 16], [21]]";
    }
    h.plates = *v;
  } else if (key == "gears") {
    auto v = integer_array(value, GEAR_TEETH_MIN, GEAR_TEETH_MAX, HEAD_GEARS_MAX);
    if (!v) {
      return "gears must be a list of up to " + std::to_string(HEAD_GEARS_MAX) + " gears of " +
             std::to_string(GEAR_TEETH_MIN) + " to " + std::to_string(GEAR_TEETH_MAX) +
             " teeth, as [24, 24, 28]";
    }
    std::sort(v->begin(), v->end());
    h.gears = *v;
  } else if (key == "train") {
    if (value != "true" && value != "false") return "train must be true or false";
    h.takes_train = value == "true";
    pending->has_train = true;
  } else if (key == "idlers") {
    const auto v = integer(value, 0, HEAD_IDLERS_MAX);
    if (!v) return "idlers must be a whole number from 0 to " + std::to_string(HEAD_IDLERS_MAX);
    h.simple_with_idlers = *v;
  } else if (key == "marks") {
    const auto v = integer(value, 2, DIAL_MARKS_MAX);
    if (!v) return "marks must be a whole number from 2 to " + std::to_string(DIAL_MARKS_MAX);
    h.dial_marks = *v;
  } else if (key == "lines") {
    const auto v = integer(value, 2, DIAL_LINES_MAX);
    if (!v) return "lines must be a whole number from 2 to " + std::to_string(DIAL_LINES_MAX);
    h.dial_lines = *v;
  } else {
    return "unknown key " + key +
           "; a head has ratio, plates, gears, train, idlers, marks and lines";
  }
  return std::nullopt;
}

// A line of key = value in the head being read.
std::optional<std::string> read_key_line(std::string_view line, std::optional<Pending>* pending) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "expected key = value";
  if (!*pending) return "a key before the first [heads.NAME]";
  const std::string key(trim(line.substr(0, equals)));
  const std::string_view value = trim(line.substr(equals + 1));
  std::vector<std::string>& keys = (*pending)->keys;
  if (std::find(keys.begin(), keys.end(), key) != keys.end()) return key + " is given twice";
  keys.push_back(key);
  return read_value(key, value, &**pending);
}

}  // namespace

HeadsFile parse_heads_file(std::string_view text) {
  HeadsFile file;
  const auto fail = [&](size_t line, const std::string& why) {
    file.heads.clear();
    file.error_line = line;
    file.complaint = why;
    return file;
  };
  if (text.size() > HEADS_FILE_MAX_BYTES) {
    return fail(0, "more than " + std::to_string(HEADS_FILE_MAX_BYTES) + " bytes");
  }
  std::optional<Pending> pending;
  size_t line_number = 0, start = 0;
  while (start < text.size()) {
    ++line_number;
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    if (auto why = line_fault(raw)) return fail(line_number, *why);
    const std::string_view line = uncommented(raw);
    if (line.empty()) continue;
    if (line.front() == '[') {
      size_t error_line = 0;
      if (auto why = begin_head(line, line_number, &pending, &file, &error_line)) {
        return fail(error_line, *why);
      }
      continue;
    }
    if (auto why = read_key_line(line, &pending)) return fail(line_number, *why);
  }
  if (pending) {
    const size_t line = pending->line;
    if (auto why = finish(&pending, &file)) return fail(line, *why);
  }
  return file;
}

}  // namespace plates::input
