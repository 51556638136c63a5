// 3D text geometry from the real default font, without GL.
#include <algorithm>

#include "engine/render/TextMesh.h"
#include "tests/core/EngineFixture.h"

namespace rr::test {
namespace {

// Has TextMesh turn strings into triangle vertices with a real font and checks where they land,
// without drawing. The font reaches the component either as an engine service or through its own
// font field, and each test uses one of these ways. A failed load in SetUp is fatal, so the test
// bodies can use the font unchecked.
struct Texts : EngineFixture {
    std::unique_ptr<Font> font;
    void SetUp() override {
        font = Font::load(Font::defaultPath(), 64, log);
        ASSERT_NE(font, nullptr) << "default font missing";
    }
    struct Box {
        // Starts inside out, so the first vertex sets both corners; with no vertices lo stays
        // above hi.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    };
    static Box boxOf(const std::vector<WorldVertex>& v) {
        Box b;
        for (const WorldVertex& w : v) {
            b.lo = {std::min(b.lo.x, w.position.x), std::min(b.lo.y, w.position.y), std::min(b.lo.z, w.position.z)};
            b.hi = {std::max(b.hi.x, w.position.x), std::max(b.hi.y, w.position.y), std::max(b.hi.z, w.position.z)};
        }
        return b;
    }
};

TEST_F(Texts, AnchorsPlaceTheTextBoxAroundTheOrigin) {
    // The fixture keeps owning the font; the engine gets a plain pointer.
    engine.provide<Font>(font.get());
    SceneObject* o = engine.create("Label");
    auto* text = o->addComponent<TextMesh>();
    text->setText("Rampart");
    text->characterSize = 2;
    Vec2 size = text->size();
    // Size in world units is pixels times characterSize / 64: a line measured 80 pixels high gives
    // 80 * 2 / 64 = 2.5.
    EXPECT_NEAR(size.y, font->measure("Rampart", 64).y * 2 / 64, 1e-4f);
    EXPECT_GT(size.x, size.y);

    struct Case {
        TextAnchor anchor;
        float left, top;  // where the box's top-left corner lands, in box sizes
    };
    // With y up, a 6 by 2 box at LowerRight has its top-left corner at (-6, 2), which puts its
    // lower right corner on the origin.
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},      {TextAnchor::MiddleCenter, -0.5f, 0.5f},
                          {TextAnchor::LowerRight, -1, 1},    {TextAnchor::UpperCenter, -0.5f, 0},
                          {TextAnchor::MiddleLeft, 0, 0.5f}};
    for (const Case& c : cases) {
        text->anchor = c.anchor;
        std::vector<WorldVertex> v;
        text->buildQuads(v);
        // Seven letters, each a quad of two triangles.
        ASSERT_EQ(v.size(), 7u * 6u);
        Box b = boxOf(v);
        // Glyph quads lie inside the laid-out box, close to its left and top edges.
        float boxLeft = c.left * size.x, boxTop = c.top * size.y;
        EXPECT_GE(b.lo.x, boxLeft - 1e-4f);
        EXPECT_LT(b.lo.x, boxLeft + 0.2f * size.y);
        EXPECT_LE(b.hi.x, boxLeft + size.x + 1e-4f);
        EXPECT_LE(b.hi.y, boxTop + 1e-4f);
        EXPECT_GE(b.lo.y, boxTop - size.y - 1e-4f);
        EXPECT_NEAR(b.lo.z, 0, 1e-6f);
        EXPECT_NEAR(b.hi.z, 0, 1e-6f);
    }
}

TEST_F(Texts, QuadsFollowTheTransformTextAndColour) {
    SceneObject* o = engine.create("Label");
    auto* text = o->addComponent<TextMesh>();
    text->font = font.get();  // no service: the component's own font
    text->setText("AB");
    text->anchor = TextAnchor::MiddleCenter;
    text->color = {0, 1, 0, 1};
    std::vector<WorldVertex> at0;
    text->buildQuads(at0);
    o->transform().setPosition({10, 5, 3});
    o->transform().setLocalScale({2, 2, 2});
    std::vector<WorldVertex> moved;
    text->buildQuads(moved);
    ASSERT_EQ(at0.size(), moved.size());
    for (std::size_t i = 0; i < at0.size(); ++i) {
        // Scale comes before the move: a vertex at (1, 0.5, 0) lands at (12, 6, 3).
        Vec3 want = at0[i].position * 2.0f + Vec3{10, 5, 3};
        EXPECT_NEAR(moved[i].position.x, want.x, 1e-4f);
        EXPECT_NEAR(moved[i].position.y, want.y, 1e-4f);
        EXPECT_EQ(moved[i].color, (Color{0, 1, 0, 1}));
        EXPECT_GE(moved[i].uv.x, 0.0f);
        EXPECT_LE(moved[i].uv.y, 1.0f);
    }
    text->setText("ABC\nD");
    std::vector<WorldVertex> more;
    text->buildQuads(more);
    // Four letters; the line break makes no quad.
    EXPECT_EQ(more.size(), 4u * 6u);

    text->font = nullptr;  // and no Font service either
    std::vector<WorldVertex> none;
    text->buildQuads(none);
    // Without a font the text is empty and has no width, rather than being an error.
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(text->size().x, 0.0f);
}

} // namespace
} // namespace rr::test
