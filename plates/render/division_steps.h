// One step at the dividing head, as every way of showing a plan's steps
// tells it: the PDF step sheet, the command's step list (vernier-plates plan
// --steps) and the web page's view at the machine all lay out these steps,
// and none of them words a step itself, so that they cannot disagree.
//
// A step is the move from division d - 1 to division d: a key figure (the
// pair of holes to bring into line, or the holes to count on the circle),
// the whole move in words, and the holes of the plates that it ends on.
// Each method of indexing supplies its steps through a StepPlan, whose
// step() gives any division's step on its own, so that a plan of millions
// of divisions is stepped through without ever holding its steps.
#ifndef PLATES_RENDER_DIVISION_STEPS_H_
#define PLATES_RENDER_DIVISION_STEPS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "workshop/differential_indexing.h"
#include "workshop/hole_pair.h"

namespace plates::render {

// What the last step's confirmation says: division N is division 0 again.
extern const char* const FULL_TURN_TEXT;

// How the holes of a plate are called on its drawing.
enum class HoleNames {
  LETTERS,  // A, B, ..., z, A', ...: the letter plate of two
  NUMBERS,  // 1, 2, 3, ...: the number plate of two
  COUNTED,  // 1 for the start hole, then 2, 3, ... on round: a circle counted
};

// A plate or circle that the steps use, for the drawing beside them.
struct StepPlate {
  std::string name;  // "Letter plate, 36 holes"
  uint64_t holes;    // equally spaced, hole 0 at the top
  HoleNames names;
  std::vector<uint64_t> drilled;  // the holes there, ascending; all when empty
};

// A hole that a step ends on: the pin goes there, or it is one of the pair.
struct StepMark {
  size_t plate;  // in StepPlan::plates
  uint64_t hole;
  std::string label;
};

// One move of a step, as data (the steps file's JSON): what the step's words
// say, in the order they are done.
enum class MoveKind {
  CRANK,  // turns whole turns, then holes forward on circle, the pin to hole
  PAIR,   // turns whole turns, then on to the first place where pair is in line
  PLATE,  // compound: the plate, the pin in it, holes on circle, its stop to hole
  DIAL,   // turns whole turns, then on to the dial's mark and vernier line
};
struct StepMove {
  MoveKind kind;
  uint64_t turns = 0;
  uint64_t holes = 0;   // 0 with circle 0: whole turns alone
  uint64_t circle = 0;  // holes on the circle counted
  uint64_t hole = 0;    // where the pin (CRANK) or the stop (PLATE) ends, named from 1
  workshop::HolePair pair{};
  bool with = true;  // PLATE: with the crank's move, or back
  // DIAL: the reading, mark and vernier line, place/readings of a turn of
  // the work (the angle at the table it stands for).
  uint64_t mark = 0, line = 0, place = 0, readings = 0;
};

struct DivisionStep {
  uint64_t division;  // the step's number, 0 (the start) to N
  // Where the work then stands: the division itself, or for the steps of
  // an angle, k laps of N, division d * k mod N (N for the last).
  uint64_t position;
  std::string angle;        // at the work: 7°30'00.00"
  uint64_t turns;           // whole crank turns first, from the previous division
  std::string holes;        // the step sheet's column: "B2"; "" where the plates do not reach
  std::string lead;         // above the key figure: "3 whole turns, then"; may be ""
  std::string figure;       // the key figure, in the largest type: "B2", "8"
  std::string figure_note;  // beneath it: "holes B and 2 in line"
  std::string then;         // a second move after the key figure's: compound's plate move
  std::string instruction;  // the whole step in words, one sentence or two
  std::vector<StepMark> marks;
  // The moves the instruction says, in its order; at the start (division
  // 0) where each pin and pair stands: the start holes, A and 1.
  std::vector<StepMove> moves;
};

// The steps of one plan, divisions 0 (the start) to N (the full turn).
struct StepPlan {
  std::string method;  // "two-plate", "standard-circle", "single-plate", ...
  std::string title;   // the plan in a line
  uint64_t divisions;  // N
  bool show_turns;     // the steps have whole crank turns to count
  std::vector<StepPlate> plates;
  std::function<DivisionStep(uint64_t)> step;  // for a division of 0 to N
  // k: for the steps of an angle of k > 1 laps, step d stands at division
  // d*k mod N (DivisionStep::position); 1 for the divisions in order.
  uint64_t laps = 1;
  // K: the first K steps only (--count), 0 for every step to N.
  uint64_t count = 0;
  // The crank's dial: its marks a turn and its vernier's lines (1 for none).
  uint64_t dial_marks = 0, dial_lines = 0;
  uint64_t ratio = 1;  // R: crank turns to one turn of the work, 1 on the spindle
  // Differential indexing: the gear train from the spindle to the plate
  // (the first driver on the spindle) and the way it turns the plate.
  std::vector<workshop::GearMesh> gears{};
  bool plate_with_crank = false;
  // How the holes the steps name are numbered on their plates, a sentence
  // or two; "" where there are none.
  std::string numbering = {};
};

// How a circle's holes are numbered where the steps count them (simple,
// differential and compound indexing, one plate drilled all round): from 1
// at the start hole, in the way the crank turns forward; for compound, where
// the stop stands too.
std::string circle_numbering_text(bool compound);

// How the two plates' holes are named: letters and numbers from A and 1.
extern const char* const TWO_PLATE_NUMBERING_TEXT;

// "7°30'00.00\"": the angle of division d of N at the work, the seconds
// rounded half up to hundredths (the step sheet's angle, without padding).
std::string division_angle_text(uint64_t division, uint64_t divisions);

// A step of two plates: the crank's whole turns (where on_head) and then the
// pair to bring into line; holes A and 1 at division 0. A pair that is not
// reached (reached false) is said so.
DivisionStep two_plate_step(uint64_t division, uint64_t divisions, bool on_head, uint64_t turns,
                            workshop::HolePair pair, bool reached);

// A step of simple indexing on a circle of `circle` holes (an index plate's
// circle, or one plate drilled all round): turns whole crank turns and holes
// holes on the circle, counted with the sector arms, the pin ending on hole
// (d * holes) mod circle from the start hole, named from 1 (the start hole)
// as the plate's drawing names them; that name is the sheet's column.
DivisionStep circle_step(uint64_t division, uint64_t divisions, uint64_t circle, uint64_t turns,
                         uint64_t holes);

// A step of simple indexing by whole crank turns alone, on no circle: turns
// whole turns of the crank from where the previous step left it.
DivisionStep whole_turns_step(uint64_t division, uint64_t divisions, uint64_t turns);

// A step of differential indexing: as circle_step on the crank's circle,
// the plate turned by the gears as the crank goes, with it (plate_with) or
// against it; the stop pin out of the plate all the while.
DivisionStep differential_step(uint64_t division, uint64_t divisions, uint64_t circle,
                               uint64_t turns, uint64_t holes, bool plate_with);

// The two moves of a step of compound indexing, on two circles of one
// plate: first the crank turns whole turns and holes holes on circle, the
// plate held by its stop; then the plate, the crank pin in it, plate_holes
// holes on plate_circle, with the crank's move (plate_with) or back. Both
// circles are numbered from 1 at their start holes in the way the crank
// turns forward. The crank pin ends on hole (d * holes) mod circle; the
// stop, fixed to the head, on hole (d * plate_holes) mod plate_circle where
// the plate goes back, and that many holes the other way where it goes
// with the crank, each named from 1 at its start hole.
struct CompoundMoves {
  uint64_t turns, circle, holes, plate_circle, plate_holes;
  bool plate_with;
};
DivisionStep compound_step(uint64_t division, uint64_t divisions, const CompoundMoves& moves);

// A step by the crank's dial: whole crank turns from the previous reading,
// then on, turning forward, to the reading: mark of the dial, and line of
// its vernier where it has one (lines > 1); the reading stands for
// place/readings_per_work_turn of a turn of the work, the angle the key
// figure gives. Step 0 is the dial at zero.
struct DialMove {
  uint64_t turns, place, mark, line, lines;
  uint64_t readings_per_work_turn;  // R*U: the readings in one turn of the work
};
DivisionStep dial_step(uint64_t division, uint64_t divisions, const DialMove& move);

// For the steps of an angle, k laps of N divisions: the step of division d
// then puts the work at d * k mod N (N for the last step, k turns of the
// work); sets the step's position and angle, and says so in its
// instruction. Nothing for k = 1.
void step_in_laps(DivisionStep* step, uint64_t divisions, uint64_t laps);

// The step list, as vernier-plates plan --steps writes it: the title, a line
// of column names, a line a step (division, angle, turns, key figure and
// instruction, separated by tabs; in laps the step's number first, its
// column named Step) and the full-turn line; with a count K below N, steps 0
// to K and a line that says they are the first K of N. The sink takes it
// piece by piece; false when it refused one.
bool write_step_list(const StepPlan& plan, const std::function<bool(const std::string&)>& sink);

}  // namespace plates::render

#endif  // PLATES_RENDER_DIVISION_STEPS_H_
