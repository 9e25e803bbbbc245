// The doer of steps on small step lists made by hand: it lands on lists
// done right, and names the step where a list made wrong goes wrong: a pair
// a turn out, a whole turn too many where the crank passes zero, a pin or a
// stop named in the wrong hole, a division stated wrongly, the last step
// missing, and JSON whose fields and words say different moves.
#include "reference/step_doer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using reference::do_steps;
using reference::DoneSteps;
using reference::read_steps_json;
using reference::read_steps_text;
using reference::StepsToDo;

namespace {

const std::string COLUMNS = "Division\tAngle\tTurns\tFigure\tInstruction\n";
const std::string FULL_TURN = "= division 0, full turn\n";

// A line of the list: the step, its angle in whole degrees, the Turns
// column, the figure and the words.
std::string line(int step, int degrees, int turns, const std::string& figure,
                 const std::string& words) {
  return std::to_string(step) + "\t" + std::to_string(degrees) + "\xc2\xb0" + "00'00.00\"\t" +
         std::to_string(turns) + "\t" + figure + "\t" + words + "\n";
}

// 6 divisions on the spindle, plates of 2 and 3 holes: division d at d/6 of
// a turn, where j/2 - k/3 is.
std::string spindle_pairs() {
  std::string text = "6 divisions on the spindle: plates of 2 and 3 holes\n" + COLUMNS +
                     line(0, 0, 0, "A1", "Start: turn the plates until holes A and 1 are in line.");
  const char* const pairs[] = {"B2", "A3", "B1", "A2", "B3", "A1"};
  for (int d = 1; d <= 6; ++d) {
    const std::string pair = pairs[d - 1];
    text +=
        line(d, d * 60, 0, pair,
             "Turn until holes " + pair.substr(0, 1) + " and " + pair.substr(1) + " are in line.");
  }
  return text + FULL_TURN;
}

// 3 divisions on a 2:1 head, the same plates: 2/3 of a crank turn a step,
// A2 at 2/3, then A3 at 4/3 and A1 at 2, each less than a turn on from the
// one before, passing zero: no whole turn in any step.
std::string head_pairs(int turns_2, int turns_3) {
  auto said = [](int t, const std::string& pair) {
    return (t == 0 ? std::string("No whole turn") : std::to_string(t) + " whole turn") +
           " of the crank, then on until holes A and " + pair + " are in line.";
  };
  return "3 divisions on a 2:1 dividing head: plates of 2 and 3 holes\n" + COLUMNS +
         line(0, 0, 0, "A1",
              "Start: turn the plates until holes A and 1 are in line, the crank at zero.") +
         line(1, 120, 0, "A2", said(0, "2")) + line(2, 240, turns_2, "A3", said(turns_2, "3")) +
         line(3, 360, turns_3, "A1", said(turns_3, "1")) + FULL_TURN;
}

// 3 divisions on the spindle, 2 holes a step on a 6-hole circle.
std::string circle(const std::string& hole_2, bool last = true) {
  auto count = [](const std::string& hole) {
    return "2 holes on the 6-hole circle (the sector arms), to hole " + hole + ".";
  };
  return "3 divisions on the spindle: simple indexing on the 6-hole circle\n" + COLUMNS +
         line(0, 0, 0, "0",
              "Start: the pin in the start hole (hole 1) of the 6-hole circle, the crank at "
              "zero, the holes numbered on round from it.") +
         line(1, 120, 0, "2", count("3")) + line(2, 240, 0, "2", count(hole_2)) +
         (last ? line(3, 360, 0, "2", count("1")) : "") + FULL_TURN;
}

// 2 divisions on the spindle by compound indexing: 2 holes on the 3-hole
// circle, then the plate 1 hole back on the 6-hole circle, 2/3 - 1/6 = 1/2
// a step. The stop, fixed, then stands in the plate's hole 2, then 3.
std::string compound(const std::string& stop_1, const std::string& stop_2) {
  auto step = [](const std::string& pin, const std::string& stop) {
    return "2 holes on the 3-hole circle, to hole " + pin +
           ", the plate held; then the plate, the crank pin in it, 1 hole back on the 6-hole "
           "circle, its stop to hole " +
           stop + ".";
  };
  return "2 divisions on the spindle: compound indexing on the 3- and 6-hole circles of one "
         "plate\n" +
         COLUMNS +
         line(0, 0, 0, "0",
              "Start: the crank pin in the start hole (hole 1) of the 3-hole circle and the "
              "plate's stop in the start hole (hole 1) of the 6-hole circle, the crank at zero.") +
         line(1, 180, 0, "2", step("3", stop_1)) + line(2, 360, 0, "2", step("2", stop_2)) +
         FULL_TURN;
}

// 2 divisions on a 4:1 head: whole crank turns alone, no circle.
std::string whole_turns(int turns) {
  const std::string said = std::to_string(turns) + " whole turns of the crank.";
  return "2 divisions on a 4:1 dividing head: simple indexing, whole turns of the crank\n" +
         COLUMNS + line(0, 0, 0, "0", "Start: the crank at zero.") +
         line(1, 180, turns, std::to_string(turns), said) +
         line(2, 360, turns, std::to_string(turns), said) + FULL_TURN;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct TextCase {
  std::string name;
  std::string text;
  std::string fault;  // the start of what the doer says; "" for none
};

TEST(StepDoer, DoesStepListsAndNamesTheFirstFault) {
  const TextCase cases[] = {
      {"two plates on the spindle", spindle_pairs(), ""},
      {"a pair half a turn out", replaced(spindle_pairs(), "holes B and 1", "holes A and 1"),
       "step 3: the work stands at 1 turns, 1/2 of a turn from 1/2"},
      {"a pair between the plates' holes",
       replaced(spindle_pairs(), "holes B and 3", "holes C and 3"), "step 5: no such pair"},
      {"a head's pairs, less than a turn apart", head_pairs(0, 0), ""},
      {"a whole turn too many where the crank passes zero", head_pairs(1, 0),
       "step 2: the work stands at 7/6 turns"},
      {"the Turns column not the words'", replaced(head_pairs(0, 0), "\t0\tA3\tNo", "\t1\tA3\tNo"),
       "step 2: the Turns column says 1, the words 0"},
      {"a circle", circle("5"), ""},
      {"the pin named in the wrong hole", circle("4"),
       "step 2: the pin is in hole 5 of the 6-hole circle, the step says hole 4"},
      {"compound indexing, the stop where it stands", compound("2", "3"), ""},
      {"the stop named counting back", compound("6", "5"),
       "step 1: the stop is in hole 2 of the 6-hole circle, the step says hole 6"},
      {"whole turns alone", whole_turns(2), ""},
      {"a whole turn too many", whole_turns(3), "step 1: the work stands at 3/4 turns"},
      {"the last step missing", circle("5", false), "3 steps, not 4"},
      {"an angle stated wrongly", replaced(circle("5"), "240\xc2\xb0", "241\xc2\xb0"),
       "step 2: angle 241"},
  };
  for (const TextCase& c : cases) {
    std::string error;
    const std::optional<StepsToDo> steps = read_steps_text(c.text, {}, &error);
    ASSERT_TRUE(steps) << c.name << ": " << error;
    const DoneSteps done = do_steps(*steps, 0);
    EXPECT_EQ(done.fault.substr(0, c.fault.size()), c.fault) << c.name << ": " << done.fault;
    if (c.fault.empty()) {
      EXPECT_EQ(done.fault, "") << c.name;
    }
  }
}

// Within a tolerance: the work off by less than the stated error lands, by
// more does not, as a number.
TEST(StepDoer, HoldsTheWorkToTheStatedError) {
  // 7 divisions on the spindle on a 6-hole circle, 1 hole a step: off by
  // 1/6 - 1/7 of a turn at step 1 (30857.14... seconds), 6/6 - 6/7 at 6.
  const std::string text = "7 divisions on the spindle: simple indexing on the 6-hole circle\n" +
                           COLUMNS +
                           line(0, 0, 0, "0",
                                "Start: the pin in the start hole (hole 1) of the 6-hole circle, "
                                "the crank at zero.");
  std::string error;
  const std::optional<StepsToDo> start = read_steps_text(text + FULL_TURN, {}, &error);
  ASSERT_TRUE(start) << error;
  StepsToDo steps = *start;
  reference::DoerStep one;
  one.step = 1;
  one.division = 1;
  one.moves = {{reference::DoerMove::CRANK, 0, 1, 6, 2}};
  steps.steps.push_back(one);
  steps.steps.resize(2);
  // 1/42 of a turn is 3085714.28... hundredths of a second of arc.
  EXPECT_EQ(do_steps(steps, 3085715).steps, 2u);
  const DoneSteps short_of = do_steps(steps, 3085714);
  EXPECT_EQ(short_of.fault.rfind("step 1: the work stands at 1/6 turns, 1/42 of a turn", 0), 0u)
      << short_of.fault;
}

// JSON: the fields are done, and the words must say the same moves.
TEST(StepDoer, ReadsTheJsonFieldsAndTheirWords) {
  const std::string head =
      R"({"divisions":2,"ratio":1,"laps":1,"method":"compound","title":"t","steps":[)";
  const std::string start =
      R"({"step":0,"division":0,"angle_arcsec":0.0,"moves":[{"crank":{"turns":0,"holes":0,"circle":3,"to_hole":1}},{"plate":{"holes":0,"circle":6,"direction":"with","stop_hole":1}}],"words":"Start: the crank pin in the start hole (hole 1) of the 3-hole circle and the plate's stop in the start hole (hole 1) of the 6-hole circle."},)";
  auto step = [](int d, int pin, int stop, int said_stop) {
    return R"({"step":)" + std::to_string(d) + R"(,"division":)" + std::to_string(d % 2) +
           R"(,"angle_arcsec":)" + std::to_string(d * 648000) +
           R"(,"moves":[{"crank":{"turns":0,"holes":2,"circle":3,"to_hole":)" +
           std::to_string(pin) +
           R"(}},{"plate":{"holes":1,"circle":6,"direction":"back","stop_hole":)" +
           std::to_string(stop) + R"(}}],"words":"2 holes on the 3-hole circle, to hole )" +
           std::to_string(pin) +
           R"(, the plate held; then the plate, the crank pin in it, 1 hole back on the 6-hole circle, its stop to hole )" +
           std::to_string(said_stop) + R"(."})";
  };
  std::string error;
  const std::optional<StepsToDo> right =
      read_steps_json(head + start + step(1, 3, 2, 2) + "," + step(2, 2, 3, 3) + "]}", &error);
  ASSERT_TRUE(right) << error;
  EXPECT_EQ(do_steps(*right, 0).fault, "");
  const std::optional<StepsToDo> wrong =
      read_steps_json(head + start + step(1, 3, 6, 6) + "," + step(2, 2, 5, 5) + "]}", &error);
  ASSERT_TRUE(wrong) << error;
  EXPECT_EQ(do_steps(*wrong, 0).fault.rfind("step 1: the stop is in hole 2", 0), 0u);
  EXPECT_FALSE(
      read_steps_json(head + start + step(1, 3, 2, 6) + "," + step(2, 2, 3, 3) + "]}", &error));
  EXPECT_NE(error.find("the words say other moves than the fields"), std::string::npos) << error;
  EXPECT_FALSE(read_steps_json("{\"divisions\": 2", &error));
}

}  // namespace
