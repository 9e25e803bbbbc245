// The steps done at a dividing head kept in exact fractions: see
// step_doer.h.
#include "reference/step_doer.h"

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

namespace reference {

namespace {

using Int = __int128;

Int gcd(Int a, Int b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    const Int t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// A signed fraction in lowest terms, its denominator positive.
struct Q {
  Int n = 0, d = 1;
  Q() = default;
  Q(Int num, Int den = 1) : n(num), d(den) {  // NOLINT: whole numbers are fractions
    if (d < 0) {
      n = -n;
      d = -d;
    }
    const Int g = gcd(n, d);
    if (g > 1) {
      n /= g;
      d /= g;
    }
  }
};

Q operator+(Q a, Q b) {
  return {a.n * b.d + b.n * a.d, a.d * b.d};
}
Q operator-(Q a, Q b) {
  return {a.n * b.d - b.n * a.d, a.d * b.d};
}
Q operator*(Q a, Q b) {
  return {a.n * b.n, a.d * b.d};
}
Q operator/(Q a, Q b) {
  return {a.n * b.d, a.d * b.n};
}

// The part of a turn past the last whole turn: 0 <= x < 1.
Q part_turn(Q a) {
  Int r = a.n % a.d;
  if (r < 0) r += a.d;
  return {r, a.d};
}

std::string text_of(Q a) {
  auto whole = [](Int v) {
    std::string s;
    const bool negative = v < 0;
    if (negative) v = -v;
    do {
      s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
      v /= 10;
    } while (v != 0);
    return negative ? "-" + s : s;
  };
  return a.d == 1 ? whole(a.n) : whole(a.n) + "/" + whole(a.d);
}

constexpr uint64_t CENTIARCSEC_PER_TURN = 360ULL * 3600 * 100;

// A letter hole's place from its label: A to Z, a to z, then again with a
// prime for each round of 52.
std::optional<uint64_t> letter_place(const std::string& label) {
  if (label.empty()) return std::nullopt;
  const char c = label[0];
  uint64_t base = 0;
  if (c >= 'A' && c <= 'Z') {
    base = static_cast<uint64_t>(c - 'A');
  } else if (c >= 'a' && c <= 'z') {
    base = 26 + static_cast<uint64_t>(c - 'a');
  } else {
    return std::nullopt;
  }
  for (size_t i = 1; i < label.size(); ++i) {
    if (label[i] != '\'') return std::nullopt;
  }
  return base + 52 * (label.size() - 1);
}

// The angle the doer expects of position p of N, in hundredths of a second
// of arc rounded half up, and as the list prints it.
uint64_t expected_centiarcsec(uint64_t p, uint64_t n) {
  const Int twice = static_cast<Int>(p) * CENTIARCSEC_PER_TURN * 2 + n;
  return static_cast<uint64_t>(twice / (static_cast<Int>(n) * 2));
}

std::string angle_text_of(uint64_t h) {
  std::ostringstream s;
  auto two = [](uint64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  s << h / 360000 << "\xc2\xb0" << two(h / 6000 % 60) << "'" << two(h / 100 % 60) << "."
    << two(h % 100) << "\"";
  return s.str();
}

uint64_t number(const std::ssub_match& m) {
  return std::stoull(m.str());
}

}  // namespace

std::optional<std::vector<DoerMove>> moves_of_words(const std::string& words, std::string* error) {
  static const std::regex TURNS(R"((No whole turn|(\d+) whole turns?) of the crank)");
  static const std::regex PAIR(R"(holes ([A-Za-z]'*) and (\d+) are in line)");
  static const std::regex CRANK(
      R"((\d+) holes? on the (\d+)-hole circle(?: \(the sector arms\))?, to hole (\d+))");
  static const std::regex PIN_BACK(R"(the pin back in hole (\d+))");
  static const std::regex START_PIN(
      R"(^Start: the (?:crank )?pin in the start hole \(hole 1\) of the (\d+)-hole circle)");
  static const std::regex START_STOP(
      R"(the plate's stop in the start hole \(hole 1\) of the (\d+)-hole circle)");
  static const std::regex PLATE(
      R"(the plate, the crank pin in it, (\d+) holes? (back|with the crank) on the (\d+)-hole circle, its stop to hole (\d+))");
  static const std::regex DIAL(R"([Oo]n to mark (\d+)(?:, vernier line (\d+))?: )");
  std::vector<DoerMove> moves;
  std::smatch m;
  // The crank's part of the words comes before the plate's.
  const size_t semicolon = words.find("; then the plate");
  const std::string crank = words.substr(0, semicolon);
  // The start moves nothing: it says where the pins stand, or the pair in
  // line, or only the crank at zero.
  if (crank.rfind("Start: the dial at zero", 0) == 0) {
    return std::vector<DoerMove>{{DoerMove::DIAL, 0}};
  }
  if (crank.rfind("Start:", 0) == 0) {
    if (std::regex_search(crank, m, START_PIN)) {
      moves.push_back({DoerMove::CRANK, 0, 0, number(m[1]), 1});
      if (std::regex_search(words, m, START_STOP)) {
        moves.push_back({DoerMove::PLATE, 0, 0, number(m[1]), 1});
      }
    } else if (std::regex_search(crank, m, PAIR)) {
      DoerMove move{DoerMove::PAIR, 0};
      move.letter = m[1].str();
      move.number = number(m[2]);
      moves.push_back(move);
    } else {
      moves.push_back({DoerMove::CRANK, 0});
    }
    return moves;
  }
  uint64_t turns = 0;
  if (std::regex_search(crank, m, TURNS) && m[2].matched) turns = number(m[2]);
  if (std::regex_search(crank, m, PAIR)) {
    DoerMove move{DoerMove::PAIR, turns};
    move.letter = m[1].str();
    move.number = number(m[2]);
    return std::vector<DoerMove>{move};
  }
  if (std::regex_search(crank, m, DIAL)) {
    DoerMove move{DoerMove::DIAL, turns};
    move.mark = number(m[1]);
    move.line = m[2].matched ? number(m[2]) : 0;
    return std::vector<DoerMove>{move};
  }
  if (std::regex_search(crank, m, CRANK)) {
    moves.push_back({DoerMove::CRANK, turns, number(m[1]), number(m[2]), number(m[3])});
  } else if (std::regex_search(crank, m, PIN_BACK)) {
    moves.push_back({DoerMove::CRANK, turns, std::nullopt, 0, number(m[1])});
  } else if (std::regex_search(crank, m, TURNS)) {
    moves.push_back({DoerMove::CRANK, turns});
  }
  if (std::regex_search(words, m, PLATE)) {
    DoerMove plate{DoerMove::PLATE, 0, number(m[1]), number(m[3]), number(m[4])};
    plate.back = m[2].str() == "back";
    moves.push_back(plate);
  }
  if (moves.empty()) {
    *error = "the words say no move: " + words;
    return std::nullopt;
  }
  return moves;
}

namespace {

// What the title says: N, R, the laps and the method's plates.
bool read_title(const std::string& title, StepsToDo* steps, std::string* error) {
  static const std::regex TITLE(
      R"(^(\d+) divisions (?:on a (\d+):1 dividing head|on the spindle)(?:, (\d+) laps)?: (.+)$)");
  static const std::regex PLATES(R"(^plates of (\d+) and (\d+) holes)");
  static const std::regex DIFFERENTIAL(
      R"(^differential indexing .*, the plate turning (with|against) the crank$)");
  static const std::regex DIAL_TITLE(
      R"(^the crank's dial of (\d+) marks(?:, a vernier of (\d+) lines)?$)");
  std::smatch m;
  if (!std::regex_match(title, m, TITLE)) {
    *error = "not a title of steps: " + title;
    return false;
  }
  steps->divisions = number(m[1]);
  steps->ratio = m[2].matched ? number(m[2]) : 1;
  steps->laps = m[3].matched ? number(m[3]) : 1;
  const std::string plan = m[4].str();
  if (std::regex_search(plan, m, PLATES)) {
    steps->method = "two-plate";
    steps->letter_holes = number(m[1]);
    steps->number_holes = number(m[2]);
  } else if (std::regex_match(plan, m, DIFFERENTIAL)) {
    steps->method = "differential";
    steps->plate_with = m[1].str() == "with";
  } else if (std::regex_match(plan, m, DIAL_TITLE)) {
    steps->method = "dial";
    steps->marks = number(m[1]);
    steps->lines = m[2].matched ? number(m[2]) : 1;
  } else if (plan.rfind("compound indexing", 0) == 0) {
    steps->method = "compound";
  } else if (plan.rfind("simple indexing by whole turns", 0) == 0) {
    steps->method = "whole-turns";
  } else if (plan.rfind("simple indexing", 0) == 0) {
    steps->method = "standard-circle";
  } else if (plan.rfind("one plate drilled all round", 0) == 0) {
    steps->method = "single-plate";
  } else {
    steps->method = plan;
  }
  return true;
}

// Where the words of a step of an angle say the work then stands.
std::optional<uint64_t> division_of_words(const std::string& words, uint64_t divisions) {
  static const std::regex STANDS(R"(The work then stands at division (\d+) of (\d+)\.)");
  static const std::regex ROUND(
      R"(The work has then gone round (\d+) times, back at division 0\.)");
  std::smatch m;
  if (std::regex_search(words, m, STANDS) && number(m[2]) == divisions) return number(m[1]);
  if (std::regex_search(words, m, ROUND)) return 0;
  return std::nullopt;
}

}  // namespace

std::optional<StepsToDo> read_steps_text(const std::string& text,
                                         const std::vector<DoerGear>& gears, std::string* error) {
  StepsToDo steps;
  steps.gears = gears;
  std::istringstream in(text);
  std::string title, columns, line;
  std::getline(in, title);
  std::getline(in, columns);
  if (!read_title(title, &steps, error)) return std::nullopt;
  static const std::regex LINE("(\\d+)\t([^\t]+)\t(\\d+)\t([^\t]+)\t([^\t]+)");
  bool full_turn = false;
  while (std::getline(in, line)) {
    std::smatch m;
    if (full_turn) {
      *error = "a line after the full turn: " + line;
      return std::nullopt;
    }
    if (line == "= division 0, full turn") {
      full_turn = true;
      continue;
    }
    // The first K steps only: the list says so where the full turn would be.
    static const std::regex FIRST(R"(^= the first (\d+) of (\d+) steps$)");
    if (std::regex_match(line, m, FIRST)) {
      steps.count = number(m[1]);
      full_turn = true;
      continue;
    }
    if (!std::regex_match(line, m, LINE)) {
      *error = "not a step: " + line;
      return std::nullopt;
    }
    DoerStep s;
    s.step = number(m[1]);
    s.angle_text = m[2].str();
    s.words = m[5].str();
    auto moves = moves_of_words(s.words, error);
    if (!moves) return std::nullopt;
    s.moves = std::move(*moves);
    s.turns_column = number(m[3]);
    if (s.step == 0 || steps.laps == 1) {
      s.division = s.step % std::max<uint64_t>(steps.divisions, 1);
    } else {
      s.division = division_of_words(s.words, steps.divisions);
    }
    steps.steps.push_back(std::move(s));
  }
  if (!full_turn) {
    *error = "no full-turn line at the end";
    return std::nullopt;
  }
  return steps;
}

namespace {

std::optional<DoerMove> move_of_json(const nlohmann::json& j, std::string* error) {
  if (!j.is_object() || j.size() != 1) {
    *error = "a move is an object of one field: " + j.dump();
    return std::nullopt;
  }
  const std::string kind = j.begin().key();
  const nlohmann::json& f = j.begin().value();
  if (kind == "crank") {
    DoerMove m{DoerMove::CRANK, f.at("turns").get<uint64_t>()};
    if (f.contains("holes")) {
      m.holes = f.at("holes").get<uint64_t>();
      m.circle = f.at("circle").get<uint64_t>();
      m.to_hole = f.at("to_hole").get<uint64_t>();
    } else if (f.size() != 1) {
      *error = "whole turns alone take turns alone: " + j.dump();
      return std::nullopt;
    }
    return m;
  }
  if (kind == "pair") {
    DoerMove m{DoerMove::PAIR, f.at("turns").get<uint64_t>()};
    m.letter = f.at("letter").get<std::string>();
    m.number = f.at("number").get<uint64_t>();
    return m;
  }
  if (kind == "plate") {
    DoerMove m{DoerMove::PLATE, 0, f.at("holes").get<uint64_t>(), f.at("circle").get<uint64_t>(),
               f.at("stop_hole").get<uint64_t>()};
    const std::string direction = f.at("direction").get<std::string>();
    if (direction != "with" && direction != "back") {
      *error = "a plate moves with or back: " + j.dump();
      return std::nullopt;
    }
    m.back = direction == "back";
    return m;
  }
  if (kind == "dial") {
    DoerMove m{DoerMove::DIAL, f.at("turns").get<uint64_t>()};
    m.mark = f.at("mark").get<uint64_t>();
    m.line = f.at("line").get<uint64_t>();
    // "12340.00": hundredths of a second of arc, as text.
    const std::string text = f.at("reading_arcsec").get<std::string>();
    static const std::regex CENTI(R"(^(\d+)\.(\d\d)$)");
    std::smatch parts;
    if (!std::regex_match(text, parts, CENTI)) {
      *error = "a reading in seconds of arc to two decimals: " + j.dump();
      return std::nullopt;
    }
    m.reading_centiarcsec = number(parts[1]) * 100 + number(parts[2]);
    return m;
  }
  *error = "no such move: " + kind;
  return std::nullopt;
}

// A step of the JSON: its fields, and its words, which must say its moves.
std::optional<DoerStep> step_of_json(const nlohmann::json& j, std::string* error) {
  DoerStep s;
  s.step = j.at("step").get<uint64_t>();
  s.division = j.at("division").get<uint64_t>();
  const double angle = j.at("angle_arcsec").get<double>();
  s.angle_centiarcsec = static_cast<uint64_t>(angle * 100 + 0.5);
  s.words = j.at("words").get<std::string>();
  for (const nlohmann::json& move : j.at("moves")) {
    auto m = move_of_json(move, error);
    if (!m) return std::nullopt;
    s.moves.push_back(*m);
  }
  auto said = moves_of_words(s.words, error);
  if (!said) return std::nullopt;
  // The words of whole turns alone may name the hole the pin is back in,
  // which the fields leave out: the doer checks it all the same.
  for (size_t i = 0; i < said->size() && i < s.moves.size(); ++i) {
    DoerMove& field = s.moves[i];
    if (field.kind == DoerMove::CRANK && !field.holes && (*said)[i].to_hole && !(*said)[i].holes) {
      field.to_hole = (*said)[i].to_hole;
    }
    // The reading's angle is the fields' alone; the doer checks it.
    if (field.kind == DoerMove::DIAL) (*said)[i].reading_centiarcsec = field.reading_centiarcsec;
  }
  if (*said != s.moves) {
    *error = "step " + std::to_string(s.step) +
             ": the words say other moves than the fields: " + j.dump();
    return std::nullopt;
  }
  return s;
}

}  // namespace

std::optional<StepsToDo> read_steps_json(const std::string& text, std::string* error) {
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    StepsToDo steps;
    steps.divisions = j.at("divisions").get<uint64_t>();
    steps.ratio = j.at("ratio").get<uint64_t>();
    steps.laps = j.at("laps").get<uint64_t>();
    steps.method = j.at("method").get<std::string>();
    if (steps.method == "two-plate") {
      steps.letter_holes = j.at("letter_holes").get<uint64_t>();
      steps.number_holes = j.at("number_holes").get<uint64_t>();
    }
    if (j.contains("count")) steps.count = j.at("count").get<uint64_t>();
    if (steps.method == "dial") {
      steps.marks = j.at("marks").get<uint64_t>();
      steps.lines = j.at("lines").get<uint64_t>();
    }
    if (steps.method == "differential") {
      for (const nlohmann::json& g : j.at("gears")) {
        steps.gears.push_back({g.at(0).get<uint64_t>(), g.at(1).get<uint64_t>()});
      }
      steps.plate_with = j.at("plate_turns").get<std::string>() == "with";
    }
    for (const nlohmann::json& s : j.at("steps")) {
      auto step = step_of_json(s, error);
      if (!step) return std::nullopt;
      steps.steps.push_back(std::move(*step));
    }
    return steps;
  } catch (const nlohmann::json::exception& e) {
    *error = std::string("not the steps' JSON: ") + e.what();
    return std::nullopt;
  }
}

namespace {

// The head as the doer keeps it: crank and plate in turns from the start,
// the plate's turn for one of the spindle's (differential; 0 otherwise).
struct Head {
  const StepsToDo& steps;
  Q crank, plate, gearing;
  bool geared;  // differential: the gears turn the plate
  std::string fault;

