#pragma once
// Ambient light and fog of the scene. The renderer uses the first active RenderSettings it finds,
// or these defaults when there is none.

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/render/RenderItem.h"

namespace rr {

struct RenderEnvironment {
    Color ambient{0.42f, 0.45f, 0.5f, 1};   ///< added to the light on every lit surface
    bool fog = true;
    Color fogColor{0.8f, 0.88f, 0.96f, 1};
    float fogStart = 60;   ///< world units from the camera where fog begins
    float fogEnd = 400;    ///< world units where only fog colour remains
};

class RenderSettings : public Component, public RenderItem, public RenderEnvironment {
public:
    RenderSettings() : RenderItem(RenderKind::Settings) {}
};

} // namespace rr
