// The head's options: see head_options.h.
#include "plates/input/head_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "plates/input/head_text.h"
#include "plates/input/heads_file.h"
#include "plates/input/outside_text.h"
#include "plates/units/angle_text.h"
#include "table/table_format.h"
#include "workshop/plan_search.h"

using plates::units::parse_angle;
using table::parse_count;
using workshop::ALL_METHODS;
using workshop::builtin_heads;
using workshop::DividingHead;
using workshop::DIVISIONS_MAX;
using workshop::Method;
using workshop::method_name;
using workshop::RATIO_MAX;

namespace plates::input {

namespace {

// The method --method names: the core's name of it, as the report writes it.
std::optional<Method> method_named(std::string_view name) {
  for (Method m : ALL_METHODS) {
    // The match is exact, so a name in another case is not found, and resolve_head then reports
    // the method as unknown.
    if (name == method_name(m)) return m;
  }
  return std::nullopt;
}

std::string builtin_names() {
  std::string names;
  for (const DividingHead& h : builtin_heads()) {
    // find_named_head adds the user's heads to this text with the same separator.
    if (!names.empty()) names += ", ";
    names += h.name;
  }
  return names;
}

// The whole file, at most limit bytes; a FIFO or a device is refused before
// it is read, so that nothing waits on it. The fault says why alone.
fault::Result<std::string> read_small_file(const std::string& path, size_t limit) {
  // The field stays empty because only load_user_heads knows which option the path came from; it
  // takes the message and sets the field itself.
  const auto refused = [](std::string why) { return fault::Fault{"", std::move(why)}; };
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before fstat could
  // refuse it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refused(std::strerror(errno));
  struct stat st {};
  // The check is made on the open descriptor, not the path, so the file tested is the file read.
  // If fstat itself fails, st is still all zeros and the message is "not a regular file".
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refused(S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
  }
  std::string text;
  char buffer[65536];
  // One read may give fewer bytes than asked for, so only a read of 0 bytes ends the file.
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal came before any byte was read; nothing is lost by reading again.
      if (errno == EINTR) continue;
      // Saved first, since close may change errno.
      const int e = errno;
      ::close(fd);
      return refused(std::strerror(e));
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    // The bytes read are counted, not the size fstat gave, so a file that grows meanwhile is still
    // bounded. A file of exactly limit bytes passes, and text never holds more than limit plus one
    // buffer.
    if (text.size() > limit) {
      ::close(fd);
      return refused("more than " + std::to_string(limit) + " bytes: no heads file is so long");
    }
  }
  ::close(fd);
  return text;
}

}  // namespace

std::string default_heads_path() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute path counts: with XDG_CONFIG_HOME empty or "conf", the file is looked for
  // under HOME instead.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/vernier/heads.toml";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/vernier/heads.toml";
  return "";
}

fault::Result<std::vector<DividingHead>> load_user_heads(const std::optional<std::string>& path) {
  std::string file = path ? *path : default_heads_path();
  if (file.empty()) return std::vector<DividingHead>{};
  // Only the default file may be missing without a fault. A path the user gave goes straight to
  // read_small_file, which reports that it cannot be opened.
  if (!path) {
    struct stat st {};
    // No file: no heads of your own.
    if (::stat(file.c_str(), &st) != 0) return std::vector<DividingHead>{};
  }
  // The fault is --heads's where it names the file, else --head's, which
  // looked for the head in it.
  const char* field = path ? "heads" : "head";
  // The escaped form is for messages alone; the file is opened by its path as given.
  // parse_heads_file puts this text before the line number in its faults.
  const std::string shown = (path ? "--heads " : "") + printable_text(file);
  const fault::Result<std::string> text = read_small_file(file, HEADS_FILE_MAX_BYTES);
  if (!text) return fault::Fault{field, shown + ": cannot read it: " + text.fault().message};
  fault::Result<std::vector<DividingHead>> parsed = parse_heads_file(*text, shown);
  if (!parsed) {
    // The field of a fault from parse_heads_file is not an option but the place, as "--heads
    // shop.toml:7". It moves into the message here, and the option takes its place as the field.
    return fault::Fault{field,
                        parsed.fault().field + ": " + printable_text(parsed.fault().message)};
  }
  return parsed;
}

