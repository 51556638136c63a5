// The look of lit, fogged, textured, unlit, see-through and vertex-coloured meshes, compared loosely
// with a stored picture of the same scene: a change of the shaders may move a few pixels a little,
// but not the shade of a face, the fog or a texture. RAMPART_WRITE_REFERENCE=DIR writes the
// picture this build draws into DIR instead of comparing (to renew the reference on purpose).

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/PngFile.h"
#include "tests/render/RenderFixture.h"

namespace rr::test {
namespace {

struct Difference {
    double mean = 0;       ///< mean absolute difference per colour channel, 0 to 255
    double farShare = 0;   ///< share of pixels with a channel more than 24 steps away
};

Difference compare(const Image& got, const unsigned char* want) {
    Difference d;
    const std::size_t pixels = got.rgba.size() / 4;
    std::size_t far = 0;
    double sum = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int delta = std::abs(int(got.rgba[p * 4 + c]) - int(want[p * 4 + c]));
            sum += delta;
            worst = std::max(worst, delta);
        }
        if (worst > 24) ++far;
    }
    d.mean = sum / static_cast<double>(pixels * 3);
    d.farShare = static_cast<double>(far) / static_cast<double>(pixels);
    return d;
}

std::shared_ptr<Image> checker() {
    auto image = std::make_shared<Image>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = &image->rgba[static_cast<std::size_t>(y * 8 + x) * 4];
            const bool dark = ((x / 2) + (y / 2)) % 2 != 0;
            p[0] = dark ? 40 : 250, p[1] = dark ? 90 : 220, p[2] = dark ? 160 : 120, p[3] = 255;
        }
    return image;
}

struct ShadingReference : RenderFixture {
    void buildScene() {
        addCamera({0, 7, -13}, {0, 1, 3});
        RenderSettings* s = addSettings({0.25f, 0.27f, 0.3f, 1});
        s->fogStart = 12;
        s->fogEnd = 45;
        s->fogColor = {0.85f, 0.8f, 0.9f, 1};
        addLight({50, 30, 0}, {1, 0.95f, 0.85f, 1}, 0.9f);
        addLight({20, -120, 0}, {0.6f, 0.7f, 1, 1}, 0.35f);

        addMesh("Ground", makeBox({40, 1, 60}), {0.45f, 0.7f, 0.35f, 1}, {0, -0.5f, 20});
        addMesh("Ramp", makeRamp(10, 3, 3, 0.5f), {0.95f, 0.65f, 0.3f, 1}, {-4, 0, 2})
            ->transform()
            .setLocalEulerAngles({0, 70, 0});
        addMesh("Ball", makeSphere(1.2f, 14, 10), {0.85f, 0.15f, 0.15f, 1}, {3, 1.2f, 0});
        addMesh("Gem", makeGem(0.8f, 1.6f), {0.2f, 0.8f, 0.95f, 1}, {0, 1, -3});
        MeshRenderer* slab = addMesh("Slab", makeBox({1, 1, 1}), {0.7f, 0.7f, 0.8f, 1}, {5, 2, 8});
        slab->transform().setLocalScale({4, 0.5f, 1.5f});  // not uniform: normals need the inverse
        slab->transform().setLocalEulerAngles({20, 35, 10});
        MeshRenderer* lamp = addMesh("Lamp", makeCylinder(0.6f, 2, 10), {1, 0.85f, 0.3f, 1}, {-2, 1, -4});
        lamp->material().enableKeyword("UNLIT");
        MeshRenderer* glow = addMesh("Glow", makeBox({1, 1, 1}), {0.3f, 0.4f, 0.9f, 1}, {2, 0.5f, -5});
        glow->material().enableKeyword("EMISSION");
        MeshRenderer* far = addMesh("FarTower", makeCylinder(2, 14, 12), {0.9f, 0.85f, 0.8f, 1}, {-9, 7, 32});
        (void)far;
        MeshRenderer* sign = addMesh("Sign", makeBox({3, 2, 0.2f}), {1, 1, 1, 1}, {-5, 3, 6});
        sign->material().texture = checker();
        Mesh colored = makeBox({2, 2, 2});
        std::vector<Color> colors;
        for (std::size_t i = 0; i < colored.vertexCount(); ++i)
            colors.push_back(colored.vertices()[i].y > 0 ? Color{1, 1, 0.3f, 1} : Color{0.3f, 0.2f, 1, 1});
        colored.setColors(colors);
        addMesh("Painted", std::move(colored), {1, 1, 1, 1}, {6, 1, 2});
        MeshRenderer* sheet = addMesh("Sheet", makePlaneGrid(2, 2, 3, 3), {0.9f, 0.4f, 0.8f, 1}, {-1, 2.5f, 5});
        sheet->transform().setLocalEulerAngles({-110, 0, 0});  // its back faces the camera
        sheet->material().doubleSided = true;
        MeshRenderer* glass = addMesh("Glass", makeBox({2, 3, 2}), {0.5f, 0.9f, 1, 0.45f}, {1.5f, 1.5f, 3});
        glass->material().transparent = true;
    }
};

TEST_F(ShadingReference, TheSceneLooksAsItsStoredPicture) {
    buildScene();
    frames(1);
    const Image picture = draw();
    EXPECT_FALSE(log.contains("GL error"));
    if (const char* dir = std::getenv("RAMPART_WRITE_REFERENCE")) {
        std::string error;
        ASSERT_TRUE(writePng(picture, std::filesystem::path(dir) / "shading.png", error)) << error;
        GTEST_SKIP() << "wrote the reference into " << dir;
    }
    const std::string file = std::string(RAMPART_SOURCE_DIR) + "/tests/render/reference/shading.png";
    int w = 0, h = 0, channels = 0;
    unsigned char* want = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(want, nullptr) << "cannot read " << file;
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    const Difference d = compare(picture, want);
    stbi_image_free(want);
    EXPECT_LT(d.mean, 0.75) << "mean difference per channel";
    EXPECT_LT(d.farShare, 0.002) << "share of pixels more than 24 steps away";
}

} // namespace
} // namespace rr::test
