#include "game/vehicle/SmoothFollow.h"

namespace rr {

// Will put the camera at its start view (unless reviving) and reset the look-ahead.
void SmoothFollow::InitializeCamera() {}

// Will ease the camera's yaw and height behind the point just ahead of the car.
void SmoothFollow::onUpdate() {}

} // namespace rr
