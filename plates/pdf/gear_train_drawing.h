// The drawing of a differential train on the step sheet's first page: each
// gear in its place, from the one on the spindle to the one on the plate's
// shaft, idlers between, a compound pair on its stud, each labelled with its
// teeth and where it goes, so that the machinist sets up the train as
// drawn.
#ifndef PLATES_PDF_GEAR_TRAIN_DRAWING_H_
#define PLATES_PDF_GEAR_TRAIN_DRAWING_H_

#include "plates/render/gear_train_layout.h"

typedef struct _cairo cairo_t;

// Draws it in the box (points); returns the height used.
double draw_gear_train(cairo_t* cr, const TrainPicture& train, double x, double y, double width,
                       double height);

#endif  // PLATES_PDF_GEAR_TRAIN_DRAWING_H_
