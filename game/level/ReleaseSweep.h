#pragma once
// The obstacle release sweep: once per frame while playing it passes along the current floor and
// releases, in list order, every obstacle not yet released whose posX lies below the sweep value;
// then the value moves on by one step: 0.55 per 1/60 s of the frame. At 60 Hz the values of a floor
// are 0, 0.55, 1.1, ... 19.8 (summed in single precision), so an obstacle at 19.8 or more is never
// released.

#include "game/level/Floor.h"

namespace rr {

/// One pass over the floor. release(Obstacle&) is called for each obstacle released now, before
/// its flag is set. Does nothing once the timer has reached end.
template <class Release>
void sweepFloor(Floor& floor, float& timer, float end, float step, Release&& release) {
    if (!(timer < end)) return;
    for (Obstacle& o : floor.Obstacles) {
        if (o.released || !(o.posX < timer)) continue;
        release(o);
        o.released = true;
    }
    timer += step;
}

} // namespace rr
