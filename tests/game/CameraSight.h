#pragma once
// What the player sees through the game's camera on a 9:16 portrait screen: how much of the road
// ahead of the car is on screen and not hidden behind the tower, how near the car is to an edge,
// and whether a tree of the island stands in front of the car or the road.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/scenes/IslandTrees.h"
#include "game/vehicle/PathSides.h"

namespace rr::test {

inline constexpr float kScreenW = 1080, kScreenH = 1920;
/// Rise of a ramp per unit along it.
inline constexpr float kRampSlope = 5.0f / 20.0f;
/// Height of the car's centre above the road while it rolls.
inline constexpr float kRollLift = 0.515f;

/// Whether the segment from a to b passes through the tower's body (x 0 to 20, z -20 to 0).
inline bool throughTower(Vec3 a, Vec3 b) {
    float t0 = 0, t1 = 1;
    const float lo[2] = {0.01f, -19.99f}, hi[2] = {19.99f, -0.01f};
    const float p[2] = {a.x, a.z}, d[2] = {b.x - a.x, b.z - a.z};
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(d[k]) < 1e-6f) {
            if (p[k] <= lo[k] || p[k] >= hi[k]) return false;
            continue;
        }
        float ta = (lo[k] - p[k]) / d[k], tb = (hi[k] - p[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1) return false;
    }
    return true;
}

/// The point of the road `ahead` units further along the path from a car rolling at `car` on side
/// s, round the corner onto the next side when the side ends first.
inline Vec3 roadAhead(Section s, Vec3 car, float ahead) {
    const float d = path::remainingDistance(s, car);
    const float road = car.y - kRollLift + ahead * kRampSlope;
    Vec3 p = ahead <= d ? car + path::travel(s) * ahead : car + path::travel(s) * d + path::travel(path::next(s)) * (ahead - d);
    p.y = road;
    return p;
}

inline bool visible(const Camera& cam, Vec3 eye, Vec3 p) {
    const Vec3 s = cam.worldToScreenPoint(p, kScreenW, kScreenH);
    return s.z > 0 && s.x >= 0 && s.x <= kScreenW && s.y >= 0 && s.y <= kScreenH && !throughTower(eye, p);
}

/// Units of road ahead of the car that are all on screen and in sight, in steps of a quarter unit,
/// up to `upTo`.
inline float roadInSight(const Camera& cam, Section s, Vec3 car, float upTo = 30) {
    const Vec3 eye = cam.object().transform().position();
    float a = 0;
    while (a + 0.25f <= upTo && visible(cam, eye, roadAhead(s, car, a + 0.25f))) a += 0.25f;
    return a;
}

/// Whether a tree stands in the sight line from eye to p (looked at in steps of 5 cm, only near
/// the trees whose trunk line the sight line passes within a crown's width of).
inline bool behindATree(const std::vector<IslandTree>& trees, Vec3 eye, Vec3 p) {
    const Vec3 d = p - eye;
    const float flat = d.x * d.x + d.z * d.z;
    const int steps = std::max(1, static_cast<int>(length(d) / 0.05f));
    for (const IslandTree& t : trees) {
        const float u = flat > 0 ? std::clamp(((t.base.x - eye.x) * d.x + (t.base.z - eye.z) * d.z) / flat, 0.0f, 1.0f) : 0;
        const float ax = eye.x + d.x * u - t.base.x, az = eye.z + d.z * u - t.base.z;
        if (ax * ax + az * az > IslandTree::kCrownRadius * IslandTree::kCrownRadius) continue;
        for (int i = 1; i < steps; ++i)
            if (t.contains(eye + d * (static_cast<float>(i) / static_cast<float>(steps)))) return true;
    }
    return false;
}

/// Whether a tree hides the car or a point of the first `road` units of road ahead of it.
inline bool treeInTheWay(const std::vector<IslandTree>& trees, const Camera& cam, Section s, Vec3 car, float road) {
    const Vec3 eye = cam.object().transform().position();
    if (behindATree(trees, eye, car)) return true;
    for (float a = 0.25f; a <= road; a += 0.25f)
        if (behindATree(trees, eye, roadAhead(s, car, a))) return true;
    return false;
}

/// The car centre's distance from the nearest screen edge, as a share of that edge's screen size
/// (0.5 in the middle, negative off screen).
inline float carMargin(const Camera& cam, Vec3 car) {
    const Vec3 s = cam.worldToScreenPoint(car, kScreenW, kScreenH);
    if (s.z <= 0) return -1;
    return std::min({s.x / kScreenW, 1 - s.x / kScreenW, s.y / kScreenH, 1 - s.y / kScreenH});
}

} // namespace rr::test
