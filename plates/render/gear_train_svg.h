// The drawing of a differential train as SVG, for the page: the layout of
// gear_train_layout.h, each gear labelled with its teeth and its place, the
// caption under it. A diagram, not to scale.
#ifndef PLATES_RENDER_GEAR_TRAIN_SVG_H_
#define PLATES_RENDER_GEAR_TRAIN_SVG_H_

#include <string>

#include "plates/render/gear_train_layout.h"

// A whole SVG document; "" for a train of no mesh.
std::string gear_train_svg(const TrainPicture& train);

#endif  // PLATES_RENDER_GEAR_TRAIN_SVG_H_
