/*
 * Turns the chosen part of a picture into two world-space triangles, placed by the object's
 * transform.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace rr {

void SpriteRenderer::buildQuad(std::vector<WorldVertex>& out) const {
    // Written as a negated comparison so that NaN is rejected too.
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 || !(pixelsPerUnit > 0)) return;
    const float u0 = region[0], v0 = region[1], u1 = region[2], v1 = region[3];
    // Half the width: 200 pixels, u from 0 to 0.5, 100 pixels per unit give 0.5.
    float hw = static_cast<float>(sprite->width) * (u1 - u0) / pixelsPerUnit * 0.5f;
    float hh = static_cast<float>(sprite->height) * (v1 - v0) / pixelsPerUnit * 0.5f;
    Mat4 m = transform().localToWorld();
    WorldVertex bl{transformPoint(m, {-hw, -hh, 0}), color, {u0, v1}};
    WorldVertex tl{transformPoint(m, {-hw, hh, 0}), color, {u0, v0}};
    WorldVertex tr{transformPoint(m, {hw, hh, 0}), color, {u1, v0}};
    WorldVertex br{transformPoint(m, {hw, -hh, 0}), color, {u1, v1}};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

} // namespace rr