  // The hole of a circle of `circle` holes at place x of a turn, named from
  // 1 at the start hole; none between holes.
  static std::optional<uint64_t> hole_at(Q x, uint64_t circle) {
    const Q at = part_turn(x) * Q(circle);
    if (at.d != 1) return std::nullopt;
    return static_cast<uint64_t>(at.n) + 1;
  }

  bool crank_move(const DoerMove& m) {
    Q on_plate = Q(m.turns);
    if (m.holes) {
      if (m.circle == 0 || *m.holes >= m.circle) {
        fault = "holes " + std::to_string(*m.holes) + " on a circle of " + std::to_string(m.circle);
        return false;
      }
      on_plate = on_plate + Q(*m.holes, m.circle);
    }
    // The pin moves on the plate; the plate turns with the spindle by the
    // gears, g/R for each crank turn: the crank turns so much more.
    // Else the plate is held where it stands, by its stop.
    const Q r(steps.ratio);
    if (geared) {
      crank = crank + on_plate / (Q(1) - gearing / r);
      plate = gearing * crank / r;
    } else {
      crank = crank + on_plate;
    }
    if (!m.to_hole) return true;
    const uint64_t circle = m.circle != 0 ? m.circle : last_circle;
    if (circle == 0) {
      fault = "a hole named on no circle";
      return false;
    }
    last_circle = circle;
    const std::optional<uint64_t> hole = hole_at(crank - plate, circle);
    if (hole != m.to_hole) {
      fault =
          "the pin is " +
          (hole ? "in hole " + std::to_string(*hole) : "between holes, " + text_of(crank - plate)) +
          " of the " + std::to_string(circle) + "-hole circle, the step says hole " +
          std::to_string(*m.to_hole);
      return false;
    }
    return true;
  }

