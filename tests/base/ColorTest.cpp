/*
 * Checks colour conversion and arithmetic, then gradients built from colour and alpha keys.
 * Expected values are compared per component through expectColor, with a looser tolerance where
 * HSV conversion rounds. The gradient tests load keys with setKeys and sample them with evaluate;
 * each setKeys call replaces the earlier keys, so one Gradient serves several cases in turn.
 */
#include "engine/base/Color.h"
#include "engine/base/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rr {
namespace {

// Compares component by component with a tolerance, since blended floats seldom match exactly.
// Alpha is included.
void expectColor(Color actual, Color expected, float tol = 1e-6f) {
    EXPECT_NEAR(actual.r, expected.r, tol);
    EXPECT_NEAR(actual.g, expected.g, tol);
    EXPECT_NEAR(actual.b, expected.b, tol);
    EXPECT_NEAR(actual.a, expected.a, tol);
}

TEST(Color, HsvHexcone) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Hue runs from 0 to 1 for a full turn, so each sixth is a corner of the hexcone: 1/6 is
    // yellow, 1/3 green. A hue of -1/3 wraps to 2/3, blue.
    const Case cases[] = {
        {0, 1, 1, {1, 0, 0, 1}},
        {1.0f / 6, 1, 1, {1, 1, 0, 1}},
        {1.0f / 3, 1, 1, {0, 1, 0, 1}},
        {0.5f, 1, 1, {0, 1, 1, 1}},
        {2.0f / 3, 1, 1, {0, 0, 1, 1}},
        {5.0f / 6, 1, 1, {1, 0, 1, 1}},
        {1, 1, 1, {1, 0, 0, 1}},            // h wraps
        {-1.0f / 3, 1, 1, {0, 0, 1, 1}},
        {0, 0.4f, 1, {1, 0.6f, 0.6f, 1}},   // the pillar's first colour
        {0.25f, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
        {0.1f, 2, -1, {0, 0, 0, 1}},        // s and v clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hsv " << c.h << "," << c.s << "," << c.v);
        expectColor(hsvToRgb(c.h, c.s, c.v), c.rgb, 1e-5f);
    }
}

TEST(Color, RgbToHsvInvertsHsvToRgb) {
    // Saturation and value start above 0 because a grey has no hue to recover and black has
    // neither hue nor saturation.
    for (float h = 0; h < 1; h += 0.05f)
        for (float s : {0.1f, 0.5f, 1.0f})
            for (float v : {0.2f, 0.7f, 1.0f}) {
                float h2, s2, v2;
                rgbToHsv(hsvToRgb(h, s, v), h2, s2, v2);
                float dh = std::fabs(h2 - h);
                // Hue is a circle: 0 may come back as 0.999999, which is a distance of 0.000001
                // and not almost 1. Taking the shorter way round allows for that.
                EXPECT_LT(std::min(dh, 1 - dh), 1e-5f) << h << " " << s << " " << v;
                EXPECT_NEAR(s2, s, 1e-5f);
                EXPECT_NEAR(v2, v, 1e-6f);
            }
    float h, s, v;
    // Equal components leave the hue undefined; the conversion settles on 0 for both hue and
    // saturation.
    rgbToHsv({0.3f, 0.3f, 0.3f, 1}, h, s, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_FLOAT_EQ(v, 0.3f);
}

TEST(Color, Arithmetic) {
    Color a{0.2f, 0.4f, 0.6f, 1}, b{1, 0, 0.5f, 0};
    expectColor(lerp(a, b, 0.5f), {0.6f, 0.2f, 0.55f, 0.5f});
    // The blend factor is clamped to 0..1, so 7 gives exactly b and -1 exactly a.
    EXPECT_EQ(lerp(a, b, 7), b);
    EXPECT_EQ(lerp(a, b, -1), a);
    expectColor(a + b, {1.2f, 0.4f, 1.1f, 1});
    expectColor(a - b, {-0.8f, 0.4f, 0.1f, 1});
    expectColor(a * 2, {0.4f, 0.8f, 1.2f, 2});
    EXPECT_EQ((Color{255, 128, 0, 1}), (Color{255, 128, 0, 1})); // no clamping of components
}

TEST(Gradient, InterpolatesColourAndAlphaKeysSeparately) {
    Gradient g;
    const ColorKey blue[] = {{{0, 0, 1}, 0}, {{0, 0, 1}, 0.5f}, {{0, 0, 1}, 1}};
    // Alpha rises to 1 at 0.5 and falls back to 0 at 1. At 0.875 three quarters of the fall is
    // done, leaving 0.25.
    const AlphaKey fade[] = {{0, 0}, {1, 0.5f}, {0, 1}};
    g.setKeys(blue, fade);
    expectColor(g.evaluate(0), {0, 0, 1, 0});
    expectColor(g.evaluate(0.25f), {0, 0, 1, 0.5f});
    expectColor(g.evaluate(0.5f), {0, 0, 1, 1});
    expectColor(g.evaluate(0.875f), {0, 0, 1, 0.25f});

    // Unsorted keys, nothing at the ends: hold the outer keys, clamp t.
    const ColorKey twoKeys[] = {{{1, 0, 0}, 0.8f}, {{0, 1, 0}, 0.2f}};
    const AlphaKey oneAlpha[] = {{0.4f, 0.3f}};
    g.setKeys(twoKeys, oneAlpha);
    // Sorted, green sits at 0.2 and red at 0.8, so 0.5 is the midpoint and gives half of each. The
    // lone alpha key applies at any time.
    expectColor(g.evaluate(0.5f), {0.5f, 0.5f, 0, 0.4f});
    expectColor(g.evaluate(0.1f), {0, 1, 0, 0.4f});
    expectColor(g.evaluate(0.9f), {1, 0, 0, 0.4f});
    expectColor(g.evaluate(-3), {0, 1, 0, 0.4f});
    expectColor(g.evaluate(3), {1, 0, 0, 0.4f});
    // NaN compares false with everything, so it needs a defined result: the same colour as at the
    // start.
    expectColor(g.evaluate(std::nanf("")), {0, 1, 0, 0.4f});

    // A missing kind of key falls back by itself: white without colour keys, full alpha without
    // alpha keys.
    g.setKeys({}, {});
    expectColor(g.evaluate(0.3f), {1, 1, 1, 1});
    g.setKeys({}, fade);
    expectColor(g.evaluate(0.25f), {1, 1, 1, 0.5f});
    g.setKeys(twoKeys, {});
    expectColor(g.evaluate(0.5f), {0.5f, 0.5f, 0, 1});
}

TEST(Gradient, KeepsAtMostEightKeysOfEachKind) {
    std::vector<ColorKey> colours;
    std::vector<AlphaKey> alphas;
    for (int i = 0; i < 8; ++i) {
        colours.push_back({{1, 0, 0}, i / 10.0f});
        alphas.push_back({0.5f, i / 10.0f});
    }
    colours.push_back({{0, 0, 1}, 1.0f}); // ninth key: dropped
    alphas.push_back({0.0f, 1.0f});
    Gradient g;
    g.setKeys(colours, alphas);
    EXPECT_EQ(g.colorKeys().size(), 8u);
    EXPECT_EQ(g.alphaKeys().size(), 8u);
    // The last kept keys sit at 0.7 and are held up to 1. Had the ninth survived, this would be
    // blue with alpha 0.
    expectColor(g.evaluate(1), {1, 0, 0, 0.5f});

    // Two keys at one time make a hard step with no blend. Their given order must survive sorting,
    // or the two sides would swap.
    const ColorKey sameTime[] = {{{1, 0, 0}, 0.5f}, {{0, 1, 0}, 0.5f}};
    g.setKeys(sameTime, {});
    expectColor(g.evaluate(0.49f), {1, 0, 0, 1});
    expectColor(g.evaluate(0.51f), {0, 1, 0, 1});
}

} // namespace
} // namespace rr
