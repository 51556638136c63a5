/*
 * Turns a camera's transform and lens fields into matrices, projects world points through them to
 * pixels, and picks the camera to draw from.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace rr {

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    return inverseTrs(t.position(), t.rotation(), {1, 1, 1});
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // A NaN fails both comparisons, so it takes the fallback as well.
    float fov = fieldOfView > 0.01f && fieldOfView < 179.0f ? fieldOfView : 60.0f;
    float n = nearClip > 0 ? nearClip : 0.3f;
    // Far has to lie beyond near: near 5 with far 2 gives far 1005.
    float f = farClip > n ? farClip : n + 1000.0f;
    float a = aspect > 0 && std::isfinite(aspect) ? aspect : 1.0f;
    return perspective(fov, a, n, f);
}

Vec3 Camera::worldToScreenPoint(Vec3 world, float width, float height) const {
    Vec3 view = transformPoint(viewMatrix(), world);
    float aspect = height > 0 ? width / height : 1.0f;
    Vec3 ndc = projectPoint(projectionMatrix(aspect), view);
    // Ndc runs from -1 to 1 with y up: on an 800 pixel wide screen x 0.5 lands on 600, and y 1
    // lands on row 0.
    return {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height, view.z};
}

Camera* findMainCamera(const Engine& engine) {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    engine.forEachObject([&](SceneObject& o) {
        if (tagged || !o.activeInHierarchy()) return;
        Camera* c = o.getComponent<Camera>();
        if (!c || !c->enabled()) return;
        if (!first) first = c;
        if (o.compareTag("MainCamera")) tagged = c;
    });
    return tagged ? tagged : first;
}

} // namespace rr
