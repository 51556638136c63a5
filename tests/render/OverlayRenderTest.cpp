// Everything drawn over the opaque scene: transparent objects back to front, particles, trails,
// 3D text, the user interface; plus screenshots and rebuilding after a lost context.
#include <stb/stb_image.h>

#include <filesystem>

#include "engine/render/ParticleSystem.h"
#include "engine/render/PngFile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TestFolder.h"

namespace rr::test {
namespace {

// Alpha is fixed at 255, so any transparency in a test comes from the tint or material and not
// from the picture.
std::shared_ptr<Image> solidImage(int w, int h, Rgb c) {
    auto image = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image->pixel(x, y);
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = 255;
        }
    return image;
}

// Predicts source-over blending on 0..255 channels, rounding to whole steps: 0 under 255 at alpha
// 0.5 gives 127.5, so 128. Nested calls round at each layer, which is why their results are
// compared with a tolerance of 3.
Rgb blend(Rgb under, Rgb over, float alpha) {
    auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * alpha)); };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
}

struct OverlayRender : RenderFixture {
    Camera* camera = nullptr;
    void SetUp() override {
        RenderFixture::SetUp();
        camera = addCamera({0, 0, -10}, {0, 0, 0});
        addSettings();
    }
    // The picture is plain white, so the tint alone decides the colour that reaches the screen.
    SpriteRenderer* addSprite(Vec3 at, Color tint) {
        SceneObject* o = engine.create("sprite");
        o->transform().setPosition(at);
        auto* s = o->addComponent<SpriteRenderer>();
        s->sprite = solidImage(4, 4, {255, 255, 255});
        s->pixelsPerUnit = 1;  // 4 x 4 world units
        s->color = tint;
        return s;
    }
    Vec3 screen(Vec3 world) const { return camera->worldToScreenPoint(world, kWidth, kHeight); }
    // Projects a world point and truncates it to the pixel that holds it. The point has to be in
    // view, since nothing here checks the image bounds.
    Rgb at(const Image& image, Vec3 world) const {
        Vec3 s = screen(world);
        return rgbOf(image, static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

TEST_F(OverlayRender, TransparentObjectsBlendBackToFrontAndRespectDepth) {
    const int x = kWidth / 2, y = kHeight / 2;
    const Rgb sky = skyAt(*camera, y);
    // Made near first, so drawing in scene order would be wrong.
    SpriteRenderer* nearSprite = addSprite({0, 0, -2}, {1, 0, 0, 0.5f});
    SpriteRenderer* farSprite = addSprite({0, 0, 2}, {0, 0, 1, 0.5f});
    // From the camera at z = -10 the blue sprite is 12 units away and the red one 8, so blue goes
    // onto the sky first and red onto the result. The other order would leave blue dominant.
    Rgb backToFront = blend(blend(sky, {0, 0, 255}, 0.5f), {255, 0, 0}, 0.5f);
    EXPECT_TRUE(near(rgbOf(draw(), x, y), backToFront, 3));

    // Swap their depths: the blue one is now in front.
    nearSprite->transform().setPosition({0, 0, 4});
    // Red now lies 14 units away and blue still 12, so the expected nesting turns round although
    // the objects were created in the same order as before.
    Rgb swapped = blend(blend(sky, {255, 0, 0}, 0.5f), {0, 0, 255}, 0.5f);
    EXPECT_TRUE(near(rgbOf(draw(), x, y), swapped, 3));

    // An opaque box nearer than both hides them.
    addMesh("box", makeBox({1, 1, 1}), {0, 1, 0, 1}, {0, 0, -5})->material().enableKeyword("UNLIT");
    // Exact green means the sprites behind the box failed the depth test; had they been blended on
    // top without it, red and blue would show here.
    EXPECT_TRUE(near(rgbOf(draw(), x, y), {0, 255, 0}));

    // A transparent material puts a mesh in the same sorted pass.
    farSprite->object().setActive(false);
    // With both sprites off, the green box is the only thing behind the glass, so the expected
    // colour is a single blend: (128, 255, 128).
    nearSprite->object().setActive(false);
    MeshRenderer* glass = addMesh("glass", makeBox({1, 1, 1}), {1, 1, 1, 0.5f}, {0, 0, -7});
    glass->material().transparent = true;
    glass->material().enableKeyword("UNLIT");
    EXPECT_TRUE(near(rgbOf(draw(), x, y), blend({0, 255, 0}, {255, 255, 255}, 0.5f), 3));
}

TEST_F(OverlayRender, SpritesCutFromOneSheetShowTheirPartsAtTheirSizeInOneDraw) {
    // An 8 x 4 sheet: red on the left half, blue on the right.
    auto sheet = solidImage(8, 4, {255, 0, 0});
    // Recolours columns 4 to 7. Green is already 0 and alpha already 255, so only red and blue
    // need writing.
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) {
            std::uint8_t* p = sheet->pixel(x, y);
            p[0] = 0;
            p[2] = 255;
        }
    SpriteRenderer* upper = addSprite({0, 2.5f, 0}, {1, 1, 1, 1});
    SpriteRenderer* lower = addSprite({0, -2.5f, 0}, {1, 1, 1, 1});
    upper->sprite = lower->sprite = sheet;
    // The values are left, top, right and bottom as fractions of the sheet; half of 8 texels by
    // all 4 rows makes a 4 x 4 part.
    const float leftHalf[4] = {0, 0, 0.5f, 1}, rightHalf[4] = {0.5f, 0, 1, 1};
    std::copy(std::begin(leftHalf), std::end(leftHalf), upper->region);
    std::copy(std::begin(rightHalf), std::end(rightHalf), lower->region);
    const Image image = draw();
    // The sprites share one sheet, so they can go out in a single batch; the sky is the other
    // call.
    EXPECT_EQ(renderer.lastFrame().drawCalls, 2) << "the sky and both sprites";
    EXPECT_TRUE(near(at(image, {0, 2.5f, 0}), {255, 0, 0}));
    EXPECT_TRUE(near(at(image, {0, -2.5f, 0}), {0, 0, 255}));
    // Each is its part's size: 4 x 4 units, like a 4 x 4 picture of its own (seen near the part's
    // outer side: at the cut, filtering blends in the neighbouring part).
    EXPECT_TRUE(near(at(image, {-1.7f, 4.2f, 0}), {255, 0, 0}));
    EXPECT_TRUE(near(at(image, {1.7f, -4.2f, 0}), {0, 0, 255}));
    // The upper sprite covers x -2..2 and y 0.5..4.5, the lower one mirrors it below. These points
    // lie just past a side, in the gap between the two, and above the top. A sprite sized by the
    // whole 8-texel sheet would reach x = -2.4 and fail.
    for (Vec3 outside : {Vec3{-2.4f, 2.5f, 0}, Vec3{2.4f, -2.5f, 0}, Vec3{0, 0, 0}, Vec3{0, 4.8f, 0}})
        EXPECT_TRUE(near(at(image, outside), skyAt(*camera, static_cast<int>(screen(outside).y)), 3));
}

TEST_F(OverlayRender, ParticlesTrailsAndTextShowWhereTheyAre) {
    SceneObject* sparks = engine.create("Sparks");
    sparks->transform().setPosition({-2, -3, 0});
    auto* ps = sparks->addComponent<ParticleSystem>(64);
    // No speed, no fading and square particles keep the patch in place and fully green, so its
    // centre can be compared with a plain colour.
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->startColor = {0, 1, 0, 1};
    ps->emissionRate = 0;
    ps->burstCount = 20;
    ps->fadeOut = false;
    ps->round = false;
    ps->play();

    SceneObject* car = engine.create("Car");
    car->transform().setPosition({-3, 2, 0});
    auto* trail = car->addComponent<TrailRenderer>();
    // Ten seconds far outlasts the half second simulated below, so the trail's early points are
    // still there when the picture is taken.
    trail->time = 10;
    trail->startWidth = trail->endWidth = 1;
    const ColorKey yellow[] = {{{1, 1, 0, 1}, 0}};
    trail->colorGradient.setKeys(yellow, {});

    std::unique_ptr<Font> font = Font::load(Font::defaultPath(), 48, log);
    ASSERT_NE(font, nullptr);
    // The engine receives a raw pointer; ownership stays with the local unique_ptr, which holds
    // the font through the drawing below.
    engine.provide<Font>(font.get());
    SceneObject* label = engine.create("Label");
    label->transform().setPosition({1.5f, -2, 0});
    auto* text = label->addComponent<TextMesh>();
    text->setText("WW");
    text->characterSize = 1.5f;
    text->color = {1, 0, 1, 1};

    // Moves the car from x = -3 to x = 3 in 31 frames. The position is set before each frame so
    // that the trail can pick up the new point during it.
    for (int i = 0; i <= 30; ++i) {
        car->transform().setPosition({-3.0f + 0.2f * static_cast<float>(i), 2, 0});
        engine.frame(1.0 / 60.0);
    }
    Image image = draw();
    EXPECT_TRUE(near(at(image, {-2, -3, 0}), {0, 255, 0}));
    EXPECT_TRUE(near(at(image, {0, 2, 0}), {255, 255, 0}));
    // The trail is 1 unit wide around y = 2, so it ends at 2.5 and the sky must show at 2.8.
    EXPECT_TRUE(near(at(image, {0, 2.8f, 0}), skyAt(*camera, static_cast<int>(screen({0, 2.8f, 0}).y))));

    // The text's magenta covers part of its box and nothing outside it.
    Vec2 box = text->size();
    // A box that is nearly empty would make the inside and outside counts below meaningless, so
    // the test stops here.
    ASSERT_GT(box.x, 1.0f);
    // The text is centred on its object. Screen y grows downwards, so the corner with the larger
    // world y gives the smaller row, and lo is the top left.
    Vec3 lo = screen({1.5f - box.x / 2, -2 + box.y / 2, 0}), hi = screen({1.5f + box.x / 2, -2 - box.y / 2, 0});
    int inside = 0, outside = 0;
    // Scans 10 pixels beyond the box on each side, so glyphs drawn too large or out of place are
    // counted as outside.
    for (int py = static_cast<int>(lo.y) - 10; py < static_cast<int>(hi.y) + 10; ++py)
        for (int px = static_cast<int>(lo.x) - 10; px < static_cast<int>(hi.x) + 10; ++px) {
            Rgb p = rgbOf(image, px, py);
            // The thresholds take only strongly magenta pixels; softened glyph edges mixed with
            // the sky may count for neither side.
            bool magenta = p.r > 200 && p.b > 200 && p.g < 60;
            // One pixel of slack absorbs the rounding between the projected box and whole pixels.
            bool inBox = px >= lo.x - 1 && px <= hi.x + 1 && py >= lo.y - 1 && py <= hi.y + 1;
            (inBox ? inside : outside) += magenta;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(renderer.lastFrame().drawCalls, 3);  // sky, particles and trail (plain, next in order: one draw), text
}

TEST_F(OverlayRender, UiQuadsCoverTheirPixelsInOrder) {
    auto picture = std::make_shared<Image>(2, 2);
    // Two rows of two RGBA texels, top row first: red, green, then blue, white.
    const std::uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::copy(texels, texels + 16, picture->rgba.begin());

    UiDrawList ui;
    ui.quads.push_back({20, 30, 70, 90, 0, 0, 1, 1, {1, 0, 0, 1}});
    ui.quads.push_back({40, 50, 100, 100, 0, 0, 1, 1, {1, 1, 1, 0.5f}});
    UiQuad textured{150, 200, 250, 300};
    // The quad holds only a pointer to the picture, so later edits to the picture reach the next
    // draw without rebuilding the list.
    textured.texture = picture.get();
    ui.quads.push_back(textured);
    UiQuad clipped{0, 400, 270, 480, 0, 0, 1, 1, {0, 0, 0, 1}};
    clipped.clipX0 = 100;
    clipped.clipY0 = 420;
    clipped.clipX1 = 150;
    clipped.clipY1 = 460;
    ui.quads.push_back(clipped);

    Image image = draw(&ui);
    const Rgb red{255, 0, 0};
    // Quads cover half-open pixel ranges: x from 20 to 70 fills columns 20 to 69, and y from 30 to
    // 90 fills rows 30 to 89. The checks take the first and last covered pixels, then their
    // neighbours just outside.
    EXPECT_TRUE(near(rgbOf(image, 20, 30), red, 0));
    EXPECT_TRUE(near(rgbOf(image, 39, 89), red, 0));
    EXPECT_FALSE(near(rgbOf(image, 19, 30), red, 60));
    EXPECT_FALSE(near(rgbOf(image, 20, 29), red, 60));
    // Column 70 belongs to the white quad alone. Were the red quad one column too wide, this pixel
    // would show white over red.
    EXPECT_FALSE(near(rgbOf(image, 70, 60), blend(red, {255, 255, 255}, 0.5f), 60));
    // The later, half-white quad over the red one.
    EXPECT_TRUE(near(rgbOf(image, 50, 60), blend(red, {255, 255, 255}, 0.5f)));
    EXPECT_TRUE(near(rgbOf(image, 90, 95), blend(skyAt(*camera, 95), {255, 255, 255}, 0.5f)));
    // Texture rows run top to bottom like the picture's.
    EXPECT_TRUE(near(rgbOf(image, 160, 210), red));
    EXPECT_TRUE(near(rgbOf(image, 240, 210), {0, 255, 0}));
    EXPECT_TRUE(near(rgbOf(image, 160, 290), {0, 0, 255}));
    EXPECT_TRUE(near(rgbOf(image, 240, 290), {255, 255, 255}));
    // Only the clip rectangle of the black quad is drawn.
    EXPECT_TRUE(near(rgbOf(image, 100, 420), {0, 0, 0}, 0));
    EXPECT_TRUE(near(rgbOf(image, 149, 459), {0, 0, 0}, 0));
    // One point just beyond each side of the clip rectangle. Columns 150 and 460 down are already
    // outside, as the far clip edges are exclusive too.
    for (auto [x, y] : {std::pair{99, 430}, {150, 430}, {120, 419}, {120, 460}})
        EXPECT_FALSE(near(rgbOf(image, x, y), {0, 0, 0}, 40)) << x << "," << y;

    // Changed pixels with a new version are uploaded again.
    picture->pixel(0, 0)[1] = 255;
    // The version number is what tells the renderer that the pixels changed; whoever edits a
    // picture has to raise it.
    ++picture->version;
    EXPECT_TRUE(near(rgbOf(draw(&ui), 160, 210), {255, 255, 0}));

    // A picture whose size and bytes disagree is drawn as plain colour and reported.
    picture->rgba.resize(3);
    ++picture->version;
    // The quad's own colour is white, so falling back to plain colour gives white where the yellow
    // texel was.
    EXPECT_TRUE(near(rgbOf(draw(&ui), 160, 210), {255, 255, 255}));
    EXPECT_TRUE(log.contains("cannot be a texture"));
}

TEST_F(OverlayRender, ALostContextIsRebuiltToTheSamePicture) {
    addLight({40, 20, 0});
    addMesh("Ramp", makeRamp(8, 6, 2), {0.9f, 0.6f, 0.2f, 1}, {0, -2, 0});
    addSprite({2, 2, 0}, {1, 1, 1, 0.7f})->sprite = solidImage(8, 8, {30, 200, 90});
    SceneObject* sparks = engine.create("Sparks");
    auto* ps = sparks->addComponent<ParticleSystem>(32);
    ps->startSpeed = 1;
    ps->burstCount = 32;
    ps->play();
    // The engine advances only here, before the first picture. Both draws then show the same
    // moment, and any difference between them comes from the rebuild.
    engine.frame(1.0 / 60.0);
    auto icon = solidImage(16, 16, {250, 240, 10});
    UiDrawList ui;
    UiQuad q{10, 10, 60, 60};
    q.texture = icon.get();
    ui.quads.push_back(q);

    Image before = draw(&ui);
    std::string error;
    ASSERT_TRUE(gl.create(kWidth, kHeight, error)) << error;  // a new context: every GL name is gone
    // The old GL names mean nothing in the new context, so the renderer is told before it is set
    // up again, and it must not report ready until init has succeeded.
    renderer.contextLost();
    EXPECT_FALSE(renderer.ready());
    ASSERT_TRUE(renderer.init(error)) << error;
    Image after = draw(&ui);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two buffers of 518400 bytes.
    EXPECT_TRUE(before.rgba == after.rgba);
    // Two equally wrong pictures would also match, so this checks that the icon's texture really
    // is on screen after the rebuild.
    EXPECT_TRUE(near(rgbOf(after, 30, 30), {250, 240, 10}, 0));
    EXPECT_FALSE(log.contains("GL error"));
}

TEST_F(OverlayRender, ScreenshotsRoundTripThroughPng) {
    addMesh("Ramp", makeRamp(8, 6, 2), {0.9f, 0.6f, 0.2f, 1}, {0, -2, 0});
    Image image = draw();
    const test::TestFolder folder("rampart-render-png");
    const auto& dir = folder.path();
    auto file = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(writePng(image, file, error)) << error;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file stores, which matches the RGBA
    // layout of Image for the byte comparison below.
    unsigned char* decoded = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), decoded));
    stbi_image_free(decoded);

