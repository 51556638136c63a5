// Gem pickup on the real scene: the car body collects a shown gem by driving through it, once, and
// the run's count is saved at once; nothing else collects gems.

#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/Gem.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

struct GemPickup : CarFixture {
    /// The lower piece's Right gem, shown on the first stages.
    SceneObject* rightGem() const { return live(game->tower().gems()[1]); }
    MeshRenderer* renderer(SceneObject* gem) const { return gem->getComponent<MeshRenderer>(); }
    int savedGems() const {
        EXPECT_TRUE(store->waitForSaves(std::chrono::seconds(5)));
        // A second handle on the save file sees only what was saved.
        auto disk = KeyValueStore::open(dir / "save.db", const_cast<Log&>(log));
        return disk ? disk->getInt("GET_GEM") : -1;
    }
};

TEST_F(GemPickup, DrivingThroughAGemCountsItOnceAndSavesAtOnce) {
    ASSERT_TRUE(start());
    clearObstacles();
    SceneObject* gem = rightGem();
    ASSERT_TRUE(gem->getComponent<Gem>());
    ASSERT_TRUE(renderer(gem)->enabled());
    EXPECT_EQ(savedGems(), 0);
    play();
    ASSERT_TRUE(runUntil([&] { return store->getInt("GET_GEM") > 0; }, 400));
    EXPECT_EQ(car->m_section, Section::Right);
    EXPECT_EQ(savedGems(), 1);
    EXPECT_EQ(stats.gemsCollected, 1);
    EXPECT_FALSE(renderer(gem)->enabled());
    EXPECT_TRUE(gem->getComponent<ParticleSystem>()->isPlaying());
    ASSERT_TRUE(runUntil([&] { return car->m_section == Section::Forward; }, 400));
    EXPECT_EQ(store->getInt("GET_GEM"), 1);
    // Through it again: collected gems count nothing.
    gem->getComponent<Gem>()->onTriggerEnter(*live(game->m_character));
    EXPECT_EQ(store->getInt("GET_GEM"), 1);
    EXPECT_EQ(stats.gemsCollected, 1);
    // The pool's reset shows it again.
    gem->getComponent<Gem>()->SetEnable();
    EXPECT_TRUE(renderer(gem)->enabled());
}

TEST_F(GemPickup, OnlyTheCarBodyCollects) {
    ASSERT_TRUE(start());
    SceneObject* gem = rightGem();
    const Vec3 at = gem->transform().position();
    SceneObject* ball = engine.create("Ball");
    ball->transform().setPosition(at - Vec3{0, 0, 2});
    ball->addComponent<SphereCollider>()->setRadius(0.3f);
    auto* roll = ball->addComponent<RigidBody>();
    roll->setUseGravity(false);
    frames(1);
    roll->setVelocity({0, 0, 10});
    for (int i = 0; i < 30; ++i) physics.step(0.02);
    ASSERT_GT(roll->position().z, at.z + 2) << "the ball should have passed through the gem";
    EXPECT_EQ(store->getInt("GET_GEM"), 0);
    EXPECT_TRUE(renderer(gem)->enabled());

    // The car body put into the same gem collects it.
    body->setPosition(at);
    physics.step(0.02);
    EXPECT_EQ(store->getInt("GET_GEM"), 1);
    EXPECT_FALSE(renderer(gem)->enabled());
}

} // namespace
} // namespace rr::test
