#pragma once
// One colour theme of the tower, authored in content/color_themes.json. The game applies a theme to
// a block of stages: pillar, island, obstacle blocks, road surfaces, tower texts, sky and the
// background towers; the pillar's hue then cycles within the theme's range while a run plays.

#include <memory>

#include "engine/base/Color.h"
#include "engine/render/Material.h"

namespace rr {

struct ColorGroup {
    Color Pillar{0, 0, 0, 0};
    Color Plane{0, 0, 0, 0};
    Color Obstacle{0, 0, 0, 0};
    Color Stair{0, 0, 0, 0};
    Color Text{0, 0, 0, 0};
    Color Character{0, 0, 0, 0};    ///< kept with the theme; each car keeps its own paint
    Color FinishTrans{0, 0, 0, 0};  ///< kept with the theme; the finish gate keeps its gold
    std::shared_ptr<Material> SkyBox;           ///< its colour is the top of the sky
    std::shared_ptr<Material> BackgroundTower;  ///< drawn on every background tower
    float PillarChangeMin = 0;
    float PillarChangeMax = 0;
    Color SkyHorizon{0, 0, 0, 0};   ///< bottom of the sky and the fog
};

} // namespace rr
