// The layout of a differential train's drawing: see gear_train_layout.h.
#include "plates/render/gear_train_layout.h"

// Turns a plan into a picture of its train, and the picture into wheels with positions. The wheels
// are first listed from spindle to shaft, then placed in a second pass, each from the one before.
// The list order therefore fixes the geometry.
TrainPicture differential_train_picture(const DifferentialPlan& plan) {
  TrainPicture train;
  for (const GearMesh& m : plan.gears) train.meshes.push_back({m.driver, m.driven});
  train.idlers = plan.idlers;
  train.caption = std::string(
                      "The train drawn from the spindle (left) to the plate's shaft (right): "
                      "the plate turns ") +
                  (plan.plate_with_crank ? "with" : "against") + " the crank.";
  return train;
}

std::vector<TrainWheel> train_wheels(const TrainPicture& train) {
  std::vector<TrainWheel> wheels;
  const auto gear = [&](uint64_t teeth, const char* place, bool on_stud) {
    wheels.push_back(
        {static_cast<double>(teeth), std::to_string(teeth) + " T", place, false, on_stud, 0, 0});
  };
  const auto idlers = [&] {
    for (uint64_t i = 0; i < train.idlers; ++i) {
      wheels.push_back({TRAIN_IDLER_TEETH, "idler", "any teeth", true, false, 0, 0});
    }
  };
  if (train.meshes.size() == 1) {
    gear(train.meshes[0].first, "on the spindle", false);
    idlers();
    gear(train.meshes[0].second, "on the plate's shaft", false);
  } else if (train.meshes.size() == 2) {
    gear(train.meshes[0].first, "on the spindle", false);
    gear(train.meshes[0].second, "on the stud", false);
    gear(train.meshes[1].first, "on the stud, with it", true);
    idlers();
    gear(train.meshes[1].second, "on the plate's shaft", false);
  } else {
    // No mesh, or more than two, leaves the list empty, so wheels[0] below always exists.
    return wheels;
  }
  wheels[0].centre = wheels[0].teeth / 2;
  for (size_t i = 1; i < wheels.size(); ++i) {
    TrainWheel& w = wheels[i];
    const TrainWheel& before = wheels[i - 1];
    // The row carries on: after a stud's second gear, the idlers and the last gear stay in row 1.
    w.row = before.row + (w.on_stud_with_previous ? 1 : 0);
    // Meshing wheels touch: 40 teeth centred at 20, then 60 teeth, gives 20 + 20 + 30 = 70.
    w.centre =
        w.on_stud_with_previous ? before.centre : before.centre + before.teeth / 2 + w.teeth / 2;
  }
  return wheels;
}