  bool pair_move(const DoerMove& m) {
    const std::optional<uint64_t> letter = letter_place(m.letter);
    const uint64_t a = steps.letter_holes, b = steps.number_holes;
    if (!letter || *letter >= a || m.number == 0 || m.number > b) {
      fault = "no such pair on plates of " + std::to_string(a) + " and " + std::to_string(b) +
              ": " + m.letter + std::to_string(m.number);
      return false;
    }
    crank = crank + Q(m.turns);
    // On, less than a turn, to where the pair is in line.
    const Q in_line = part_turn(Q(*letter, a) - Q(m.number - 1, b));
    crank = crank + part_turn(in_line - crank);
    return true;
  }

  bool plate_move(const DoerMove& m) {
    if (m.circle == 0 || *m.holes >= m.circle) {
      fault =
          "a plate move of " + std::to_string(*m.holes) + " holes on " + std::to_string(m.circle);
      return false;
    }
    const Q moved = Q(m.back ? -static_cast<Int>(*m.holes) : static_cast<Int>(*m.holes), m.circle);
    plate = plate + moved;
    crank = crank + moved;  // the pin in the plate goes with it
    // The stop is fixed to the head: under it the plate's hole at -plate.
    const std::optional<uint64_t> stop = hole_at(Q(0) - plate, m.circle);
    if (stop != m.to_hole) {
      fault = "the stop is " + (stop ? "in hole " + std::to_string(*stop) : "between holes") +
              " of the " + std::to_string(m.circle) + "-hole circle, the step says hole " +
              std::to_string(*m.to_hole);
      return false;
    }
    return true;
  }

