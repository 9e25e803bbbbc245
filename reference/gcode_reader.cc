// The drilling-program reader: see gcode_reader.h.
#include "reference/gcode_reader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace reference {

namespace {

// Runs a drilling program one line at a time, as a modal machine. Each line is first split whole
// into G codes, M codes, words and a comment; then the feed, the G codes, the dwell, the spindle,
// the motion and last the stops and the end take effect in that fixed order, however the line
// orders them. State carries what lasts from line to line, while GcodeRun collects the path, holes
// and stops for the caller. The first thing not accepted ends the run.
enum class Motion { NONE, RAPID, DRILL, PECK };

struct State {
  Motion motion = Motion::NONE;
  bool units_set = false;
  bool moved = false;
  bool return_to_initial = true;  // G98
  bool spindle_on = false;
  bool spun_up = false;  // a dwell since the spindle started
  std::optional<std::string> message;
  // Empty until the program gives them. A change of motion mode clears r and bottom, but q and
  // feed stay in force.
  std::optional<double> r, bottom, q, feed;
  // The zeros for X, Y and Z mean nothing until their known flags are set; A, B and C have no flag
  // and count as 0 from the start.
  ToolPosition at{0, 0, 0, 0, 0, 0, false, false, false};
};

// A number as G-code writes one: an optional sign, digits, an optional
// point and digits; no exponent.
bool parse_number(const std::string& line, size_t* i, double* value) {
  size_t start = *i, j = *i;
  if (j < line.size() && (line[j] == '+' || line[j] == '-')) ++j;
  size_t digits = 0;
  while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j, ++digits;
  if (j < line.size() && line[j] == '.') {
    ++j;
    while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j, ++digits;
  }
  // Digits on either side of the point count, so "5." and ".5" pass while "-" and "." fail. On
  // failure the caller's index and value are left as they were.
  if (digits == 0) return false;
  *value = std::strtod(line.substr(start, j - start).c_str(), nullptr);
  *i = j;
  return true;
}

std::string at_line(size_t number, const std::string& why) {
  return "line " + std::to_string(number) + ": " + why;
}

}  // namespace