namespace {

// The head --head names, among the built-in ones and the user's heads
// (--heads, else the configuration folder's file). Adds what is wrong.
void find_named_head(const OptionTexts& texts, HeadChoice* choice,
                     std::vector<fault::Fault>* faults) {
  // No head named, or none found: today's defaults (the ratio given, else
  // 1; the Brown & Sharpe and Cincinnati plates), and a train only with
  // gears given. The other options are checked against them all the same.
  choice->head = DividingHead{"", 1, parse_plate_groups("bs/cincinnati").value(), {}, false, 1};
  std::vector<DividingHead> mine;
  const std::string* heads_path = option_text(texts, "heads");
  // A file given with --heads is read even when no --head is, so its faults are reported either
  // way.
  if (heads_path != nullptr) {
    fault::Result<std::vector<DividingHead>> loaded = load_user_heads(*heads_path);
    if (!loaded) {
      faults->push_back(loaded.fault());
      return;
    }
    mine = std::move(*loaded);
  }
  const std::string* name = option_text(texts, "head");
  if (name == nullptr) return;
  std::optional<DividingHead> head = find_head(*name, mine);
  // The configuration file is read only when it could matter: the name is not built in, no --heads
  // was given, and the name is one a file may hold, since parse_heads_file refuses others. A
  // broken configuration file therefore does not stop a plan that uses a built-in head.
  if (!head && heads_path == nullptr && valid_head_name(*name)) {
    fault::Result<std::vector<DividingHead>> loaded = load_user_heads(std::nullopt);
    if (!loaded) {
      faults->push_back(loaded.fault());
      return;
    }
    mine = std::move(*loaded);
    head = find_head(*name, mine);
  }
  if (!head) {
    std::string names = builtin_names();
    // Only heads already loaded are in mine, so the list has the user's heads just when one of
    // their files was read.
    for (const DividingHead& h : mine) names += ", " + h.name;
    faults->push_back({"head", "--head " + printable_text(*name) +
                                   ": no such head; the heads are " + names +
                                   " (vernier-plates heads lists them)"});
    return;
  }
  choice->head = *head;
  // Set only when a head was found; the returns above leave the name as it was.
  choice->name = head->name;
}

// The ratio and the plates given, in place of the head's.
void read_ratio_plates(const OptionTexts& texts, HeadChoice* choice,
                       std::vector<fault::Fault>* faults) {
  if (const std::string* ratio = option_text(texts, "ratio")) {
    const std::optional<uint64_t> r = parse_count(*ratio);
    if (!r || *r < 1 || *r > RATIO_MAX) {
      // An empty value is written as "" so that the message shows what was given.
      faults->push_back(
          {"ratio", "--ratio " + (ratio->empty() ? std::string("\"\"") : printable_text(*ratio)) +
                        ": the ratio must be a whole number from 1 to " +
                        std::to_string(RATIO_MAX)});
    } else {
      choice->head.ratio = *r;
    }
  }
  if (const std::string* have = option_text(texts, "have")) {
    fault::Result<std::vector<std::vector<uint64_t>>> list = parse_plate_groups(*have);
    // Tested before the list's own fault: parse_plate_groups refuses an empty text too, but as a
    // circle with no digits, which says less.
    if (have->empty()) {
      faults->push_back(
          {"have",
           "--have \"\": no plates named; give plates separated by /, each plate's hole counts "
           "separated by commas, bs, cincinnati, or none"});
    } else if (!list) {
      faults->push_back({"have", printable_text(list.fault().message)});
    } else {
      // "none" gives an empty list, which takes the head's plates away.
      choice->head.plates = std::move(*list);
    }
  }
}

}  // namespace

// The head must come first, because the options after it overwrite single parts of it. A fault in
// one option does not stop the others from being read, so one run can report several.
fault::Status resolve_head(const OptionTexts& texts, HeadChoice* choice) {
  std::vector<fault::Fault> faults;
  find_named_head(texts, choice, &faults);
  // Taken before read_ratio_plates can add faults of its own. It is also true when no --head was
  // given, which is why the gears below ask for that option again.
  const bool head_found = faults.empty();
  read_ratio_plates(texts, choice, &faults);
  if (const std::string* gears = option_text(texts, "gears")) {
    fault::Result<std::vector<uint64_t>> list = parse_gear_list(*gears);
    // If the named head was not found, choice->head is the default one, and its lack of a train
    // says nothing of the head meant; so that fault needs head_found. Where it applies, it goes
    // before any fault in the list itself.
    if (head_found && !choice->head.takes_train && option_text(texts, "head") != nullptr) {
      faults.push_back({"gears", "--gears: the " + choice->head.name +
                                     " head takes no gear train to the plate"});
    } else if (!list) {
      faults.push_back({"gears", printable_text(list.fault().message)});
    } else {
      choice->head.gears = std::move(*list);
      choice->head.takes_train = true;
    }
  }
  if (const std::string* dial = option_text(texts, "dial")) {
    const fault::Result<DialText> read = parse_dial(*dial);
    if (!read) {
      faults.push_back({"dial", printable_text(read.fault().message)});
    } else {
      // DialText marks absence with 0, the head with nullopt. Both fields are always replaced
      // together: "240/6" gives 240 and 6, while "100" gives 100 and clears the lines, so a
      // vernier of the head's old dial does not stay with the new marks.
      choice->head.dial_marks =
          read->marks == 0 ? std::nullopt : std::optional<uint64_t>(read->marks);
      choice->head.dial_lines =
          read->lines == 0 ? std::nullopt : std::optional<uint64_t>(read->lines);
    }
  }
  if (const std::string* method = option_text(texts, "method")) {
    choice->forced = method_named(*method);
    if (!choice->forced) {
      faults.push_back({"method", "--method " + printable_text(*method) +
                                      ": the methods are simple, differential, compound, dial, "
                                      "plate and vernier"});
    }
  }
  if (const std::string* angle = option_text(texts, "angle")) {
    const fault::Result<workshop::AngleStep> r = parse_angle(*angle, DIVISIONS_MAX);
    if (r) {
      choice->angle = *r;
    } else {
      faults.push_back({"angle", printable_text(r.fault().message)});
    }
  }
  return faults;
}

}  // namespace plates::input
