// The sea rising with the car's floor. Filled in with the water.

#include "game/flow/GameController.h"

namespace rr {

// Will raise OceanObject towards the height of the car's floor while a run is playing.
Routine GameController::oceanWave() { co_return; }

} // namespace rr
