// The 3D scene drawn offscreen and read back: lighting, sky, orientation, visibility, mesh updates.
#include <set>

#include "tests/render/RenderFixture.h"

namespace rr::test {
namespace {

constexpr Color kRampColor{0.9f, 0.6f, 0.2f, 1};
constexpr Color kBallColor{0.85f, 0.1f, 0.1f, 1};
constexpr Vec3 kLookAt{0, 1, 0};  // the middle of the ramp's slope

struct SceneRender : RenderFixture {
    Camera* camera = nullptr;
    DirectionalLight* sun = nullptr;
    RenderSettings* settings = nullptr;
    MeshRenderer* ramp = nullptr;
    MeshRenderer* ball = nullptr;

    void SetUp() override {
        RenderFixture::SetUp();
        camera = addCamera({0, 4, -12}, kLookAt);
        sun = addLight({50, 30, 0});
        settings = addSettings();
        ramp = addMesh("Ramp", makeRamp(8, 6, 2), kRampColor, {0, 0, 0});
        ball = addMesh("Ball", makeSphere(1, 16, 10), kBallColor, {-2.5f, 4, 3});
    }

    // The slope's colour under the sun and the ambient light.
    Rgb litSlope() const {
        Vec3 n = normalized(Vec3{0, 8, -2});
        float diffuse = std::max(0.0f, dot(n, -sun->direction())) * sun->intensity;
        Color light = settings->ambient + sun->color * diffuse;
        return toRgb(Color{kRampColor.r * light.r, kRampColor.g * light.g, kRampColor.b * light.b, 1});
    }
    Vec3 screen(Vec3 world) const { return camera->worldToScreenPoint(world, kWidth, kHeight); }
};

TEST_F(SceneRender, DrawsTheLitRampAndBallOverTheSkyGradient) {
    Image image = draw();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    std::set<int> colours;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) {
            Rgb c = rgbOf(image, x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 50u) << "the picture is (nearly) uniform";

    // The camera looks straight at the slope's middle: the centre pixel is the lit ramp.
    EXPECT_TRUE(near(rgbOf(image, kWidth / 2, kHeight / 2), litSlope()));

    // Sky rows above everything follow the vertical gradient from top to bottom colour.
    for (int row : {0, 40, 100}) {
        EXPECT_TRUE(near(rgbOf(image, 5, row), skyAt(*camera, row))) << "row " << row;
        EXPECT_TRUE(near(rgbOf(image, kWidth - 6, row), skyAt(*camera, row))) << "row " << row;
    }

    // Ball: reddish, with flat facets that light differently (not a single colour).
    Vec3 c = screen({-2.5f, 4, 3});
    ASSERT_GT(c.z, 0);
    Rgb mid = rgbOf(image, static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_GT(mid.r, 2 * mid.g);
    EXPECT_GT(mid.r, 2 * mid.b);
    std::set<int> ballShades;
    for (int dy = -8; dy <= 8; dy += 2)
        for (int dx = -8; dx <= 8; dx += 2) {
            Rgb p = rgbOf(image, static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
            if (p.r > 2 * p.g) ballShades.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GE(ballShades.size(), 3u);

    Renderer::Stats stats = renderer.lastFrame();
    EXPECT_EQ(stats.drawCalls, 3);  // ramp, ball, sky
    EXPECT_EQ(stats.triangles, 8 + 16 * 2 + 16 * 8 * 2 + 1);
    EXPECT_FALSE(log.contains("GL error"));
}

TEST_F(SceneRender, TurningTheLightChangesTheShading) {
    Rgb before = rgbOf(draw(), kWidth / 2, kHeight / 2);
    // Light from behind the slope: only ambient remains.
    sun->transform().setLocalEulerAngles({-60, 0, 0});
    Rgb after = rgbOf(draw(), kWidth / 2, kHeight / 2);
    EXPECT_TRUE(near(after, litSlope()));
    EXPECT_TRUE(near(after, toRgb(kRampColor * 0.3f)));
    EXPECT_GT(before.r, after.r + 40);
}

TEST_F(SceneRender, DisabledOrInactiveRenderersDrawNothing) {
    const int x = kWidth / 2, y = kHeight / 2;
    ramp->setEnabled(false);
    EXPECT_TRUE(near(rgbOf(draw(), x, y), skyAt(*camera, y)));
    EXPECT_EQ(renderer.lastFrame().drawCalls, 2);

    ramp->setEnabled(true);
    ramp->object().setActive(false);
    EXPECT_TRUE(near(rgbOf(draw(), x, y), skyAt(*camera, y)));

    ramp->object().setActive(true);
    EXPECT_TRUE(near(rgbOf(draw(), x, y), litSlope()));
}

TEST_F(SceneRender, RewrittenVerticesChangeThePicture) {
    const int x = kWidth / 2, y = kHeight / 2;
    Mesh& mesh = *ramp->mesh();
    std::vector<Vec3> original = mesh.vertices();
    EXPECT_TRUE(near(rgbOf(draw(), x, y), litSlope()));

    // Same vertex count (updated in place): the ramp sinks out of view.
    std::vector<Vec3> sunk = original;
    for (Vec3& v : sunk) v.y -= 20;
    mesh.setVertices(sunk);
    EXPECT_TRUE(near(rgbOf(draw(), x, y), skyAt(*camera, y)));

    mesh.setVertices(original);
    EXPECT_TRUE(near(rgbOf(draw(), x, y), litSlope()));

    // A different size (a new GPU store): the ramp becomes a big box facing the camera.
    Mesh box = makeBox({6, 6, 1});
    mesh.setVertices(box.vertices());
    mesh.setUvs(box.uvs());
    mesh.setTriangles(box.triangles());
    Image image = draw();
    Rgb front = rgbOf(image, x, y);
    EXPECT_FALSE(near(front, litSlope(), 6));
    EXPECT_FALSE(near(front, skyAt(*camera, y), 6));
    EXPECT_GT(front.r, front.b);  // still the ramp's orange material
    EXPECT_EQ(renderer.lastFrame().triangles, 12 + 16 * 2 + 16 * 8 * 2 + 1);

    // Vertex colours multiply the material colour.
    std::vector<Color> green(mesh.vertexCount(), Color{0, 1, 0, 1});
    mesh.setColors(green);
    Rgb tinted = rgbOf(draw(), x, y);
    EXPECT_EQ(tinted.r, 0);
    EXPECT_EQ(tinted.b, 0);
    EXPECT_GT(tinted.g, 40);
}

TEST_F(SceneRender, MeshWithBadIndicesIsSkippedAndLogged) {
    const int x = kWidth / 2, y = kHeight / 2;
    Mesh& mesh = *ramp->mesh();
    std::vector<std::uint32_t> bad = mesh.triangles();
    bad[4] = 9999;
    mesh.setTriangles(bad);
    EXPECT_TRUE(near(rgbOf(draw(), x, y), skyAt(*camera, y)));
    EXPECT_TRUE(log.contains("indices beyond its vertices"));
    EXPECT_EQ(renderer.lastFrame().drawCalls, 2);
}

TEST_F(SceneRender, EmissionBrightensAndUnlitShowsThePlainColour) {
    const int x = kWidth / 2, y = kHeight / 2;
    Rgb lit = rgbOf(draw(), x, y);
    Material& m = ramp->material();
    m.enableKeyword("EMISSION");
    Rgb glowing = rgbOf(draw(), x, y);
    EXPECT_GT(glowing.r + glowing.g + glowing.b, lit.r + lit.g + lit.b + 60);
    m.disableKeyword("EMISSION");
    m.enableKeyword("UNLIT");
    EXPECT_TRUE(near(rgbOf(draw(), x, y), toRgb(kRampColor)));
    m.disableKeyword("UNLIT");
    EXPECT_TRUE(near(rgbOf(draw(), x, y), lit));
}

TEST_F(SceneRender, FogFadesDistantSurfacesToTheFogColour) {
    settings->fogColor = {0.2f, 0.9f, 0.3f, 1};
    settings->fogStart = 5;
    settings->fogEnd = 10;  // the slope's middle is 12.4 away: all fog
    EXPECT_TRUE(near(rgbOf(draw(), kWidth / 2, kHeight / 2), toRgb(settings->fogColor)));
    settings->fog = false;
    EXPECT_TRUE(near(rgbOf(draw(), kWidth / 2, kHeight / 2), litSlope()));
    // Half way: the mix of both.
    settings->fog = true;
    float d = distance(camera->transform().position(), kLookAt);
    settings->fogStart = d - 10;
    settings->fogEnd = d + 10;
    Rgb lit = litSlope(), fog = toRgb(settings->fogColor);
    Rgb half{(lit.r + fog.r) / 2, (lit.g + fog.g) / 2, (lit.b + fog.b) / 2};
    EXPECT_TRUE(near(rgbOf(draw(), kWidth / 2, kHeight / 2), half, 3));
}

TEST_F(SceneRender, TheTaggedCameraWinsElseTheFirstActiveOne) {
    // A second camera, made later, looking up into a plain blue sky.
    SceneObject* other = engine.create("Side Camera");
    other->transform().setPosition({0, 50, 0});
    other->transform().lookAt({0, 100, 0});
    Camera* side = other->addComponent<Camera>();
    side->skyTop = side->skyBottom = {0, 0, 1, 1};
    const Rgb blue{0, 0, 255};
    const int x = kWidth / 2, y = kHeight / 2;
    EXPECT_TRUE(near(rgbOf(draw(), x, y), litSlope()));

    camera->object().setTag("Untagged");
    other->setTag("MainCamera");
    EXPECT_TRUE(near(rgbOf(draw(), x, y), blue));

    other->setTag("Untagged");  // none tagged: the first active camera
    EXPECT_TRUE(near(rgbOf(draw(), x, y), litSlope()));
    camera->setEnabled(false);
    EXPECT_TRUE(near(rgbOf(draw(), x, y), blue));
}

TEST_F(SceneRender, OpaqueGeometryHidesWhatIsBehindIt) {
    // A box between the camera and the slope covers it whatever the draw order, also when either
    // of them is a backdrop drawn after the rest.
    MeshRenderer* wall = addMesh("Wall", makeBox({1, 1, 0.2f}), {0.1f, 0.2f, 0.9f, 1}, {0, 1.5f, -6});
    wall->material().enableKeyword("UNLIT");
    Vec3 c = screen({0, 1.5f, -6});
    for (MeshRenderer* backdrop : {static_cast<MeshRenderer*>(nullptr), wall, ramp}) {
        wall->backdrop = backdrop == wall;
        ramp->backdrop = backdrop == ramp;
        EXPECT_TRUE(near(rgbOf(draw(), static_cast<int>(c.x), static_cast<int>(c.y)), toRgb({0.1f, 0.2f, 0.9f, 1})));
    }
}

struct AxisRender : RenderFixture {};

TEST_F(AxisRender, PlusXAppearsOnTheRightAndPlusYAtTheTop) {
    addCamera({0, 0, -10}, {0, 0, 0});
    addSettings();
    struct Marker {
        Vec3 at;
        Color color;
    };
    const Marker markers[] = {
        {{2, 0, 0}, {1, 0, 0, 1}}, {{-2, 0, 0}, {0, 0, 1, 1}}, {{0, 3, 0}, {0, 1, 0, 1}}, {{0, -3, 0}, {1, 1, 0, 1}}};
    for (const Marker& m : markers)
        addMesh("marker", makeBox({1, 1, 1}), m.color, m.at)->material().enableKeyword("UNLIT");
    Image image = draw();
    // At distance 10 with a 60 degree vertical view, one unit is kHeight / (2 * 10 * tan 30) pixels.
    const float unit = kHeight / (20.0f * std::tan(deg2rad(30)));
    auto at = [&](float wx, float wy) {
        return rgbOf(image, static_cast<int>(kWidth / 2 + wx * unit), static_cast<int>(kHeight / 2 - wy * unit));
    };
    EXPECT_TRUE(near(at(2, 0), {255, 0, 0}));
    EXPECT_TRUE(near(at(-2, 0), {0, 0, 255}));
    EXPECT_TRUE(near(at(0, 3), {0, 255, 0}));
    EXPECT_TRUE(near(at(0, -3), {255, 255, 0}));
}

TEST_F(AxisRender, BackFacesAreCulledUnlessDoubleSided) {
    Camera* cam = addCamera({0, 5, 0}, {0, 0, 0});
    addSettings();
    // Seen from below, a plane facing up shows its back.
    cam->transform().setPosition({0, -5, 0});
    cam->transform().lookAt({0, 0, 0}, {0, 0, 1});
    MeshRenderer* plane = addMesh("Water", makePlaneGrid(4, 4, 4, 4), {0, 0.5f, 1, 1}, {0, 0, 0});
    plane->material().enableKeyword("UNLIT");
    const int x = kWidth / 2, y = kHeight / 2;
    EXPECT_TRUE(near(rgbOf(draw(), x, y), skyAt(*cam, y)));
    plane->material().doubleSided = true;
    EXPECT_TRUE(near(rgbOf(draw(), x, y), {0, 128, 255}));
}

TEST_F(AxisRender, WithoutACameraOnlyTheUiIsDrawnOverBlack) {
    addMesh("Ramp", makeRamp(8, 6, 2), kRampColor, {0, 0, 0});
    UiDrawList ui;
    ui.quads.push_back({10, 10, 20, 20, 0, 0, 1, 1, {1, 1, 1, 1}});
    Image image = draw(&ui);
    EXPECT_TRUE(near(rgbOf(image, kWidth / 2, kHeight / 2), {0, 0, 0}, 0));
    EXPECT_TRUE(near(rgbOf(image, 15, 15), {255, 255, 255}, 0));
    EXPECT_EQ(renderer.lastFrame().drawCalls, 1);
}

} // namespace
} // namespace rr::test
