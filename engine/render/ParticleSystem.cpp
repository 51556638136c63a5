/*
 * Keeps a fixed pool of particles in which the first alive_ slots are the living ones. Each update
 * runs simulate(), which ages and moves them and then emits new ones by rate, with a burst at the
 * start of each cycle. buildQuads() turns the living ones into camera-facing quads. With
 * worldSpace off, positions stay in the object's space until they are drawn, so the particles
 * follow the object.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"

namespace rr {

// The same name gives the same seed in every run; the cast keeps bytes above 127 the same whether
// char is signed or not.
std::uint64_t seedFromName(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

ParticleSystem::ParticleSystem(int capacity)
    : RenderItem(RenderKind::Particles), particles_(static_cast<std::size_t>(std::clamp(capacity, 1, 100000))) {}

void ParticleSystem::setSeed(std::uint64_t seed) {
    random_.reseed(seed);
    seeded_ = true;
}

// A seed set by hand before this runs is kept.
void ParticleSystem::onWake() {
    if (!seeded_) setSeed(seedFromName(object().name()));
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::onUpdate() { simulate(static_cast<float>(engine().deltaTime())); }

// Living particles keep their slots, so a restart with a full pool shows no new burst.
void ParticleSystem::play() {
    emitting_ = true;
    cycleTime_ = 0;
    pending_ = 0;
    emit(burstCount);
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() { alive_ = 0; }

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    Mat4 toWorld = worldSpace ? transform().localToWorld() : Mat4{};
    // Angle 0 gives straight up, 90 a half sphere and 180 every direction.
    float cosMax = std::cos(deg2rad(std::clamp(shapeAngle, 0.0f, 180.0f)));
    for (int n = 0; n < count && alive_ < capacity(); ++n) {
        // Direction inside the cone around local +y: cos(theta) uniform gives even coverage.
        float cosTheta = random_.range(cosMax, 1.0f);
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = random_.range(0.0f, 2.0f * kPi);
        Vec3 dir{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        Vec3 offset{};
        if (shapeRadius > 0) {
            Vec3 p{random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f)};
            offset = normalized(p) * (shapeRadius * random_.unit());
        }
        Particle& q = particles_[static_cast<std::size_t>(alive_++)];
        q.position = worldSpace ? transformPoint(toWorld, offset) : offset;
        // Normalizing after the transform removes the object's scale, so the speed is startSpeed
        // in world units.
        q.velocity = (worldSpace ? normalized(transformVector(toWorld, dir)) : dir) * startSpeed;
        q.age = 0;
        q.lifetime = startLifetime > 0 ? startLifetime : 0;
        q.size = startSize;
        q.color = startColor;
    }
}

void ParticleSystem::simulate(float dt) {
    if (!(dt > 0)) return;
    for (int i = 0; i < alive_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap and i stays put, so that one is still
            // advanced in this step; the order of particles is not kept.
            p = particles_[static_cast<std::size_t>(--alive_)];
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) return;
    const float cycle = duration > 0 ? duration : 0;
    float left = dt;
    // Split dt at cycle ends so each new cycle gets its burst; a long frame covers at most 64 cycles.
    for (int cycles = 0; left > 0 && emitting_ && cycles < 64; ++cycles) {
        // With duration 1, cycleTime_ 0.9 and dt 0.25, the first pass uses 0.1; when looping, a
        // burst follows and the other 0.15 goes to the new cycle.
        float toEnd = std::max(cycle - cycleTime_, 0.0f);
        bool ends = left >= toEnd;
        float step = ends ? toEnd : left;
        // Fractions carry over: 10 a second at 0.016 s adds 0.16 a frame, so the seventh frame
        // emits one and keeps 0.12.
        pending_ += std::max(0.0f, emissionRate) * step;
        int whole = static_cast<int>(std::min(pending_, static_cast<float>(capacity())));
        pending_ = std::min(pending_ - static_cast<float>(whole), 1.0f);
        emit(whole);
        left -= step;
        cycleTime_ = ends ? cycle : cycleTime_ + step;
        if (!ends) break;
        if (!looping) {
            emitting_ = false;
        } else {
            cycleTime_ = 0;
            emit(burstCount);
            if (cycle <= 0) break;  // a zero-length cycle: one burst per frame
        }
    }
}

void ParticleSystem::buildQuads(Vec3 cameraRight, Vec3 cameraUp, std::vector<WorldVertex>& out) const {
    Mat4 toWorld = worldSpace ? Mat4{} : transform().localToWorld();
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        float life = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        float size = p.size * lerpUnclamped(1.0f, endSizeFactor, life);
        if (!(size > 0)) continue;
        Color c = p.color;
        if (fadeOut) c.a *= 1.0f - life;
        Vec3 centre = worldSpace ? p.position : transformPoint(toWorld, p.position);
        Vec3 r = cameraRight * (size * 0.5f), u = cameraUp * (size * 0.5f);
        WorldVertex bl{centre - r - u, c, {0, 1}}, tl{centre - r + u, c, {0, 0}};
        WorldVertex tr{centre + r + u, c, {1, 0}}, br{centre + r - u, c, {1, 1}};
        // Appends six vertices per particle and leaves what out already holds.
        out.insert(out.end(), {bl, tl, tr, bl, tr, br});
    }
}

} // namespace rr
