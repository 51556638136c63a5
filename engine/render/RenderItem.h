#pragma once
// Marks the components the renderer reads. The renderer finds them with one scan of the scene per
// frame and tells them apart by kind, so no component registers itself anywhere.

#include <cstdint>

namespace rr {

enum class RenderKind : std::uint8_t { Mesh, Camera, Light, Settings, Particles, Trail, Text, Sprite };

class RenderItem {
public:
    explicit RenderItem(RenderKind kind) : kind_(kind) {}
    virtual ~RenderItem() = default;
    RenderItem(const RenderItem&) = delete;
    RenderItem& operator=(const RenderItem&) = delete;

    /// Which renderer component this is.
    RenderKind renderKind() const { return kind_; }

private:
    RenderKind kind_;
};

} // namespace rr
