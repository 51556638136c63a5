// Particle emission and lifetimes, driven by the real frame loop, without GL.
#include "engine/render/ParticleSystem.h"
#include "tests/core/EngineFixture.h"

namespace rr::test {
namespace {

struct Particles : EngineFixture {
    /// A system that stays quiet until the test plays it.
    ParticleSystem* make(const char* name = "Sparks", int capacity = 256) {
        // A new system starts emitting as soon as it is added, so it is stopped and emptied before
        // the test sets its own values. The 10 second lifetime keeps particles from dying of age
        // in tests that only count births.
        auto* ps = engine.create(name)->addComponent<ParticleSystem>(capacity);
        ps->stop();
        ps->clear();
        ps->emissionRate = 0;
        ps->startLifetime = 10;
        return ps;
    }
    // Rounds to the nearest whole frame at 60 per second: 0.3 s becomes 18 frames, 0.25 s becomes
    // 15.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
};

TEST_F(Particles, PlayOnAwakeStartsEmittingWhenTheObjectBecomesActive) {
    auto* ps = engine.create("Dust")->addComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isEmitting());
    frames(30);
    EXPECT_NEAR(ps->aliveCount(), 5, 1);  // 10 per second by default
    // Stopping while inactive shows that activation itself starts the emission again, and not a
    // state left over from before.
    ps->object().setActive(false);
    ps->clear();
    ps->stop();
    ps->object().setActive(true);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(Particles, BurstsAndRatesNeverExceedTheCapacity) {
    auto* ps = make("Sparks", 16);
    ps->burstCount = 100;
    ps->emissionRate = 1000;
    ps->play();
    // The burst happens inside play(), before any frame runs, and is cut from 100 to the 16 free
    // places.
    EXPECT_EQ(ps->aliveCount(), 16);
    frames(30);
    EXPECT_EQ(ps->aliveCount(), 16);
    EXPECT_EQ(ps->capacity(), 16);
}

TEST_F(Particles, EmissionRateAndLoopingBurstsCount) {
    auto* ps = make();
    ps->emissionRate = 30;
    ps->play();
    seconds(1);
    EXPECT_NEAR(ps->aliveCount(), 30, 1);

    // Emptying first makes the next count start from zero; play() then begins a new cycle with its
    // burst at once.
    ps->clear();
    ps->emissionRate = 0;
    ps->burstCount = 5;
    ps->duration = 1;
    ps->play();
    EXPECT_EQ(ps->aliveCount(), 5);
    seconds(2.5);  // two more cycles began
    // Bursts of 5 fall at 0, 1 and 2 seconds. Stopping at 2.5 keeps the count well away from a
    // cycle boundary.
    EXPECT_EQ(ps->aliveCount(), 15);
}

TEST_F(Particles, ANonLoopingSystemStopsAndFinishesWhenItsParticlesDie) {
    auto* ps = make();
    ps->looping = false;
    ps->duration = 0.25f;
    ps->burstCount = 8;
    ps->startLifetime = 0.5f;
    ps->play();
    // At 0.3 s the 0.25 s cycle is over but the particles, which live 0.5 s, are not: emission has
    // ended while the system still counts as playing. The next 15 frames bring the time to 0.55 s,
    // past their end.
    seconds(0.3);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->aliveCount(), 8);
    seconds(0.25);
    EXPECT_EQ(ps->aliveCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, StopKeepsLivingParticlesUntilTheirTimeIsUp) {
    auto* ps = make();
    ps->burstCount = 4;
    ps->startLifetime = 1;
    ps->play();
    // The four particles already exist here, since play() emits the burst immediately; stop() only
    // prevents further births.
    ps->stop();
    frames(10);
    EXPECT_EQ(ps->aliveCount(), 4);
    EXPECT_TRUE(ps->isPlaying());
    seconds(1);
    EXPECT_EQ(ps->aliveCount(), 0);
}

TEST_F(Particles, StartSettingsApplyToParticlesBornAfterwards) {
    auto* ps = make();
    ps->startSize = 6;
    ps->startColor = {1, 0, 0, 1};
    ps->burstCount = 1;
    ps->play();
    ps->startSize = -0.5f;  // the portal collapse drives sizes below zero
    ps->startColor = {0, 0, 1, 1};
    // Playing again adds a second burst without removing the first, so index 0 is the older
    // particle with its original size and colour.
    ps->play();
    ASSERT_EQ(ps->aliveCount(), 2);
    EXPECT_EQ(ps->particle(0).size, 6.0f);
    EXPECT_EQ(ps->particle(0).color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(ps->particle(1).size, -0.5f);
    EXPECT_EQ(ps->particle(1).color, (Color{0, 0, 1, 1}));
    // Only the positive one makes a quad.
    std::vector<WorldVertex> quads;
    ps->buildQuads({1, 0, 0}, {0, 1, 0}, quads);
    // One quad is two triangles, so 6 vertices stand for a single particle.
    EXPECT_EQ(quads.size(), 6u);
}

TEST_F(Particles, ParticlesMoveFallAndFaceTheCamera) {
    auto* ps = make();
    ps->transform().setPosition({0, 10, 0});
    ps->shapeAngle = 0;  // straight up
    ps->startSpeed = 4;
    ps->gravity = 8;
    ps->startSize = 2;
    ps->startLifetime = 4;
    ps->burstCount = 1;
    ps->play();
    seconds(0.5);  // v = 4 - 8 t: up 4 * 0.5 - 4 * 0.25 = 1
    ASSERT_EQ(ps->aliveCount(), 1);
    // The position is summed in steps of 1/60 s, which can miss the exact curve by about 8 / 60 *
    // 0.5 / 2 = 0.03; the velocity is linear and needs far less slack.
    EXPECT_NEAR(ps->particle(0).position.y, 11.0f, 0.1f);
    EXPECT_NEAR(ps->particle(0).velocity.y, 0.0f, 1e-3f);

    std::vector<WorldVertex> q;
    ps->buildQuads({0, 0, 1}, {0, 1, 0}, q);  // a camera looking along -x
    ASSERT_EQ(q.size(), 6u);
    // Vertices 0 and 2 are opposite corners. With right along z and up along y the quad has no
    // extent in x.
    Vec3 lo = q[0].position, hi = q[2].position;
    EXPECT_NEAR(lo.x, hi.x, 1e-5f);
    EXPECT_NEAR(hi.z - lo.z, 2.0f, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, 2.0f, 1e-4f);
    EXPECT_NEAR(q[0].color.a, 1.0f - 0.5f / 4.0f, 0.02f);  // fading over its life
}

TEST_F(Particles, EffectsHaveTheirOwnRandomSource) {
    const std::uint64_t seed = 1;
    auto* a = make("Warp");
    a->shapeAngle = 180;
    a->shapeRadius = 1;
    a->burstCount = 10;
    a->emissionRate = 50;
    a->play();
    frames(20);
    // The game's random sequence is exactly where it would be without any effect.
    Random untouched(seed);
    // Drawing from the engine's generator here must match a fresh one with the same seed, although
    // the effect has already emitted particles in between.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine.random().nextU32(), untouched.nextU32());

    // Same name, same particles; another name, other particles.
    auto* b = make("Warp");
    auto* c = make("Spark");
    for (ParticleSystem* ps : {b, c}) {
        ps->shapeAngle = 180;
        ps->shapeRadius = 1;
        ps->burstCount = 10;
        ps->play();
    }
    // Made after the differently named system, so a match with b shows that creation order has no
    // influence.
    auto* d = make("Warp");
    d->shapeAngle = 180;
    d->shapeRadius = 1;
    d->burstCount = 10;
    d->play();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(b->particle(i).position, d->particle(i).position);
        EXPECT_EQ(b->particle(i).velocity, d->particle(i).velocity);
    }
    EXPECT_FALSE(b->particle(0).velocity == c->particle(0).velocity);
    b->setSeed(7);
    d->setSeed(7);
    // Without clearing, index 3 would still be a particle of the first burst and the new seed
    // would go untested.
    b->clear();
    d->clear();
    b->play();
    d->play();
    EXPECT_EQ(b->particle(3).velocity, d->particle(3).velocity);
}

} // namespace
} // namespace rr::test
