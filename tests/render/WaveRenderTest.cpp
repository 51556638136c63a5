// Waves moved on the GPU: a sheet drawn with a material whose waves are on looks like the same
// sheet with every corner moved on the CPU by waveHeightAt and drawn plainly, at any time; at
// another time it looks different, so the comparison shows the waves.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/Waves.h"
#include "tests/render/RenderFixture.h"

namespace rr::test {
namespace {

/// Share of pixels with a colour channel more than `steps` away.
double farShare(const Image& a, const Image& b, int steps) {
    std::size_t far = 0;
    const std::size_t pixels = a.rgba.size() / 4;
    for (std::size_t p = 0; p < pixels; ++p)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[p * 4 + c]) - int(b.rgba[p * 4 + c])) > steps) {
                ++far;
                break;
            }
    return static_cast<double>(far) / static_cast<double>(pixels);
}

/// One vertex per triangle corner, as the sea's surface is.
Mesh unsharedGrid() {
    const Mesh grid = makePlaneGrid(24, 24, 24, 24);
    std::vector<Vec3> corners;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i : grid.triangles()) {
        indices.push_back(static_cast<std::uint32_t>(corners.size()));
        corners.push_back(grid.vertices()[i]);
    }
    Mesh m;
    m.setVertices(corners);
    m.setTriangles(indices);
    Bounds box = m.bounds();
    box.extents.y += 2;
    m.setBounds(box);
    return m;
}

struct WaveRender : RenderFixture {
    Waves waves;
    MeshRenderer* sea = nullptr;
    MeshRenderer* moved = nullptr;

    void SetUp() override {
        RenderFixture::SetUp();
        addCamera({0, 14, -16}, {0, 0, 2});
        addSettings();
        addLight({50, 30, 0});
        addLight({20, -120, 0}, {1, 1, 1, 1}, 0.3f);
        waves.height = 0.9f;
        waves.frequency = 0.3f;
        waves.length = 7;
        waves.origin = {-3, 0.5f, 4};
        sea = addMesh("Sea", unsharedGrid(), {0.2f, 0.55f, 0.85f, 1}, {0, 0, 0});
        moved = addMesh("Moved", unsharedGrid(), {0.2f, 0.55f, 0.85f, 1}, {0, 0, 0});
    }

    Image gpuAt(double t) {
        moved->object().setActive(false);
        sea->object().setActive(true);
        sea->material().waves = waves;
        sea->material().waves.on = true;
        sea->material().waves.time = t;
        return draw();
    }
    Image cpuAt(double t) {
        sea->object().setActive(false);
        moved->object().setActive(true);
        std::vector<Vec3> v = moved->mesh()->vertices();
        for (Vec3& p : v) p.y = waveHeightAt(waves, p.x, p.z, t);
        moved->mesh()->setVerticesWithinBounds(v);
        return draw();
    }
};

TEST_F(WaveRender, TheGpuMovesTheSheetAsTheRuleOnTheCpuDoes) {
    for (double t : {0.0, 1.7, 123.25, 3600.5}) {
        const Image gpu = gpuAt(t), cpu = cpuAt(t);
        EXPECT_LT(farShare(gpu, cpu, 12), 0.01) << "at " << t << " s";
    }
    EXPECT_GT(farShare(gpuAt(0), cpuAt(1.7), 12), 0.2) << "the waves move the shading";
    EXPECT_FALSE(log.contains("GL error"));
}

TEST(Waves, TheRuleStartsAtTheOriginAndPeaksAQuarterWaveOut) {
    Waves w;  // height 0.5, frequency 0.5, length 0.75, origin 0
    EXPECT_NEAR(waveHeightAt(w, 0, 0, 0), 0, 1e-6f);
    EXPECT_NEAR(waveHeightAt(w, 0.1875f, 0, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(waveHeightAt(w, 0, 0.375f, 0), 0, 1e-5f);
    EXPECT_NEAR(waveHeightAt(w, 0.75f + 0.1875f, 0, 0), 0.5f, 1e-5f) << "one wave length further on";
    EXPECT_NEAR(waveHeightAt(w, 0, 0, 0.5), 0.5f, 1e-5f) << "a quarter cycle later the origin is at the crest";
    for (double t : {0.0, 0.37, 1.9, 812.1}) {
        const float phase = waveTimePhase(w, t);
        EXPECT_GE(phase, 0);
        EXPECT_LT(phase, 6.2832f);
        EXPECT_NEAR(std::sin(phase), std::sin(w.frequency * (static_cast<float>(t) * 3.1415927f * 2)), 1e-4f);
    }
}

} // namespace
} // namespace rr::test
