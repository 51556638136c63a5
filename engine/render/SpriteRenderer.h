#pragma once
// A picture standing in the world (the icons beside the tower's name labels): a quad in the
// object's local xy plane, centred, read from the -z side, drawn with the transparent objects.

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Image.h"
#include "engine/core/Component.h"
#include "engine/render/RenderItem.h"
#include "engine/render/WorldVertex.h"

namespace rr {

class SpriteRenderer : public Component, public RenderItem {
public:
    SpriteRenderer() : RenderItem(RenderKind::Sprite) {}

    std::shared_ptr<const Image> sprite;  ///< null draws nothing
    Color color{1, 1, 1, 1};              ///< tint, multiplies the picture
    float pixelsPerUnit = 100;            ///< picture pixels per world unit (default 100)
    /// The part of the picture drawn: left, top, right and bottom as fractions of its width and
    /// height (default all of it), so sprites cut from one sheet share a texture; the quad's size
    /// follows the part.
    float region[4] = {0, 0, 1, 1};

    /// Appends the quad's two triangles in world space; nothing without a usable sprite.
    void buildQuad(std::vector<WorldVertex>& out) const;
};

} // namespace rr