// The run is cleared first and filled as lines are read, so after an error it holds what came
// before the fault.
std::optional<std::string> run_gcode(const std::string& text, GcodeRun* run) {
  *run = GcodeRun{};
  State s;
  std::istringstream in(text);
  std::string line;
  size_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "%") continue;

    std::vector<int> g, m;
    std::map<char, double> words;
    std::string comment;
    for (size_t i = 0; i < line.size();) {
      const char c = line[i];
      if (c == ' ' || c == '\t') {
        ++i;
      } else if (c == '(') {
        // Comments do not nest: the first ')' closes one.
        const size_t end = line.find(')', i);
        if (end == std::string::npos) return at_line(number, "a comment without its ')'");
        comment = line.substr(i + 1, end - i - 1);
        if (comment.rfind("MSG,", 0) == 0) {
          run->messages.push_back(comment.substr(4));
          // Kept while the line is still being split, so a message on the same line as an M0
          // belongs to that stop.
          s.message = comment.substr(4);
        }
        i = end + 1;
      } else if (c == ';') {
        break;
      } else if (std::isalpha(static_cast<unsigned char>(c))) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ++i;
        double value;
        if (!parse_number(line, &i, &value)) {
          return at_line(number, std::string("no number after ") + letter);
        }
        if (letter == 'G' || letter == 'M') {
          if (value != std::floor(value)) return at_line(number, "a G or M code with decimals");
          (letter == 'G' ? g : m).push_back(static_cast<int>(value));
        } else if (std::string("XYZABCRQFSP").find(letter) != std::string::npos) {
          if (words.count(letter)) return at_line(number, std::string("two ") + letter + " words");
          words[letter] = value;
        } else {
          return at_line(number, std::string("the word ") + letter + " is not a drilling word");
        }
      } else {
        return at_line(number, std::string("unexpected '") + c + "'");
      }
    }

    // Taken before any motion, so a cycle uses the F on its own line.
    if (words.count('F')) s.feed = words['F'];
    std::optional<Motion> motion;
    bool dwell = false;
    for (int code : g) {
      switch (code) {
        case 4:
          dwell = true;
          break;
        case 0:
          motion = Motion::RAPID;
          break;
        case 80:
          motion = Motion::NONE;
          break;
        case 81:
          motion = Motion::DRILL;
          break;
        case 83:
          motion = Motion::PECK;
          break;
        case 20:
        case 21:
          // Units may be named again at any time, but may differ from the earlier choice only
          // before the first move.
          if (s.units_set && run->inch != (code == 20) && s.moved) {
            return at_line(number, "the units change after the tool has moved");
          }
          run->inch = code == 20;
          s.units_set = true;
          break;
        case 98:
        case 99:
          s.return_to_initial = code == 98;
          break;
        case 17:
        case 90:
        case 94:
          break;
        default:
          // Appended, not "G" + ...: GCC 12 misreads that as an overlapping
          // copy at -O3.
          return at_line(number,
                         std::string("G").append(std::to_string(code)) + " is not a drilling code");
      }
    }
    if (dwell) {
      // The count comes first because words['P'] would insert a missing P and upset the size test
      // below.
      if (!(words.count('P') && words['P'] > 0)) return at_line(number, "G4 without a positive P");
      if (words.size() != 1) return at_line(number, "G4 with words other than P");
      // Runs before this line's M codes: a dwell on the same line as the M3 that starts the
      // spindle does not count as spinning up.
      if (s.spindle_on) s.spun_up = true;
    } else if (words.count('P')) {
      return at_line(number, "a P word without G4");
    }
    for (int code : m) {
      // An M3 while the spindle already turns keeps spun_up.
      if (code == 3 && !s.spindle_on) s.spindle_on = true, s.spun_up = false;
      if (code == 5) s.spindle_on = false, s.spun_up = false;
      if (code != 0 && code != 3 && code != 5 && code != 30) {
        return at_line(number,
                       std::string("M").append(std::to_string(code)) + " is not a drilling code");
      }
    }
    // Naming the mode already in force clears nothing, so a repeated G81 may still leave out R and
    // Z.
    if (motion) {
      // A change of motion mode forgets a cycle's sticky R and Z.
      if (*motion != s.motion) s.r.reset(), s.bottom.reset();
      s.motion = *motion;
    }

    const bool axes = words.count('X') || words.count('Y') || words.count('Z') ||
                      words.count('A') || words.count('B') || words.count('C');
    // A G81 or G83 drills even without axis words, at the present X and Y; G0 or G80 alone moves
    // nothing.
    if (axes || (motion && (*motion == Motion::DRILL || *motion == Motion::PECK))) {
      if (!s.units_set) return at_line(number, "a move before G20 or G21");
      const bool first = !s.moved;
      s.moved = true;
      ToolPosition& at = s.at;
      switch (s.motion) {
        case Motion::NONE:
          return at_line(number, "axis words without a motion to use them");
        case Motion::RAPID:
          if (words.count('R') || words.count('Q'))
            return at_line(number, "R or Q on a rapid move");
          if (words.count('X')) at.x = words['X'], at.x_known = true;
          if (words.count('Y')) at.y = words['Y'], at.y_known = true;
          if (words.count('Z')) at.z = words['Z'], at.z_known = true;
          if (words.count('A')) at.a = words['A'];
          if (words.count('B')) at.b = words['B'];
          if (words.count('C')) at.c = words['C'];
          if (first) {
            // F and S move no axis and are left out of the count: "G0 Z50 F100 S800" has three
            // words, less two, which leaves Z alone.
            run->first_move_only_z =
                words.size() - words.count('F') - words.count('S') == 1 && words.count('Z');
            if (words.count('Z')) run->first_z = words['Z'];
          }
          // All axes of one rapid line arrive together as a single point of the path.
          run->path.push_back(at);
          break;
        case Motion::DRILL:
        case Motion::PECK: {
          if (first) return at_line(number, "a drilling cycle before the tool's height is known");
          if (words.count('A') || words.count('B') || words.count('C')) {
            return at_line(number, "a rotary word in a drilling cycle");
          }
          if (!at.z_known) return at_line(number, "a drilling cycle from an unknown height");
          // Words left out keep their values from earlier holes, so a line of X and Y alone drills
          // the same depth again.
          if (words.count('R')) s.r = words['R'];
          if (words.count('Z')) s.bottom = words['Z'];
          if (words.count('Q')) s.q = words['Q'];
          if (!s.r || !s.bottom) return at_line(number, "a drilling cycle without R and Z");
          if (!s.feed) return at_line(number, "a drilling cycle without a feed");
          const bool peck = s.motion == Motion::PECK;
          if (peck && !(s.q && *s.q > 0)) return at_line(number, "G83 without a positive Q");
          if (*s.bottom >= *s.r) return at_line(number, "the hole's bottom is not below R");
          // Read before the cycle changes at.z, since the return level and the hole's start_z need
          // it. Starting at Z10 with R2 and Z-5, the path's heights are 10, 2, -5, then 10 under
          // G98 or 2 under G99; under G99 the next hole therefore starts at 2.
          const double initial = at.z;
          if (words.count('X')) at.x = words['X'], at.x_known = true;
          if (words.count('Y')) at.y = words['Y'], at.y_known = true;
          if (!at.x_known || !at.y_known) return at_line(number, "a hole at an unknown X or Y");
          run->path.push_back(at);  // over the hole, at the initial level
          // A tool already below R is not raised to it before drilling; the max below still brings
          // it up to R afterwards.
          at.z = std::min(initial, *s.r);
          run->path.push_back(at);
          at.z = *s.bottom;
          run->path.push_back(at);
          at.z = s.return_to_initial ? std::max(initial, *s.r) : *s.r;
          run->path.push_back(at);
          // The rotary angles are those of the last rapid, as a cycle may not set them.
          run->holes.push_back(DrilledHole{at.x, at.y, at.a, at.b, at.c, *s.bottom, *s.r, initial,
                                           peck, peck ? *s.q : 0, *s.feed, comment, run->stops,
                                           s.spindle_on, s.spun_up});
          break;
        }
      }
    }
    // M0 and M30 act after the line's motion, while M3 and M5 acted before it. A hole on the same
    // line as an M0 is thus counted before that stop.
    for (int code : m) {
      if (code == 0) {
        ++run->stops;
        run->stop_states.push_back({s.at, s.spindle_on, s.message});
        // Each message is reported at one stop only; a later stop without its own has none.
        s.message.reset();
      }
      if (code == 30) run->ended = true;
    }
    // Text after the line with M30 is not read, so nothing there can cause an error.
    if (run->ended) break;
  }
  if (!run->ended) return std::string("the program does not end with M30");
  return std::nullopt;
}

}  // namespace reference
