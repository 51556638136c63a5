#pragma once
// A ribbon behind a moving object (the car's boost trail): the object's world position is
// sampled after every frame's updates and each point lives for `time` seconds. Points sit in a
// ring buffer sized at construction; when it is full the oldest point is dropped.

#include <vector>

#include "engine/base/Gradient.h"
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/render/RenderItem.h"
#include "engine/render/WorldVertex.h"

namespace rr {

class TrailRenderer : public Behaviour, public RenderItem {
public:
    /// capacity: most points kept (clamped to 2..10000, default 128).
    explicit TrailRenderer(int capacity = 128);

    float time = 1;                 ///< seconds a point stays
    float startWidth = 0.5f;        ///< world units at the head
    float endWidth = 0;             ///< world units at the tail
    /// Colour along the trail by distance: 0 at the head (the object), 1 at the tail.
    Gradient colorGradient;
    /// While false no points are added; the trail left behind fades away.
    bool emitting = true;
    float minVertexDistance = 0.1f; ///< world units the object must move before a new point

    /// Forgets every point.
    void clear();
    /// Points kept, newest first (the head at the object's current position is not counted).
    int pointCount() const { return count_; }
    /// Kept point newestFirst (0 = newest) in world space.
    Vec3 point(int newestFirst) const;

    /// Records the object's position at time now (seconds) and drops points older than `time`.
    void sample(Vec3 worldPosition, double now);
    /// Appends the strip facing a camera at cameraPosition: two triangles per segment, from the
    /// head to the tail; nothing when fewer than two points.
    void buildStrip(Vec3 cameraPosition, std::vector<WorldVertex>& out) const;

    /// Starts from scratch when switched on, so no streak joins the old path to the new one.
    void onEnable() override;
    /// sample() with the object's world position and the game time.
    void onLateUpdate() override;

private:
    struct Point {
        Vec3 position;
        double born = 0;
    };
    const Point& at(int newestFirst) const;
    // The strip's i-th point: the head when emitting, then the kept points newest first.
    Vec3 stripPoint(int i) const;

    std::vector<Point> ring_;
    int newest_ = -1;
    int count_ = 0;
    Vec3 head_;
    bool hasHead_ = false;
};

} // namespace rr
