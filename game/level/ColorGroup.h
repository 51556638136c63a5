#pragma once
// One authored colour theme of the tower. Nothing in a run reads these yet.

#include <memory>

#include "engine/base/Color.h"
#include "engine/render/Material.h"

namespace rr {

struct ColorGroup {
    Color Pillar{0, 0, 0, 0};
    Color Plane{0, 0, 0, 0};
    Color Obstalce{0, 0, 0, 0};
    Color Stair{0, 0, 0, 0};
    Color Text{0, 0, 0, 0};
    Color Character{0, 0, 0, 0};
    Color FinishTrans{0, 0, 0, 0};
    std::shared_ptr<Material> SkyBox;
    std::shared_ptr<Material> BackgroundTower;
    float PillarChangeMin = 0;
    float PillarChangeMax = 0;
};

} // namespace rr
