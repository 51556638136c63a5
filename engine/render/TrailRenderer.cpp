/*
 * Samples a moving position into a ring buffer and turns the kept points into a camera-facing
 * ribbon. onLateUpdate() feeds sample(), which expires old points, moves the live head and stores
 * a point once the object has moved far enough; buildStrip() then reads head and points through
 * stripPoint(), newest first.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace rr {

TrailRenderer::TrailRenderer(int capacity)
    : RenderItem(RenderKind::Trail), ring_(static_cast<std::size_t>(std::clamp(capacity, 2, 10000))) {}

void TrailRenderer::clear() {
    count_ = 0;
    newest_ = -1;
    hasHead_ = false;
}

const TrailRenderer::Point& TrailRenderer::at(int newestFirst) const {
    int n = static_cast<int>(ring_.size());
    // The second modulo lifts negative remainders: with newest_ 1, newestFirst 3 and n 4, -2
    // becomes slot 2.
    return ring_[static_cast<std::size_t>(((newest_ - newestFirst) % n + n) % n)];
}

Vec3 TrailRenderer::point(int newestFirst) const { return at(newestFirst).position; }

void TrailRenderer::onEnable() { clear(); }

void TrailRenderer::onLateUpdate() { sample(transform().position(), engine().time()); }

void TrailRenderer::sample(Vec3 worldPosition, double now) {
    // Oldest points go first, from the tail.
    while (count_ > 0 && now - at(count_ - 1).born > static_cast<double>(time)) --count_;
    hasHead_ = emitting;
    if (!emitting) return;
    head_ = worldPosition;
    // The head has moved already, so the ribbon reaches the object even when no point is stored.
    if (count_ > 0 && distance(at(0).position, worldPosition) < minVertexDistance) return;
    newest_ = (newest_ + 1) % static_cast<int>(ring_.size());
    ring_[static_cast<std::size_t>(newest_)] = {worldPosition, now};
    // In a full ring the slot just written held the oldest point, so the count stays.
    count_ = std::min(count_ + 1, static_cast<int>(ring_.size()));
}

Vec3 TrailRenderer::stripPoint(int i) const {
    if (hasHead_) return i == 0 ? head_ : at(i - 1).position;
    return at(i).position;
}

void TrailRenderer::buildStrip(Vec3 cameraPosition, std::vector<WorldVertex>& out) const {
    const int n = count_ + (hasHead_ ? 1 : 0);
    // Also keeps n - 1 below from being zero.
    if (n < 2) return;
    float total = 0;
    for (int i = 1; i < n; ++i) total += distance(stripPoint(i - 1), stripPoint(i));
    Vec3 side{0, 1, 0};
    float along = 0;
    WorldVertex prevLeft{}, prevRight{};
    for (int i = 0; i < n; ++i) {
        Vec3 p = stripPoint(i);
        if (i > 0) along += distance(stripPoint(i - 1), p);
        // By distance, or by index for a trail that has not moved.
        float t = total > 1e-6f ? along / total : static_cast<float>(i) / static_cast<float>(n - 1);
        // Neighbours on both sides give a smoothed direction; at the ends the point itself stands
        // in for the missing one.
        Vec3 tangent = stripPoint(std::min(i + 1, n - 1)) - stripPoint(std::max(i - 1, 0));
        Vec3 s = normalized(cross(tangent, cameraPosition - p));
        if (s == Vec3{}) s = side;  // looking along the trail: keep the last good side
        side = s;
        float halfWidth = lerpUnclamped(startWidth, endWidth, t) * 0.5f;
        Color c = colorGradient.evaluate(t);
        WorldVertex left{p - s * halfWidth, c, {t, 0}}, right{p + s * halfWidth, c, {t, 1}};
        if (i > 0) out.insert(out.end(), {prevLeft, left, right, prevLeft, right, prevRight});
        prevLeft = left;
        prevRight = right;
    }
}

} // namespace rr
