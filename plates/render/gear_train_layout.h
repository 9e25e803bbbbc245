// Where the gears of a differential train go in its drawing: from the gear
// on the spindle to the one on the plate's shaft, idlers between, each
// meshing the one before; a compound pair's second gear on the same stud as
// its first, drawn in a second row under it (it meshes in another plane).
// The step sheet (gear_train_drawing.h) and the page (gear_train_svg.h)
// draw the same layout.
#ifndef PLATES_RENDER_GEAR_TRAIN_LAYOUT_H_
#define PLATES_RENDER_GEAR_TRAIN_LAYOUT_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "workshop/differential_indexing.h"

struct TrainPicture {
  // One mesh (driver on the spindle, driven on the plate's shaft) or two (the
  // first driven and the second driver together on a stud).
  std::vector<std::pair<uint64_t, uint64_t>> meshes;
  uint64_t idlers;
  std::string caption;  // the plate's way, under the drawing
};

struct TrainWheel {
  double teeth;       // an idler is drawn with TRAIN_IDLER_TEETH
  std::string label;  // "56 T", "idler"
  std::string place;  // "on the spindle", ...
  bool idler;
  bool on_stud_with_previous;
  double centre;  // along the line, in teeth (a gear's diameter is its teeth)
  int row;        // 0, or 1 under a compound pair's stud
};

constexpr double TRAIN_IDLER_TEETH = 40;

// The picture of a plan's train, with its caption.
TrainPicture differential_train_picture(const DifferentialPlan& plan);

// The wheels in order from the spindle; empty for a train of no mesh.
std::vector<TrainWheel> train_wheels(const TrainPicture& train);

#endif  // PLATES_RENDER_GEAR_TRAIN_LAYOUT_H_
