// A doer of steps, for the tests: it reads a steps file as vernier-plates
// plan --steps writes it (one line a step, or the JSON object) and does
// each step as its words and fields say, at a dividing head it keeps in
// exact fractions of a turn: where the crank stands, where the index plate
// stands on the head (turned by the change gears in differential indexing,
// by the step's plate move in compound indexing, held by its stop
// otherwise), and where the work stands (the crank's turns over the
// head's ratio). After each step it checks that the work stands at the
// step's division within the stated error, as a number and not modulo a
// turn, that every hole the step names is the one the pin or the stop is
// in, and that the last step is back at division 0 after the laps.
//
// It knows nothing of the planner: no arithmetic of workshop/ is used to
// check the planner's words, only the fractions here and what the files
// say. The conventions it holds the steps to are those a machinist works
// by: every circle numbered from 1 at its start hole, on round in the way
// the crank turns forward; the stop fixed to the head, so that the plate
// turned back y holes brings hole y + 1 under it; two plates' letter hole j
// (A = 0) and number hole k (1 = 0) in line where the crank stands at
// j/A - k/B of a turn, the crank moving on to the first place forward
// where the step's pair comes into line; the dial's mark m and vernier line
// l the reading (m*L + l)/(M*L) of a crank turn, the crank moving on,
// forward, to the first place where the dial reads it.
#ifndef REFERENCE_STEP_DOER_H_
#define REFERENCE_STEP_DOER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reference {

// A move of a step as the file gives it (the JSON's fields, or what the
// words say).
struct DoerMove {
  enum Kind { CRANK, PAIR, PLATE, DIAL } kind;
  uint64_t turns = 0;
  std::optional<uint64_t> holes{};                // CRANK: none for whole turns alone
  uint64_t circle = 0;                            // CRANK, PLATE
  std::optional<uint64_t> to_hole{};              // CRANK: the pin's hole, PLATE: the stop's
  std::string letter{};                           // PAIR
  uint64_t number = 0;                            // PAIR, from 1
  bool back = false;                              // PLATE: against the crank's move
  uint64_t mark = 0, line = 0;                    // DIAL: the reading, then on to it
  std::optional<uint64_t> reading_centiarcsec{};  // DIAL: the angle it stands for (JSON)

  bool operator==(const DoerMove&) const = default;
};

struct DoerStep {
  uint64_t step = 0;
  std::optional<uint64_t> division;  // where the file says the work then stands
  std::optional<uint64_t> angle_centiarcsec;
  std::string angle_text;                // the text list's angle column
  std::optional<uint64_t> turns_column;  // the text list's Turns column
  std::vector<DoerMove> moves;
  std::string words;
};

struct DoerGear {
  uint64_t driver, driven;
};

struct StepsToDo {
  uint64_t divisions = 0, ratio = 1, laps = 1;
  std::string method;  // "two-plate", "standard-circle", "single-plate", ...
  uint64_t letter_holes = 0, number_holes = 0;  // two plates
  std::vector<DoerGear> gears;                  // differential
  bool plate_with = false;        // differential: the gears turn the plate with the crank
  uint64_t marks = 0, lines = 1;  // the dial: its marks a crank turn, its vernier's lines
  uint64_t count = 0;             // the first K steps only; 0 for all N
  std::vector<DoerStep> steps;
};

// The moves that a step's words say, read on their own: the whole turns,
// the holes on the circle and the hole the pin ends in, the pair, the
// plate's move and its stop. Nothing, with *error, when the words say
// none of that.
std::optional<std::vector<DoerMove>> moves_of_words(const std::string& words, std::string* error);

// The step list's text, its title read for N, R, the laps and the method.
// The text does not name a differential plan's gears: they are given.
std::optional<StepsToDo> read_steps_text(const std::string& text,
                                         const std::vector<DoerGear>& gears, std::string* error);

// The JSON object; each step's words are read too and must say its moves.
std::optional<StepsToDo> read_steps_json(const std::string& text, std::string* error);

// What doing the steps found.
struct DoneSteps {
  std::string fault;  // "" when every step landed; else the first step that did not, and how
  uint64_t steps = 0;
  // The largest error at the work of any step, in hundredths of a second
  // of arc, rounded up.
  uint64_t largest_error_centiarcsec = 0;
};

// Does the steps at the head, the work to stand within error_centiarcsec
// hundredths of a second of arc of each step's division.
DoneSteps do_steps(const StepsToDo& steps, uint64_t error_centiarcsec);

}  // namespace reference

#endif  // REFERENCE_STEP_DOER_H_
