#pragma once
// The eye the scene is drawn from, looking along its object's forward (+z), with a vertical sky
// gradient as its background.

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/render/RenderItem.h"

namespace rr {

class Engine;

class Camera : public Component, public RenderItem {
public:
    Camera() : RenderItem(RenderKind::Camera) {}

    float fieldOfView = 60;   ///< vertical, degrees
    float nearClip = 0.3f;    ///< world units
    float farClip = 1000;     ///< world units
    Color skyTop{0.36f, 0.62f, 0.94f, 1};     ///< sky colour at the top edge of the screen
    Color skyBottom{0.86f, 0.93f, 1.0f, 1};   ///< sky colour at the bottom edge

    /// World to view space (camera at the origin looking along +z, y up); scale is ignored.
    Mat4 viewMatrix() const;
    /// View to clip space for aspect = width / height; bad values fall back to the defaults.
    Mat4 projectionMatrix(float aspect) const;
    /// A world point in screen pixels (origin top left, y down) with z = depth along the view
    /// direction in world units; z <= 0 means behind the camera.
    Vec3 worldToScreenPoint(Vec3 world, float width, float height) const;
};

/// The first active camera tagged "MainCamera", else the first active camera; null when none.
Camera* findMainCamera(const Engine& engine);

} // namespace rr