  // Whole turns, then forward, less than a turn, to where the dial reads
  // mark and line; the reading's angle at the work, where the file gives
  // it, the reading's place over the ratio.
  bool dial_move(const DoerMove& m) {
    const uint64_t marks = steps.marks, lines = steps.lines;
    if (marks == 0 || lines == 0 || m.mark >= marks || m.line >= lines) {
      fault = "no reading " + std::to_string(m.mark) + "/" + std::to_string(m.line) +
              " on a dial of " + std::to_string(marks) + " marks and " + std::to_string(lines) +
              " lines";
      return false;
    }
    const Q reading(static_cast<Int>(m.mark) * lines + m.line, static_cast<Int>(marks) * lines);
    crank = crank + Q(m.turns);
    crank = crank + part_turn(reading - crank);
    if (m.reading_centiarcsec) {
      const Q at_work = reading / Q(steps.ratio) * Q(CENTIARCSEC_PER_TURN);
      const auto half_up = static_cast<uint64_t>((2 * at_work.n + at_work.d) / (2 * at_work.d));
      if (half_up != *m.reading_centiarcsec) {
        fault = "the reading stands for " + std::to_string(half_up) +
                " hundredths of a second at the work, the step says " +
                std::to_string(*m.reading_centiarcsec);
        return false;
      }
    }
    return true;
  }

