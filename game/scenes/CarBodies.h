#pragma once
// The looks of the twelve cars, built from low-poly parts: a body mesh per car and the wheels it
// stands on. Nose along +x, the origin the centre of the car's physics ball, the road 0.5 below.
// Cars 0 to 4 are modest everyday cars, 5 to 9 sportier one-offs, 10 and 11 the two show cars.

#include "engine/base/Color.h"
#include "engine/render/Mesh.h"

namespace rr::cars {

struct WheelLook {
    float radius = 0.2f;
    float width = 0.2f;
    float front = 0.46f;      ///< x of the front axle
    float back = -0.46f;      ///< x of the rear axle
    float halfTrack = 0.47f;  ///< |z| of the wheel centres
    Color tyre{0.15f, 0.15f, 0.18f, 1};
    Color rim{0.84f, 0.85f, 0.88f, 1};
    Color hub{0.42f, 0.44f, 0.5f, 1};
    int spokes = 0;
    bool hover = false;       ///< glowing hover pods instead of tyres (they do not spin)
};

struct CarLook {
    WheelLook wheels;
    Color trail{1, 1, 1, 1};  ///< the colour the trail fades to
    float tailX = -0.78f;     ///< where the boost flames sit (x), behind the tail
    float flameY = -0.12f;
    bool glows = false;       ///< drawn with a glowing material
    bool suspension = false;  ///< carries the visible suspension rig
};

/// The look of car index (0 to 11; others get car 0's).
CarLook carLook(int index);
/// The body mesh of car index.
Mesh carBody(int index);
/// A wheel with its axle along local x (or a hover pod for hover looks).
Mesh wheelMesh(const WheelLook& look);

} // namespace rr::cars
