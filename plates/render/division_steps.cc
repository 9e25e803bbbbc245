// The steps at the dividing head: see division_steps.h.
#include "plates/render/division_steps.h"

#include <cstdio>

#include "plates/render/hole_geometry.h"
#include "plates/render/hole_label.h"
#include "table/table_format.h"

using table::letter_label;
using table::number_label;
using workshop::HolePair;

namespace plates::render {

// Turns one division of a plan into a DivisionStep, in words and as data. A step is worked out
// from its division and the plan's numbers alone: the builders keep no state, so steps can be
// asked for in any order, and a pin's hole is reckoned from division 0, not from the step before.
// differential_step adds its words to what circle_step returns, and step_in_laps alters a finished
// step in place, so it has to come after the builder. write_step_list calls the plan's step
// function from 0 upwards and hands the joined lines to a sink.
const char* const FULL_TURN_TEXT = "= division 0, full turn";

const char* const TWO_PLATE_NUMBERING_TEXT =
    "The letter plate's holes are named A, B, C, ... and the number plate's 1, 2, 3, ... from "
    "holes A and 1, clockwise with each plate seen from its drilled face.";

namespace {

using Wide = unsigned __int128;

// Zero is worded too, for an instruction that opens with the turns whatever they are:
// two_plate_step on a head gives "No whole turn of the crank, then on until ..." when turns is 0.
// compound_step and dial_step test for 0 first and leave the phrase out.
std::string whole_turns(uint64_t turns) {
  if (turns == 0) return "no whole turn";
  return std::to_string(turns) + (turns == 1 ? " whole turn" : " whole turns");
}

std::string holes_text(uint64_t n) {
  return std::to_string(n) + (n == 1 ? " hole" : " holes");
}

std::string capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

}  // namespace

std::string circle_numbering_text(bool compound) {
  std::string text =
      "Every circle is numbered from 1 at its start hole, the hole the crank pin is in at "
      "division 0, on round in the way the crank turns forward; a step names the hole the pin "
      "then stands in.";
  if (compound) {
    text +=
        " The plate's circle is numbered so from the hole its stop is in at division 0, and a "
        "step names the hole the stop, fixed to the head, then stands in: the plate turned back "
        "brings the higher numbers under it, turned with the crank the lower.";
  }
  return text;
}

std::string division_angle_text(uint64_t division, uint64_t divisions) {
  const DegreesMinutesSeconds dms = turn_fraction_dms(division, divisions);
  char text[64];
  // The two escapes are the degree sign in UTF-8; the % after them ends the second, where a hex
  // digit would have been read as part of it. Seconds come as a whole number of hundredths: 1 of 7
  // has 4286 of them, split into 42 and 86 for 51°25'42.86".
  std::snprintf(text, sizeof text, "%llu\xc2\xb0%02llu'%02llu.%02llu\"",
                static_cast<unsigned long long>(dms.degrees),
                static_cast<unsigned long long>(dms.minutes),
                static_cast<unsigned long long>(dms.hundredths / 100),
                static_cast<unsigned long long>(dms.hundredths % 100));
  return text;
}

DivisionStep two_plate_step(uint64_t division, uint64_t divisions, bool on_head, uint64_t turns,
                            HolePair pair, bool reached) {
  DivisionStep s{};
  s.division = division;
  s.position = division;
  s.angle = division_angle_text(division, divisions);
  s.turns = turns;
  // With no pair in line there is nothing to mark or move to. The return comes before pair is
  // read, so its value does not matter here, and holes, marks and moves stay empty while the angle
  // and turns are kept.
  if (!reached) {
    s.figure = "none";
    s.figure_note = "no pair of holes in line";
    s.instruction = "Not reached: these plates bring no pair of holes into line at this division.";
    return s;
  }
  const std::string letter = letter_label(pair.letter);
  const std::string number = number_label(pair.number);
  const std::string in_line = "holes " + letter + " and " + number;
  s.holes = pair_label(pair);
  s.figure = s.holes;
  s.figure_note = in_line + " in line";
  // The first number of each mark indexes StepPlan::plates, so the plan has to list the letter
  // plate first and the number plate second.
  s.marks = {{0, pair.letter, letter}, {1, pair.number, number}};
  StepMove move{MoveKind::PAIR};
  // At the start the move tells where the pair stands, not a motion, so it carries no turns
  // whatever the caller passed.
  move.turns = division == 0 ? 0 : turns;
  move.pair = pair;
  s.moves = {move};
  if (division == 0) {
    s.instruction = "Start: turn the plates until " + in_line + " are in line" +
                    (on_head ? ", the crank at zero." : ".");
  } else if (!on_head) {
    s.instruction = "Turn until " + in_line + " are in line.";
  } else {
    s.lead = whole_turns(turns) + ", then";
    s.instruction = capitalized(whole_turns(turns)) + " of the crank, then on until " + in_line +
                    " are in line.";
  }
  return s;
}

DivisionStep circle_step(uint64_t division, uint64_t divisions, uint64_t circle, uint64_t turns,
                         uint64_t holes) {
  DivisionStep s{};
  s.division = division;
  s.position = division;
  s.angle = division_angle_text(division, divisions);
  const std::string on_circle = "the " + std::to_string(circle) + "-hole circle";
  if (division == 0) {
    s.figure = "0";
    s.figure_note = "the start hole";
    s.holes = "1";
    s.marks = {{0, 0, "1"}};
    s.moves = {{MoveKind::CRANK, 0, 0, circle, 1}};
    // The arms are set by spaces, but the holes seen between them are one more, as the pin's own
    // hole counts: a move of 8 holes reads "8 spaces (9 holes, ...". With holes 0 there is nothing
    // to count and the arms are not mentioned.
    s.instruction = "Start: the pin in the start hole (hole 1) of " + on_circle +
                    ", the crank at zero, the holes numbered on from it in the way the crank "
                    "turns forward; " +
                    (holes == 0 ? "the pin comes back to this hole at every division."
                                : "set the sector arms to take in " + std::to_string(holes) +
                                      (holes == 1 ? " space (" : " spaces (") +
                                      holes_text(holes + 1) + ", counting the one the pin is in).");
    return s;
  }
  s.turns = turns;
  // The hole the pin ends in, 0 for the start hole; named from 1 as the
  // plate's drawing and drilling list name them.
  const auto at = static_cast<uint64_t>(static_cast<Wide>(division) * holes % circle);
  // With 8 holes a step on an 18-hole circle, division 2 gives at 16 and the name "17"; division 3
  // gives 24 mod 18 = 6 and "7". The product is taken in 128 bits, as two 64-bit factors can
  // overflow 64; the remainder is below circle and fits again.
  const std::string name = std::to_string(at + 1);
  s.marks = {{0, at, name}};
  s.holes = name;
  // Whole turns bring the pin back to the hole it left, so the key figure is the turns, not the
  // holes, and the move names no circle. Without this branch the step would tell the operator to
  // count 0 holes.
  if (holes == 0) {
    s.moves = {{MoveKind::CRANK, turns}};
    s.figure = std::to_string(turns);
    s.figure_note = turns == 1 ? "whole turn, the pin back in the same hole"
                               : "whole turns, the pin back in the same hole";
    s.instruction =
        capitalized(whole_turns(turns)) + " of the crank, the pin back in hole " + name + ".";
    return s;
  }
  s.figure = std::to_string(holes);
  s.figure_note = (holes == 1 ? "hole on " : "holes on ") + on_circle + ", to hole " + name;
  s.moves = {{MoveKind::CRANK, turns, holes, circle, at + 1}};
  const std::string count =
      holes_text(holes) + " on " + on_circle + " (the sector arms), to hole " + name + ".";
  if (turns == 0) {
    s.instruction = capitalized(count);
  } else {
    s.lead = whole_turns(turns) + ", then";
    s.instruction = capitalized(whole_turns(turns)) + " of the crank, then " + count;
  }
  return s;
}

DivisionStep whole_turns_step(uint64_t division, uint64_t divisions, uint64_t turns) {
  DivisionStep s{};
  s.division = division;
  s.position = division;
  s.angle = division_angle_text(division, divisions);
  s.holes = "-";  // no circle, no hole
  if (division == 0) {
    s.figure = "0";
    s.figure_note = "the crank at zero";
    s.instruction = "Start: the crank at zero; each step is " + whole_turns(turns) +
                    " of the crank, on no circle, back to zero.";
    s.moves = {{MoveKind::CRANK, 0}};
    return s;
  }
  s.turns = turns;
  s.figure = std::to_string(turns);
  s.figure_note = turns == 1 ? "whole turn of the crank" : "whole turns of the crank";
  s.instruction = capitalized(whole_turns(turns)) + " of the crank.";
  s.moves = {{MoveKind::CRANK, turns}};
  return s;
}

DivisionStep differential_step(uint64_t division, uint64_t divisions, uint64_t circle,
                               uint64_t turns, uint64_t holes, bool plate_with) {
  // The moves, marks and key figure of the plain circle step stand as they are, and only words are
  // added. The additions lean on how circle_step ends its texts: the instruction with a full stop,
  // so a sentence can follow, and the note without one, so a clause can.
  DivisionStep s = circle_step(division, divisions, circle, turns, holes);
  const std::string way = plate_with ? "with" : "against";
  if (division == 0) {
    s.instruction += " The plate's stop pin out: the gears turn the plate " + way +
                     " the crank as it goes, and the holes are counted on the plate as it turns.";
  } else {
    s.figure_note += ", the plate turning " + way + " the crank";
    s.instruction += " The gears turn the plate " + way + " the crank as you go.";
  }
  return s;
}

DivisionStep compound_step(uint64_t division, uint64_t divisions, const CompoundMoves& m) {
  DivisionStep s{};
  s.division = division;
  s.position = division;
  s.angle = division_angle_text(division, divisions);
  const std::string crank_circle = "the " + std::to_string(m.circle) + "-hole circle";
  const std::string plate_circle = "the " + std::to_string(m.plate_circle) + "-hole circle";
  if (division == 0) {
    s.figure = "0";
    s.figure_note = "the start holes";
    s.holes = "1, plate 1";
    s.marks = {{0, 0, "1"}, {1, 0, "1"}};
    s.moves = {{MoveKind::CRANK, 0, 0, m.circle, 1}, {MoveKind::PLATE, 0, 0, m.plate_circle, 1}};
    s.instruction = "Start: the crank pin in the start hole (hole 1) of " + crank_circle +
                    " and the plate's stop in the start hole (hole 1) of " + plate_circle +
                    ", the crank at zero, the holes of each numbered on from them in the way the "
                    "crank turns forward. Each step moves the crank first, the plate held, then "
                    "the plate, the crank pin in it; the stop, fixed to the head, then stands in "
                    "the hole of the plate's circle that the step names.";
    return s;
  }
  s.turns = m.turns;
  const auto pin = static_cast<uint64_t>(static_cast<Wide>(division) * m.holes % m.circle);
  const auto moved =
      static_cast<uint64_t>(static_cast<Wide>(division) * m.plate_holes % m.plate_circle);
  // The stop is fixed to the head: the plate turned back (against the way
  // the holes are numbered) brings higher numbers under it, turned with
  // the crank lower ones.
  const uint64_t stop = m.plate_with ? (m.plate_circle - moved) % m.plate_circle : moved;
  // With 5 holes a step on a plate circle of 21, division 2 has moved 10: the stop is at 10, named
  // "11", when the plate goes back, and at 21 - 10 = 11, named "12", when it goes with the crank.
  // The second remainder matters when moved is 0: 21 - 0 would name a hole 22 that the circle does
  // not have, and it folds to hole 1.
  const std::string pin_name = std::to_string(pin + 1);
  const std::string stop_name = std::to_string(stop + 1);
  s.marks = {{0, pin, pin_name}, {1, stop, stop_name}};
  // The empty braces fill pair, which stands before with in StepMove; they let plate_with reach
  // the right member.
  s.moves = {{MoveKind::CRANK, m.turns, m.holes, m.circle, pin + 1},
             {MoveKind::PLATE, 0, m.plate_holes, m.plate_circle, stop + 1, {}, m.plate_with}};
  s.holes = pin_name + ", plate " + stop_name;
  s.figure = std::to_string(m.holes);
  s.figure_note =
      (m.holes == 1 ? "hole on " : "holes on ") + crank_circle + ", to hole " + pin_name;
  const std::string way = m.plate_with ? " with the crank" : " back";
  s.then = "then the plate, the crank pin in it, " + holes_text(m.plate_holes) + way + " on " +
           plate_circle + ", its stop to hole " + stop_name;
  const std::string crank =
      holes_text(m.holes) + " on " + crank_circle + ", to hole " + pin_name + ", the plate held";
  if (m.turns > 0) s.lead = whole_turns(m.turns) + ", then";
  s.instruction =
      (m.turns == 0 ? capitalized(crank)
                    : capitalized(whole_turns(m.turns)) + " of the crank, then " + crank) +
      "; " + s.then + ".";
  return s;
}

DivisionStep dial_step(uint64_t division, uint64_t divisions, const DialMove& m) {
  DivisionStep s{};
  s.division = division;
  s.position = division;
  s.angle = division_angle_text(division, divisions);
  const bool vernier = m.lines > 1;
  // The key figure is the angle of the reading, which can differ from the division's own in
  // s.angle: place 571 of 4000 readings gives 51°23'24.00", where division 1 of 7 is 51°25'42.86".
  s.figure = division_angle_text(m.place, m.readings_per_work_turn);
  const std::string reading = "mark " + std::to_string(m.mark) +
                              (vernier ? ", vernier line " + std::to_string(m.line) : "");
  s.holes = s.figure + " (" + std::to_string(m.mark) +
            (vernier ? ", " + std::to_string(m.line) : "") + ")";
  StepMove move{MoveKind::DIAL, division == 0 ? 0 : m.turns};
  move.mark = m.mark;
  move.line = m.line;
  move.place = m.place;
  move.readings = m.readings_per_work_turn;
  s.moves = {move};
  if (division == 0) {
    s.figure_note = "the dial at zero";
    s.instruction = "Start: the dial at zero (" + reading +
                    "), the crank at zero. Turn the crank forward only: come to each reading "
                    "turning forward, and after an overshoot back off past the backlash and come "
                    "to it forward again.";
    return s;
  }
  s.turns = m.turns;
  s.figure_note = reading + " on the dial";
  const std::string on = "on to " + reading + ": " + s.figure + " on the dial.";
  if (m.turns == 0) {
    s.instruction = capitalized(on);
  } else {
    s.lead = whole_turns(m.turns) + ", then";
    s.instruction = capitalized(whole_turns(m.turns)) + " of the crank, then " + on;
  }
  return s;
}

void step_in_laps(DivisionStep* s, uint64_t divisions, uint64_t laps) {
  if (laps <= 1 || s->division == 0) return;
  // The last step keeps position N and its angle: the remainder below would be 0 there, and the
  // step would look like the start instead of the full turn.
  if (s->division == divisions) {
    s->instruction +=
        " The work has then gone round " + std::to_string(laps) + " times, back at division 0.";
    return;
  }
  // Step 4 of 7 divisions in 2 laps is 8 mod 7, so the work stands at division 1. The instruction
  // is added to, not replaced, so a second call on the same step would say the position twice.
  s->position = static_cast<uint64_t>(static_cast<Wide>(s->division) * laps % divisions);
  s->angle = division_angle_text(s->position, divisions);
  s->instruction += " The work then stands at division " + std::to_string(s->position) + " of " +
                    std::to_string(divisions) + ".";
}

bool write_step_list(const StepPlan& plan, const std::function<bool(const std::string&)>& sink) {
  // In laps the first column is the step, not the division it reaches.
  if (!sink(plan.title + (plan.laps > 1 ? "\nStep" : "\nDivision") +
            "\tAngle\tTurns\tFigure\tInstruction\n")) {
    return false;
  }
  // Lines gathered into pieces of some kilobytes: a list can have millions.
  constexpr size_t PIECE_BYTES = 1 << 16;
  std::string piece;
  // Step 0 is written as well, so a count of 3 gives four lines, 0 to 3. A count equal to
  // divisions is the whole list and ends with the full-turn line.
  const uint64_t last = plan.count != 0 ? plan.count : plan.divisions;
  for (uint64_t d = 0; d <= last; ++d) {
    const DivisionStep s = plan.step(d);
    piece += std::to_string(s.division) + '\t' + s.angle + '\t' + std::to_string(s.turns) + '\t' +
             s.figure + '\t' + s.instruction + '\n';
    // Tested after a whole step is added, so a piece is cut between lines and passes the limit by
    // less than one line. A refusal ends the list at once; the pieces already taken stay with the
    // sink.
    if (piece.size() >= PIECE_BYTES) {
      if (!sink(piece)) return false;
      piece.clear();
    }
  }
  if (last < plan.divisions) {
    return sink(piece + "= the first " + std::to_string(last) + " of " +
                std::to_string(plan.divisions) + " steps\n");
  }
  return sink(piece + FULL_TURN_TEXT + "\n");
}

}  // namespace plates::render
