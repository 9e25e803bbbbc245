// The head's parts as typed: see head_text.h.
#include "plates/input/head_text.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "workshop/dividing_head.h"

using workshop::DIAL_LINES_MAX;
using workshop::DIAL_MARKS_MAX;
using workshop::find_head;
using workshop::GEAR_TEETH_MAX;
using workshop::GEAR_TEETH_MIN;
using workshop::HEAD_CIRCLE_MAX;
using workshop::HEAD_CIRCLE_MIN;
using workshop::HEAD_GEARS_MAX;
using workshop::HEAD_PLATES_MAX;
using workshop::PLATE_CIRCLES_MAX;

namespace plates::input {

namespace {

// unique drops only equal neighbours, so the sort must come first: 21,15,21 becomes 15,21,21 and
// then 15,21.
void sort_unique(std::vector<uint64_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The items of a list separated by sep; one empty item for an empty text.
std::vector<std::string_view> split(std::string_view text, char sep) {
  // The items are views into text, which must outlive them. The piece after the last separator is
  // always added, so the list is never empty, and "15,16," ends in an empty item that number_in
  // refuses.
  std::vector<std::string_view> items;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      items.push_back(text.substr(start));
      return items;
    }
    items.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::optional<uint64_t> number_in(std::string_view item, uint64_t low, uint64_t high) {
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
  // from_chars stops at the first character that is not a digit, so "15x" is caught by end falling
  // short of the item's end. A sign or a leading space fails at the start, and a number too large
  // for 64 bits comes back in ec.
  if (item.empty() || ec != std::errc() || end != item.data() + item.size() || value < low ||
      value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

bool valid_head_name(std::string_view name) {
  // Heads from a file must pass this too, so find_named_head can skip the configuration file for a
  // name that fails it.
  if (name.empty() || name.size() > HEAD_NAME_MAX) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

fault::Result<std::vector<std::vector<uint64_t>>> parse_plate_groups(std::string_view text) {
  std::vector<std::vector<uint64_t>> plates;
  // Only as the whole text: in "15/none" the word reaches number_in and is refused.
  if (text == "none") return plates;
  // The text goes into the message as typed; resolve_head escapes the whole message before it is
  // reported.
  const auto fail = [&](const std::string& why) {
    return fault::Fault{"have", "--have " + std::string(text) + ": " + why +
                                    "; give plates separated by /, each plate's hole counts "
                                    "separated by commas (as 15,16,17/21,23,27), bs, cincinnati, "
                                    "or none"};
  };
  for (std::string_view group : split(text, '/')) {
    // Names stand for their plates, alone or listed together (bs,cincinnati,
    // as the circles are named without a head).
    const std::vector<std::string_view> items = split(group, ',');
    // split gives at least one item, so an empty group is not taken for names. One hole count
    // among the names, as in "bs,15", sends the whole group to number_in, which refuses "bs".
    if (std::all_of(items.begin(), items.end(),
                    [](std::string_view i) { return i == "bs" || i == "cincinnati"; })) {
      // find_head's result is used unchecked, so both names must remain those of built-in heads.
      for (std::string_view name : items) {
        // A copy: the head found is a temporary.
        const std::vector<std::vector<uint64_t>> named = find_head(name)->plates;
        plates.insert(plates.end(), named.begin(), named.end());
      }
      continue;
    }
    std::vector<uint64_t> plate;
    for (std::string_view item : items) {
      const std::optional<uint64_t> holes = number_in(item, HEAD_CIRCLE_MIN, HEAD_CIRCLE_MAX);
      if (!holes) {
        return fail("\"" + std::string(item) + "\" is not a circle of " +
                    std::to_string(HEAD_CIRCLE_MIN) + " to " + std::to_string(HEAD_CIRCLE_MAX) +
                    " holes");
      }
      plate.push_back(*holes);
    }
    sort_unique(plate);
    // Counted after repeats are dropped, so a circle named twice does not use up the limit.
    if (plate.size() > PLATE_CIRCLES_MAX) {
      return fail("a plate of more than " + std::to_string(PLATE_CIRCLES_MAX) + " circles");
    }
    plates.push_back(std::move(plate));
  }
  // Checked on the total, since a name adds as many plates as its head has. Equal plates are kept:
  // "bs/bs" adds them twice.
  if (plates.size() > HEAD_PLATES_MAX) {
    return fail("more than " + std::to_string(HEAD_PLATES_MAX) + " plates");
  }
  return plates;
}

fault::Result<std::vector<uint64_t>> parse_gear_list(std::string_view text) {
  std::vector<uint64_t> gears;
  if (text == "none") return gears;
  for (std::string_view item : split(text, ',')) {
    const std::optional<uint64_t> teeth = number_in(item, GEAR_TEETH_MIN, GEAR_TEETH_MAX);
    if (!teeth) {
      return fault::Fault{"gears", "--gears " + std::string(text) + ": \"" + std::string(item) +
                                       "\" is not a gear; give teeth from " +
                                       std::to_string(GEAR_TEETH_MIN) + " to " +
                                       std::to_string(GEAR_TEETH_MAX) +
                                       " separated by commas (a gear owned twice named twice), "
                                       "or none"};
    }
    gears.push_back(*teeth);
  }
  // Repeats count here, as each is a gear of its own.
  if (gears.size() > HEAD_GEARS_MAX) {
    return fault::Fault{"gears", "--gears " + std::string(text) + ": more than " +
                                     std::to_string(HEAD_GEARS_MAX) + " gears"};
  }
  // Sorted but not made unique, unlike a plate's circles: 28,24,24 becomes 24,24,28 and stays
  // three gears.
  std::sort(gears.begin(), gears.end());
  return gears;
}

fault::Result<DialText> parse_dial(std::string_view text) {
  DialText dial;
  if (text == "none") return dial;
  const size_t slash = text.find('/');
  // Without a slash, slash is npos and substr takes the whole text as the marks.
  const std::optional<uint64_t> marks = number_in(text.substr(0, slash), 2, DIAL_MARKS_MAX);
  // Starts as a present 0, meaning no vernier, so "240" passes the test below. In "240/" or
  // "240/1" number_in makes it nullopt, and the dial is refused.
  std::optional<uint64_t> lines = 0;
  if (slash != std::string_view::npos) {
    lines = number_in(text.substr(slash + 1), 2, DIAL_LINES_MAX);
  }
  if (!marks || !lines) {
    return fault::Fault{"dial", "--dial " + std::string(text) +
                                    ": give the dial's marks a turn (2 to " +
                                    std::to_string(DIAL_MARKS_MAX) +
                                    "), and after a / the lines of its vernier (2 to " +
                                    std::to_string(DIAL_LINES_MAX) + "), as 240/6; or none"};
  }
  dial.marks = *marks;
  dial.lines = *lines;
  return dial;
}

std::string dial_text(uint64_t marks, uint64_t lines) {
  if (marks == 0) return "none";
  // A heads file may give lines = 1, which parse_dial does not accept after a slash, so 1 is left
  // out just as 0 is: 100 marks with 1 line is written "100".
  return std::to_string(marks) + (lines > 1 ? "/" + std::to_string(lines) : "");
}

std::string plates_text(const std::vector<std::vector<uint64_t>>& plates) {
  std::string text;
  for (const auto& plate : plates) {
    // A non-empty text stands for "not the first plate". That holds because parse_plate_groups and
    // the heads file give no plate without circles.
    if (!text.empty()) text += '/';
    for (size_t i = 0; i < plate.size(); ++i) {
      if (i > 0) text += ',';
      text += std::to_string(plate[i]);
    }
  }
  // No plates at all is written as the word parse_plate_groups reads back as an empty list.
  return text.empty() ? "none" : text;
}

std::string gears_text(const std::vector<uint64_t>& gears) {
  std::string text;
  for (uint64_t g : gears) {
    // Repeated gears are each written, so {24, 24, 28} gives "24,24,28" and parse_gear_list reads
    // the same three back.
    if (!text.empty()) text += ',';
    text += std::to_string(g);
  }
  return text.empty() ? "none" : text;
}

}  // namespace plates::input