    // The parent folder does not exist: writing fails instead of creating it, and the message
    // names the path.
    EXPECT_FALSE(writePng(image, dir / "missing" / "shot.png", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    Image broken(4, 4);
    // A 4 x 4 RGBA picture needs 64 bytes. With only 10 the writer has to refuse, name the size
    // and leave no file behind.
    broken.rgba.resize(10);
    EXPECT_FALSE(writePng(broken, dir / "broken.png", error));
    EXPECT_NE(error.find("4 x 4"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "broken.png"));
}

TEST(OffscreenSetup, FailsCleanlyWithoutAContextOrWithABadSize) {
    Log log;
    log.setEcho(false);
    Renderer renderer(log);
    std::string error;
    // Building a Renderer needs no context, but init does; the failed attempt must leave it usable
    // for the later init on the same object.
    EXPECT_FALSE(renderer.init(error));
    EXPECT_NE(error.find("no current GL context"), std::string::npos) << error;

    OffscreenContext gl;
    EXPECT_FALSE(gl.create(0, 100, error));
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    EXPECT_FALSE(gl.valid());
    // Reading without a valid context yields an empty image.
    EXPECT_TRUE(gl.readPixels().rgba.empty());
    ASSERT_TRUE(gl.create(8, 8, error)) << error;
    EXPECT_TRUE(renderer.init(error)) << error;
    // Locals are destroyed in reverse order, so gl goes before renderer. The explicit shutdown
    // runs while the context still exists.
    renderer.shutdown();
    EXPECT_FALSE(renderer.ready());
}

} // namespace
} // namespace rr::test
