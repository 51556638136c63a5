#pragma once
// What a Bullet collision object knows about the scene: its user pointer points at one of these.

#include <cstdint>

namespace rr {

class SceneObject;

struct BodyLink {
    SceneObject* object = nullptr;
    /// Unique per time a collider or body joins a world; touching pairs are keyed by it.
    std::uint32_t id = 0;
    /// The object reports entry and never pushes.
    bool trigger = false;
};

} // namespace rr
