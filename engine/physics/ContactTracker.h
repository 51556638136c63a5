#pragma once
// Finds the pairs of colliders that started touching in the last physics tick, by comparing the
// touching pairs of this tick with those of the one before.

#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"

class btDispatcher;

namespace rr {

class Engine;

/// Two objects whose colliders started touching. Handles let the dispatch notice objects that a
/// handler destroyed in the meantime.
struct ContactBegin {
    Engine* engine = nullptr;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    ObjectHandle handleA;
    ObjectHandle handleB;
    bool trigger = false;  ///< either collider is a trigger
};

class ContactTracker {
public:
    /// Contact points further apart than this (world units) do not count as touching, unless the
    /// solver pushed on them in the tick.
    static constexpr float kTouchDistance = 0.01f;

    /// Grows the internal lists for this many touching pairs.
    void reserve(std::size_t pairs);
    /// Scans the dispatcher's contact manifolds and appends to `begun` every pair that touches now
    /// but did not in the previous scan, in a fixed order (by collider id).
    void update(btDispatcher& dispatcher, std::vector<ContactBegin>& begun);
    /// Forgets every touching pair.
    void clear();
    /// Number of pairs touching at the last scan.
    std::size_t touchingCount() const { return previous_.size(); }

private:
    struct Touch {
        std::uint64_t key;
        SceneObject* a;
        SceneObject* b;
        bool trigger;
    };
    std::vector<Touch> now_;
    std::vector<std::uint64_t> previous_;
    std::vector<std::uint64_t> current_;
};

} // namespace rr
