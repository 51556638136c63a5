// The renderer picks the fog of each draw (per pixel, per vertex, or none where a mesh lies nearer
// than the fog's start): whichever it picks, a surface looks as fogged as the same surface made of
// other triangles.

#include <gtest/gtest.h>

#include "tests/render/RenderFixture.h"

namespace rr::test {
namespace {

struct FogLook : RenderFixture {
    RenderSettings* settings = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        RenderFixture::SetUp();
        camera = addCamera({0, 3, -4}, {0, 0, 12});
        settings = addSettings();
        settings->fogColor = {0.85f, 0.8f, 0.95f, 1};
        addLight({50, 30, 0});
    }

    // The most any channel of any pixel differs, and the mean difference per channel.
    static std::pair<int, double> difference(const Image& a, const Image& b) {
        int worst = 0;
        double sum = 0;
        for (std::size_t i = 0; i < a.rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
                worst = std::max(worst, d);
                sum += d;
            }
        return {worst, sum / static_cast<double>(a.rgba.size() / 4 * 3)};
    }
};

TEST_F(FogLook, AGroundOfSmallTrianglesFadesAsOneOfTwoHugeOnes) {
    // Far enough for the fog to cover the far half of the ground; the fine grid's cells are small
    // against the fog's width, the coarse one is a single square 60 units wide.
    settings->fogStart = 8;
    settings->fogEnd = 40;
    const Color green{0.3f, 0.7f, 0.3f, 1};
    MeshRenderer* fine = addMesh("Fine", makePlaneGrid(60, 60, 60, 60), green, {0, 0, 26});
    MeshRenderer* coarse = addMesh("Coarse", makePlaneGrid(1, 1, 60, 60), green, {0, 0, 26});
    coarse->setEnabled(false);
    const Image small = draw();
    fine->setEnabled(false);
    coarse->setEnabled(true);
    const Image huge = draw();

    const auto [worst, mean] = difference(small, huge);
    EXPECT_LE(worst, 5);
    EXPECT_LT(mean, 0.5);
    // The fog is there: the ground's far edge is nearly fog, its near edge not at all.
    const Rgb far = rgbOf(small, kWidth / 2, kHeight * 45 / 100), nearEdge = rgbOf(small, kWidth / 2, kHeight - 2);
    EXPECT_GT(far.b, nearEdge.b + 60) << "far " << far.b << " near " << nearEdge.b;
    EXPECT_FALSE(log.contains("GL error"));
}

TEST_F(FogLook, OnlyWhatLiesBeyondTheFogsStartIsFogged) {
    settings->fogStart = 14;
    settings->fogEnd = 30;
    // A box nearer than the fog's start, and a long low wall from there to well past it.
    addMesh("Box", makeBox({2, 2, 2}), {0.9f, 0.5f, 0.2f, 1}, {-2, 1, 6});
    MeshRenderer* wall = addMesh("Wall", makeBox({1, 1, 1}), {0.2f, 0.3f, 0.8f, 1}, {2, 0.5f, 20});
    wall->transform().setLocalScale({1, 1, 30});
    const Image fogged = draw();
    settings->fog = false;
    const Image clear = draw();
    auto at = [&](const Image& image, Vec3 world) {
        const Vec3 s = camera->worldToScreenPoint(world, kWidth, kHeight);
        return rgbOf(image, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(near(at(fogged, {-2, 1, 5}), at(clear, {-2, 1, 5}), 0));
    EXPECT_TRUE(near(at(fogged, {2, 0.5f, 7}), at(clear, {2, 0.5f, 7}), 1)) << "the wall's near end";
    const Rgb farFogged = at(fogged, {2, 0.5f, 33}), farClear = at(clear, {2, 0.5f, 33});
    EXPECT_GT(farFogged.r, farClear.r + 60) << "the wall's far end fades to the fog";
}

} // namespace
} // namespace rr::test
