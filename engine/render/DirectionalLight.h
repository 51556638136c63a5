#pragma once
// Sunlight: parallel rays along its object's forward, so the game turns lights by rotating them.
// The renderer uses the first two active lights.

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderItem.h"

namespace rr {

class DirectionalLight : public Component, public RenderItem {
public:
    DirectionalLight() : RenderItem(RenderKind::Light) {}

    Color color{1, 1, 1, 1};
    float intensity = 1;  ///< multiplies color

    /// The way the light travels, in world space (unit length).
    Vec3 direction() const { return normalized(transform().forward()); }
};

} // namespace rr