  bool move(const DoerMove& m) {
    switch (m.kind) {
      case DoerMove::DIAL:
        return dial_move(m);
      case DoerMove::CRANK:
        return crank_move(m);
      case DoerMove::PAIR:
        return pair_move(m);
      case DoerMove::PLATE:
        return plate_move(m);
    }
    return false;
  }

  uint64_t last_circle = 0;
};

Q gearing_of(const StepsToDo& steps) {
  Q g(1);
  for (const DoerGear& mesh : steps.gears) g = g * Q(mesh.driver, mesh.driven);
  return steps.plate_with ? g : Q(0) - g;
}

// The step's division and angle as the file states them.
std::string stated_fault(const StepsToDo& steps, const DoerStep& s, uint64_t division) {
  const uint64_t n = steps.divisions;
  if (s.division != division) {
    return "the step says division " + (s.division ? std::to_string(*s.division) : "none") +
           ", the work is to stand at division " + std::to_string(division);
  }
  // Differential indexing: the words say which way the gears turn the plate.
  if (steps.method == "differential") {
    static const std::regex WAY(R"(turn the plate (with|against) the crank)");
    std::smatch m;
    if (!std::regex_search(s.words, m, WAY) || (m[1].str() == "with") != steps.plate_with) {
      return std::string("the words do not say the gears turn the plate ") +
             (steps.plate_with ? "with" : "against") + " the crank";
    }
  }
  // The Turns column is the whole turns the words say.
  if (s.turns_column && !s.moves.empty() && *s.turns_column != s.moves.front().turns) {
    return "the Turns column says " + std::to_string(*s.turns_column) + ", the words " +
           std::to_string(s.moves.front().turns);
  }
  const uint64_t position = s.step == n ? n : division;
  const uint64_t angle = expected_centiarcsec(position, n);
  if (s.angle_centiarcsec && *s.angle_centiarcsec != angle) {
    return "angle " + std::to_string(*s.angle_centiarcsec) + " hundredths of a second, not " +
           std::to_string(angle);
  }
  if (!s.angle_text.empty() && s.angle_text != angle_text_of(angle)) {
    return "angle " + s.angle_text + ", not " + angle_text_of(angle);
  }
  return "";
}

}  // namespace

DoneSteps do_steps(const StepsToDo& steps, uint64_t error_centiarcsec) {
  DoneSteps done;
  const uint64_t n = steps.divisions;
  if (n == 0 || steps.ratio == 0 || steps.laps == 0) {
    done.fault = "no divisions, ratio or laps";
    return done;
  }
  if (steps.method == "differential" && steps.gears.empty()) {
    done.fault = "differential indexing without its gears";
    return done;
  }
  const bool geared = steps.method == "differential";
  Head head{steps, Q(0), Q(0), geared ? gearing_of(steps) : Q(0), geared, ""};
  for (const DoerStep& s : steps.steps) {
    const std::string at = "step " + std::to_string(s.step) + ": ";
    if (s.step != done.steps) {
      done.fault = at + "out of order, step " + std::to_string(done.steps) + " was next";
      return done;
    }
    for (const DoerMove& m : s.moves) {
      if (!head.move(m)) {
        done.fault = at + head.fault + " (" + s.words + ")";
        return done;
      }
    }
    // The work, as a number of turns, against where the step should put it.
    const Q work = head.crank / Q(steps.ratio);
    const Q target(static_cast<Int>(s.step) * steps.laps, n);
    Q off = work - target;
    if (off.n < 0) off = Q(0) - off;
    const Q centi = off * Q(CENTIARCSEC_PER_TURN);
    const auto rounded_up = static_cast<uint64_t>((centi.n + centi.d - 1) / centi.d);
    done.largest_error_centiarcsec = std::max(done.largest_error_centiarcsec, rounded_up);
    if (centi.n > static_cast<Int>(error_centiarcsec) * centi.d) {
      done.fault = at + "the work stands at " + text_of(work) + " turns, " + text_of(off) +
                   " of a turn from " + text_of(target) + " (" + s.words + ")";
      return done;
    }
    const auto division = static_cast<uint64_t>(static_cast<Int>(s.step) * steps.laps % n);
    if (std::string fault = stated_fault(steps, s, division); !fault.empty()) {
      done.fault = at + fault;
      return done;
    }
    ++done.steps;
  }
  // With a count, the first K steps; else all N, back at division 0.
  const uint64_t last = steps.count != 0 ? steps.count : n;
  if (done.steps != last + 1) {
    done.fault = std::to_string(done.steps) + " steps, not " + std::to_string(last + 1) +
                 (steps.count != 0 ? ": not the first " + std::to_string(last)
                                   : std::string(": the last is not back at division 0"));
  }
  return done;
}

}  // namespace reference
