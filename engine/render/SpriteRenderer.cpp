#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace rr {

void SpriteRenderer::buildQuad(std::vector<WorldVertex>& out) const {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 || !(pixelsPerUnit > 0)) return;
    float hw = static_cast<float>(sprite->width) / pixelsPerUnit * 0.5f;
    float hh = static_cast<float>(sprite->height) / pixelsPerUnit * 0.5f;
    Mat4 m = transform().localToWorld();
    WorldVertex bl{transformPoint(m, {-hw, -hh, 0}), color, {0, 1}};
    WorldVertex tl{transformPoint(m, {-hw, hh, 0}), color, {0, 0}};
    WorldVertex tr{transformPoint(m, {hw, hh, 0}), color, {1, 0}};
    WorldVertex br{transformPoint(m, {hw, -hh, 0}), color, {1, 1}};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

} // namespace rr
