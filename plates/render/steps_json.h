// The steps at the dividing head as data: vernier-plates plan --steps
// FILE.json (or --steps-format json) writes the steps of division_steps.h
// as one JSON object, for scripts and other tools, the same steps the step
// list, the step sheet and the page at the machine show.
//
//   {"format": "vernier-plates-steps/1", "divisions": N, "ratio": R, "laps": k, "method":
//   "two-plate" (or
//    "standard-circle", "single-plate", "whole-turns", "differential",
//    "compound": StepPlan::method),
//    "title": "...", (two plates) "letter_holes": A, "number_holes": B,
//    (differential) "gears": [[driver, driven], ...], "plate_turns": "with",
//    "steps": [{"step": d, "division": n, "angle_arcsec": 1234.56,
//               "moves": [{"crank": {...}}, {"plate": {...}}],
//               "words": "..."}, ...]}
//
// A move is one of
//   {"crank": {"turns": T, "holes": h, "circle": C, "to_hole": n}}: T whole
//       turns from where the previous step left the crank, then h holes
//       forward on the C-hole circle, the pin ending in hole n (holes,
//       circle and to_hole left out for whole turns alone);
//   {"pair": {"turns": T, "letter": "G", "number": 10}}: T whole turns,
//       then on to the first place where that pair comes into line;
//   {"plate": {"holes": y, "circle": C2, "direction": "with" | "back",
//       "stop_hole": s}}: compound indexing's plate, the crank pin in it.
// Step 0 is the start: its moves name where the pins stand (the start
// holes, hole 1) or the pair in line (A and 1). The last step, d = N, is
// back at division 0, its angle the full turn's.
#ifndef PLATES_RENDER_STEPS_JSON_H_
#define PLATES_RENDER_STEPS_JSON_H_

#include <functional>
#include <string>

#include "plates/render/division_steps.h"

namespace plates::render {

// The object's "format": its kind and version, as the plan's JSON names
// its own (plan_json.h), and the $id of its schema in docs/.
constexpr const char* STEPS_JSON_FORMAT = "vernier-plates-steps/1";

// The steps as one JSON object, written step by step to the sink in pieces
// of some kilobytes, so that a plan of millions of steps is never held
// whole; false when the sink refused a piece.
bool write_steps_json(const StepPlan& plan, const std::function<bool(const std::string&)>& sink);

}  // namespace plates::render

#endif  // PLATES_RENDER_STEPS_JSON_H_
