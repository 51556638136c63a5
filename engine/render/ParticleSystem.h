#pragma once
// Sparks, dust and portal swirls: particles emitted from the object, moving with gravity and
// drawn as camera-facing quads. The pool is sized at construction and never grows. Draws come
// from the system's own random source, so effects never shift the game's random sequence.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Image.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/core/Behaviour.h"
#include "engine/render/RenderItem.h"
#include "engine/render/WorldVertex.h"

namespace rr {

struct Particle {
    Vec3 position;   ///< world space, or the object's local space when not worldSpace
    Vec3 velocity;   ///< units per second, same space
    float age = 0;       ///< seconds since birth
    float lifetime = 1;  ///< seconds
    float size = 1;      ///< start size, world units
    Color color;         ///< start colour
};

class ParticleSystem : public Behaviour, public RenderItem {
public:
    /// capacity: most particles alive at once (clamped to 1..100000, default 256).
    explicit ParticleSystem(int capacity = 256);

    // Settings read when a particle is born; changing them leaves living particles as they are.
    float startSize = 1;              ///< quad width in world units; 0 or less draws nothing
    Color startColor{1, 1, 1, 1};
    float startSpeed = 5;             ///< units per second
    float startLifetime = 2;          ///< seconds
    float gravity = 0;                ///< downward acceleration, units per second squared
    float emissionRate = 10;          ///< particles per second while emitting
    int burstCount = 0;               ///< particles emitted at once at the start of each cycle
    float duration = 5;               ///< seconds of one emission cycle
    bool looping = true;              ///< start a new cycle when one ends, else stop emitting
    bool playOnAwake = true;          ///< play whenever the component becomes active
    float shapeAngle = 25;            ///< degrees around the object's up axis (180: all around)
    float shapeRadius = 0;            ///< particles start this far from the centre at most
    bool worldSpace = true;           ///< particles stay where born when the object moves
    float endSizeFactor = 1;          ///< size multiplier reached at the end of a particle's life
    bool fadeOut = true;              ///< alpha falls to 0 over a particle's life
    bool round = true;                ///< soft discs instead of squares when there is no texture
    std::shared_ptr<const Image> texture;  ///< optional picture for every quad

    /// Starts a cycle from time 0 (with its burst); living particles stay.
    void play();
    /// Stops emitting; living particles finish their lives.
    void stop();
    /// Removes every living particle.
    void clear();
    /// True while emitting or while any particle is alive.
    bool isPlaying() const { return emitting_ || alive_ > 0; }
    /// True from play() until stop() or, when not looping, the end of the cycle.
    bool isEmitting() const { return emitting_; }

    /// Most particles alive at once / particles alive now.
    int capacity() const { return static_cast<int>(particles_.size()); }
    int aliveCount() const { return alive_; }
    /// Living particle i (0..aliveCount()-1).
    const Particle& particle(int i) const { return particles_[static_cast<std::size_t>(i)]; }

    /// Restarts the system's own random source from this seed (default: from the object's name).
    void setSeed(std::uint64_t seed);
    /// Advances by dt seconds: ages, moves, retires and emits particles.
    void simulate(float dt);

    /// Appends two triangles per living particle, facing a camera with these world axes.
    void buildQuads(Vec3 cameraRight, Vec3 cameraUp, std::vector<WorldVertex>& out) const;

    /// Seeds the random source from the object's name unless setSeed() came first.
    void onWake() override;
    /// Plays when playOnAwake is set.
    void onEnable() override;
    /// simulate() with the frame's game time.
    void onUpdate() override;

private:
    void emit(int count);

    std::vector<Particle> particles_;
    int alive_ = 0;
    Random random_;
    bool seeded_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float pending_ = 0;  ///< fraction of a particle owed by the emission rate
};

/// Seed derived from a name (FNV-1a), the same on every machine.
std::uint64_t seedFromName(std::string_view name);

} // namespace rr
