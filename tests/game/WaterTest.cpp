// The sea: the wave surface is unshared into flat triangles once and moves in circular waves (drawn
// by the GPU from the waves its material carries), and
// the water body rises with the car's floor during a run and drops back in the Ready state.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/LowPolyWater.h"
#include "tests/game/GameFixture.h"

namespace rr::test {
namespace {

TEST(LowPolyWater, UnsharesTheMeshAndStartsWaveHeightsAtTheOrigin) {
    Log log;
    log.setEcho(false);
    Engine engine{log};
    SceneObject* o = engine.create("Water");
    // Three points on a line from the origin: at it, a quarter and a half wave length away.
    Mesh mesh;
    const std::vector<Vec3> points = {{0, 0, 0}, {0.1875f, 0, 0}, {0, 0, 0.375f}, {1, 0, 1}};
    const std::vector<std::uint32_t> tris = {0, 1, 2, 1, 3, 2};
    mesh.setVertices(points);
    mesh.setTriangles(tris);
    auto shared = std::make_shared<Mesh>(mesh);
    auto* renderer = o->addComponent<MeshRenderer>(shared, nullptr);
    auto* water = o->addComponent<LowPolyWater>();
    water->createMesh(renderer);
    ASSERT_TRUE(water->mesh);
    EXPECT_EQ(water->mesh->vertexCount(), 6u) << "3 x 2 triangles";
    EXPECT_EQ(renderer->mesh(), water->mesh);
    EXPECT_EQ(shared->vertexCount(), 4u) << "the original is left as it was";
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(water->mesh->triangles()[i], i);

    // The waves move on the GPU: the holder's own material carries the surface's waves.
    const Waves shown = water->shownWaves();
    EXPECT_TRUE(shown.on);
    EXPECT_EQ(shown.height, water->waveHeight);
    EXPECT_EQ(shown.frequency, water->waveFrequency);
    EXPECT_EQ(shown.length, water->waveLength);
    EXPECT_NE(renderer->sharedMaterial(), nullptr);

    // The rule the renderer draws (tests/render/WaveRenderTest holds the GPU to it).
    const auto& v = water->mesh->vertices();
    EXPECT_NEAR(water->heightAt(v[0].x, v[0].z, 0), 0, 1e-5f) << "at the origin";
    EXPECT_NEAR(water->heightAt(v[1].x, v[1].z, 0), 0.5f, 1e-5f) << "a quarter wave length out: the full wave height";
    EXPECT_NEAR(water->heightAt(v[2].x, v[2].z, 0), 0, 1e-5f) << "half a wave length out";
    EXPECT_EQ(v[1].x, 0.1875f);
    // Half a second later (frequency 0.5: a quarter cycle) the origin is at the crest.
    EXPECT_NEAR(water->heightAt(0, 0, 0.5), 0.5f, 1e-5f);
    // The origin is in the mesh's units and counts in all three axes.
    water->waveOriginPosition = {1, 0, 1};
    EXPECT_NEAR(water->heightAt(1, 1, 0), 0, 1e-5f);
    EXPECT_NEAR(water->heightAt(1 + 0.1875f, 1, 0), 0.5f, 1e-5f);
    water->generateWaves();
    EXPECT_EQ(water->shownWaves().origin.x, 1.0f) << "a frame hands the scene's values over";
}

using Ocean = GameFixture;

TEST_F(Ocean, TheWaveSurfaceIsFlatShadedAfterStart) {
    GameController* game = startGame();
    ASSERT_TRUE(game);
    auto* water = live(game->waterWave)->getComponent<LowPolyWater>();
    ASSERT_TRUE(water && water->mesh);
    const auto* renderer = live(game->waterWave)->getComponent<MeshRenderer>();
    EXPECT_EQ(renderer->mesh()->vertexCount(), 3 * renderer->mesh()->triangleCount());
    const Vec3 rest = water->mesh->vertices()[100];
    const double before = water->shownWaves().time;
    frames(10);
    EXPECT_GT(water->shownWaves().time, before) << "the waves move every frame";
    EXPECT_DOUBLE_EQ(water->shownWaves().time, engine.time()) << "at the game time";
    EXPECT_TRUE(water->shownWaves().on);
    EXPECT_EQ(water->mesh->vertices()[100].y, rest.y) << "the CPU leaves the vertices where they are";
    EXPECT_GE(water->mesh->bounds().extents.y, water->waveHeight) << "the bounds leave room for the waves";
}

TEST_F(Ocean, TheSeaRisesWithTheFloorsAndDropsBackInReady) {
    GameController* game = startGame();
    ASSERT_TRUE(game);
    // The car stays out of it, so only the test moves the floor.
    live(game->m_character)->setActive(false);
    const auto seaY = [&] { return live(game->OceanObject)->transform().position().y; };
    EXPECT_FLOAT_EQ(seaY(), -2.5f);
    game->m_gameState = GameState::Playing;
    GameControllerProbe::indexOfCurrentFloor(*game) = 2;
    frames(10);  // the Ready branch may still be in its 0.1 s wait
    const float rising = seaY();
    EXPECT_GT(rising, -2.5f);
    frames(60);
    EXPECT_NEAR(seaY() - rising, 1.5f, 0.03f) << "1.5 units a second on floors 1 and 2";
    frames(240);
    EXPECT_GE(seaY(), 5.0f);
    EXPECT_LT(seaY(), 5.0f + 1.5f / 60 + 1e-4f) << "stops at 2.5 per floor";

    GameControllerProbe::indexOfCurrentFloor(*game) = 3;
    const float start = seaY();
    frames(60);
    EXPECT_NEAR(seaY() - start, 2.5f, 0.03f) << "2.5 units a second from floor 3";
    frames(120);
    EXPECT_GE(seaY(), 12.0f);
    EXPECT_LT(seaY(), 12.0f + 2.5f / 60 + 1e-4f) << "stops at 4 per floor";

    game->m_gameState = GameState::Ready;
    frames(1);
    EXPECT_FLOAT_EQ(seaY(), 7.5f) << "in Ready it sits at 2.5 per floor";
    GameControllerProbe::indexOfCurrentFloor(*game) = 0;
    frames(12);
    EXPECT_FLOAT_EQ(seaY(), -2.5f) << "back on floor 0 it drops to -2.5";
}

} // namespace
} // namespace rr::test
