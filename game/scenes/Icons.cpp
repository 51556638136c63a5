/*
 * Paints the game's small pictures in code and registers them by name in a SpriteLibrary: the
 * markers dead0 to dead9 and the interface icons. Each picture has a function without parameters
 * that opens a square Sheet, lays shapes on it from back to front and moves the finished image
 * out. Positions and sizes are fractions of the sheet's side, with y growing downwards, and Sheet
 * turns them into pixels. Compound shapes are signed distance functions, negative inside, joined
 * by the art::op helpers so that one fill or outline covers the whole. The makers share no state,
 * so they can run in any order.
 */
#include "game/scenes/Icons.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/scenery/SpriteLibrary.h"
#include "game/scenes/Painter.h"

namespace rr {

namespace {

using art::Painter;
using art::hex;
using art::withAlpha;

// Side in pixels of the interface icons. The shapes are given as fractions, so another size
// changes their sharpness and not their layout.
constexpr int kIconSize = 128;

// Drawing on a square picture in coordinates 0..1.
struct Sheet {
    // Must stay declared before paint: members are built in this order, and paint is constructed
    // on this image.
    Image image;
    Painter paint;
    // The side in pixels, kept as a float for at() and px().
    float s;

    explicit Sheet(int size) : image(size, size), paint(image), s(static_cast<float>(size)) {}
    // Turns a position in fractions into pixels: on a 128 pixel sheet at(0.5, 0.25) is (64, 32).
    // The distance functions are evaluated in pixels, so a raw fraction must not reach them.
    Vec2 at(float x, float y) const { return {x * s, y * s}; }
    // The same scaling for a single length, such as a radius, a line width or one edge of a
    // rectangle.
    float px(float v) const { return v * s; }

    template <class Sdf>
    void fill(Sdf&& sd, Color c) {
        paint.fill(std::forward<Sdf>(sd), c);
    }
    // The shape with a dark outline of width w (0..1 units) around it.
    template <class Sdf>
    void outlined(Sdf sd, Color c, float w, Color outline) {
        // Subtracting o from a distance moves the edge outwards by o pixels. The grown shape goes
        // down first and the real one covers its middle, so the outline lies wholly outside the
        // shape and needs room on the sheet: a circle of radius 0.40 with w 0.06 reaches 0.46 from
        // its centre.
        const float o = px(w);
        paint.fill([&](Vec2 p) { return sd(p) - o; }, outline);
        paint.fill(sd, c);
    }
};

// Returns the corners of a star in pixels, while the centre and both radii come in as fractions
// and turn is in radians. The first corner is not repeated at the end. With points at zero the
// list is empty.
std::vector<Vec2> starPoints(const Sheet& sh, Vec2 c, float outer, float inner, int points, float turn = 0) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Corners are kPi / points apart and start at -kPi / 2, which is straight up because y
        // grows downwards. Five points give ten corners, 36 degrees apart.
        const float a = turn + kPi * static_cast<float>(i) / static_cast<float>(points) - kPi / 2;
        // Even corners are the tips and odd ones the notches between them.
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back(sh.at(c.x + r * std::cos(a), c.y + r * std::sin(a)));
    }
    return v;
}

// ---- markers beside the tower names ---------------------------------------------------------

constexpr Color kInk = hex(0x2a2733);

Image skull() {
    Sheet sh(kDeadSpriteSize);
    // Cranium and jaw are one union. Outlined separately, the second would draw a dark line across
    // the first.
    const auto head = [&](Vec2 p) {
        return art::opUnion(art::sdCircle(p, sh.at(0.5f, 0.42f), sh.px(0.30f)),
                            art::sdRoundRect(p, sh.px(0.31f), sh.px(0.52f), sh.px(0.69f), sh.px(0.84f), sh.px(0.08f)));
    };
    sh.outlined(head, hex(0xf6f1e4), 0.05f, kInk);
    sh.paint.circle(sh.at(0.38f, 0.46f), sh.px(0.085f), kInk);
    sh.paint.circle(sh.at(0.62f, 0.46f), sh.px(0.085f), kInk);
    sh.paint.polygon({sh.at(0.5f, 0.56f), sh.at(0.45f, 0.65f), sh.at(0.55f, 0.65f)}, kInk);
    // The gaps between the teeth stay inside the jaw, which spans 0.31 to 0.69 across and ends at
    // 0.84.
    for (float x : {0.40f, 0.5f, 0.60f}) sh.paint.line(sh.at(x, 0.72f), sh.at(x, 0.82f), sh.px(0.035f), kInk);
    return std::move(sh.image);
}

Image crossbones() {
    Sheet sh(kDeadSpriteSize);
    const Color bone = hex(0xf6f1e4);
    const auto boneShape = [&](Vec2 a, Vec2 b) {
        // The returned lambda outlives this call's parameters, so a and b are captured by copy.
        // The sheet lives on in crossbones() and is captured by reference.
        return [&sh, a, b](Vec2 p) {
            float d = art::sdSegment(p, sh.at(a.x, a.y), sh.at(b.x, b.y), sh.px(0.10f));
            // Two circles beside each end, 0.05 to the left and right of it, form the knobs of the
            // bone.
            for (Vec2 end : {a, b}) {
                d = art::opUnion(d, art::sdCircle(p, sh.at(end.x - 0.05f, end.y), sh.px(0.065f)));
                d = art::opUnion(d, art::sdCircle(p, sh.at(end.x + 0.05f, end.y), sh.px(0.065f)));
            }
            return d;
        };
    };
    sh.outlined(boneShape({0.2f, 0.2f}, {0.8f, 0.8f}), bone, 0.045f, kInk);
    // Drawn as a second outlined shape and not joined to the first, so its dark edge cuts across
    // the other bone and this one appears to lie on top.
    sh.outlined(boneShape({0.8f, 0.2f}, {0.2f, 0.8f}), bone, 0.045f, kInk);
    return std::move(sh.image);
}

Image ghost() {
    Sheet sh(kDeadSpriteSize);
    const auto body = [&](Vec2 p) {
        // The head's circle is 0.56 wide, from 0.22 to 0.78, exactly as wide as the body below it,
        // so the sides run on without a step.
        float d = art::opUnion(art::sdCircle(p, sh.at(0.5f, 0.42f), sh.px(0.28f)),
                               art::sdRoundRect(p, sh.px(0.22f), sh.px(0.42f), sh.px(0.78f), sh.px(0.78f), 0));
        // The wavy hem: circles at x 0.313, 0.5 and 0.687 with radius 0.094 nearly touch each
        // other and together span the body's width.
        for (int i = 0; i < 3; ++i)
            d = art::opUnion(d, art::sdCircle(p, sh.at(0.313f + 0.187f * static_cast<float>(i), 0.78f), sh.px(0.094f)));
        return d;
    };
    sh.outlined(body, hex(0xe9e4ff), 0.05f, kInk);
    sh.paint.circle(sh.at(0.40f, 0.42f), sh.px(0.06f), kInk);
    sh.paint.circle(sh.at(0.60f, 0.42f), sh.px(0.06f), kInk);
    sh.paint.circle(sh.at(0.5f, 0.58f), sh.px(0.05f), kInk);
    return std::move(sh.image);
}

Image tombstone() {
    Sheet sh(kDeadSpriteSize);
    const auto stone = [&](Vec2 p) {
        return art::opUnion(art::sdCircle(p, sh.at(0.5f, 0.36f), sh.px(0.26f)),
                            art::sdRoundRect(p, sh.px(0.24f), sh.px(0.36f), sh.px(0.76f), sh.px(0.84f), sh.px(0.02f)));
    };
    sh.outlined(stone, hex(0xb8bcc8), 0.05f, kInk);
    sh.paint.roundRect(sh.px(0.40f), sh.px(0.30f), sh.px(0.60f), sh.px(0.36f), sh.px(0.02f), kInk);
    sh.paint.roundRect(sh.px(0.47f), sh.px(0.22f), sh.px(0.53f), sh.px(0.52f), sh.px(0.02f), kInk);
    sh.paint.roundRect(sh.px(0.34f), sh.px(0.62f), sh.px(0.66f), sh.px(0.66f), sh.px(0.02f), hex(0x7d8291));
    // The ground comes last so that it hides the stone's foot and the lower part of its outline.
    // It starts at 0.82, just above the stone's end at 0.84.
    sh.outlined([&](Vec2 p) { return art::sdRoundRect(p, sh.px(0.12f), sh.px(0.82f), sh.px(0.88f), sh.px(0.92f), sh.px(0.04f)); },
                hex(0x62c25a), 0.04f, kInk);
    return std::move(sh.image);
}

Image brokenHeart() {
    Sheet sh(kDeadSpriteSize);
    // The corners are worked out once, outside the lambda, because the lambda runs for every point
    // that is tested.
    const std::array<Vec2, 3> tip = {sh.at(0.16f, 0.44f), sh.at(0.84f, 0.44f), sh.at(0.5f, 0.86f)};
    const auto heart = [&](Vec2 p) {
        float d = art::opUnion(art::sdCircle(p, sh.at(0.33f, 0.36f), sh.px(0.19f)), art::sdCircle(p, sh.at(0.67f, 0.36f), sh.px(0.19f)));
        return art::opUnion(d, art::sdPolygon(p, tip));
    };
    sh.outlined(heart, hex(0xf0455a), 0.05f, kInk);
    // Runs from the notch between the lobes almost to the tip at 0.86.
    const Vec2 crack[] = {sh.at(0.5f, 0.26f), sh.at(0.42f, 0.42f), sh.at(0.56f, 0.54f), sh.at(0.46f, 0.70f), sh.at(0.5f, 0.84f)};
    // Five points make four strokes. The bound has to follow the number of entries in crack.
    for (int i = 0; i + 1 < 5; ++i) sh.paint.line(crack[i], crack[i + 1], sh.px(0.05f), kInk);
    sh.paint.circle(sh.at(0.30f, 0.32f), sh.px(0.05f), hex(0xffffff, 0.7f));
    return std::move(sh.image);
}

Image bomb() {
    Sheet sh(kDeadSpriteSize);
    // The fuse goes down first: its lower end at (0.56, 0.30) then disappears under the cap, and
    // the spark covers its upper end.
    sh.paint.line(sh.at(0.56f, 0.30f), sh.at(0.70f, 0.16f), sh.px(0.06f), hex(0x8a6a3c));
    sh.outlined([&](Vec2 p) { return art::sdCircle(p, sh.at(0.44f, 0.58f), sh.px(0.30f)); }, hex(0x3b3f52), 0.04f, kInk);
    sh.paint.roundRect(sh.px(0.46f), sh.px(0.24f), sh.px(0.62f), sh.px(0.36f), sh.px(0.03f), hex(0x5b6078));
    sh.paint.circle(sh.at(0.34f, 0.48f), sh.px(0.07f), hex(0xffffff, 0.35f));
    // Six tips around (0.74, 0.14). The outer radius of 0.12 takes the star up to 0.02, close to
    // the sheet's top edge.
    const auto spark = starPoints(sh, {0.74f, 0.14f}, 0.12f, 0.05f, 6);
    sh.paint.polygon(spark, hex(0xffb020));
    sh.paint.circle(sh.at(0.74f, 0.14f), sh.px(0.04f), hex(0xfff3b0));
    return std::move(sh.image);
}

Image flame() {
    Sheet sh(kDeadSpriteSize);
    const auto outer = [&](Vec2 p) {
        const std::array<Vec2, 3> top = {sh.at(0.5f, 0.08f), sh.at(0.24f, 0.56f), sh.at(0.76f, 0.56f)};
        return art::opUnion(art::sdCircle(p, sh.at(0.5f, 0.64f), sh.px(0.26f)), art::sdPolygon(p, top));
    };
    sh.outlined(outer, hex(0xff7a1a), 0.05f, kInk);
    const auto inner = [&](Vec2 p) {
        const std::array<Vec2, 3> top = {sh.at(0.5f, 0.38f), sh.at(0.36f, 0.66f), sh.at(0.64f, 0.66f)};
        return art::opUnion(art::sdCircle(p, sh.at(0.5f, 0.72f), sh.px(0.15f)), art::sdPolygon(p, top));
    };
    // Filled without an outline, as it lies within the outer flame: its lowest point is 0.72 +
    // 0.15 = 0.87, against 0.64 + 0.26 = 0.90.
    sh.fill(inner, hex(0xffd447));
    return std::move(sh.image);
}

Image lightning() {
    Sheet sh(kDeadSpriteSize);
    const std::array<Vec2, 6> bolt = {sh.at(0.58f, 0.06f), sh.at(0.24f, 0.56f), sh.at(0.48f, 0.56f),
                                      sh.at(0.40f, 0.94f), sh.at(0.78f, 0.40f), sh.at(0.54f, 0.40f)};
    // Uses the distance to the polygon and not paint.polygon, because outlined() needs a distance
    // it can grow.
    sh.outlined([&](Vec2 p) { return art::sdPolygon(p, bolt); }, hex(0xffe04a), 0.05f, kInk);
    return std::move(sh.image);
}

Image dizzyFace() {
    Sheet sh(kDeadSpriteSize);
    sh.outlined([&](Vec2 p) { return art::sdCircle(p, sh.at(0.5f, 0.5f), sh.px(0.38f)); }, hex(0xffd23f), 0.05f, kInk);
    for (float cx : {0.36f, 0.64f}) {
        sh.paint.line(sh.at(cx - 0.07f, 0.36f), sh.at(cx + 0.07f, 0.50f), sh.px(0.05f), kInk);
        sh.paint.line(sh.at(cx + 0.07f, 0.36f), sh.at(cx - 0.07f, 0.50f), sh.px(0.05f), kInk);
    }
    sh.paint.line(sh.at(0.36f, 0.68f), sh.at(0.64f, 0.68f), sh.px(0.05f), kInk);
    sh.paint.circle(sh.at(0.60f, 0.74f), sh.px(0.06f), hex(0xf0455a));
    return std::move(sh.image);
}

Image tyre() {
    Sheet sh(kDeadSpriteSize);
    sh.outlined([&](Vec2 p) { return art::sdCircle(p, sh.at(0.5f, 0.5f), sh.px(0.38f)); }, hex(0x34343e), 0.04f, kInk);
    for (int i = 0; i < 12; ++i) {
        // Twelve tread marks, 30 degrees apart. They end at 0.37, just inside the tyre's edge at
        // 0.38.
        const float a = 2 * kPi * static_cast<float>(i) / 12.0f;
        sh.paint.line(sh.at(0.5f + 0.30f * std::cos(a), 0.5f + 0.30f * std::sin(a)),
                      sh.at(0.5f + 0.37f * std::cos(a), 0.5f + 0.37f * std::sin(a)), sh.px(0.04f), hex(0x55555f));
    }
    sh.paint.circle(sh.at(0.5f, 0.5f), sh.px(0.19f), hex(0xc9ced8));
    sh.paint.circle(sh.at(0.5f, 0.5f), sh.px(0.06f), hex(0x6d7280));
    for (int i = 0; i < 5; ++i) {
        // Five bolts, 72 degrees apart. At 0.12 from the centre with radius 0.025 they reach
        // 0.145, which keeps them on the hub of radius 0.19 and clear of the centre cap.
        const float a = 2 * kPi * static_cast<float>(i) / 5.0f;
        sh.paint.circle(sh.at(0.5f + 0.12f * std::cos(a), 0.5f + 0.12f * std::sin(a)), sh.px(0.025f), hex(0x6d7280));
    }
    return std::move(sh.image);
}

// ---- interface icons (white, tinted by the widget) -------------------------------------------

constexpr Color kWhite{1, 1, 1, 1};

Image gear() {
    Sheet sh(kIconSize);
    const Vec2 c = sh.at(0.5f, 0.5f);
    std::vector<std::array<Vec2, 4>> teeth;
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 8.0f;
        // d points outwards along the tooth and n lies across it, so one set of tooth measurements
        // serves all eight directions.
        const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        const auto pt = [&](float along, float across) { return c + (d * along + n * across) * sh.s; };
        // The root at 0.22 is well inside the disc of radius 0.31, so no gap can open between
        // them. The half width narrows from 0.085 at the root to 0.065 at the tip.
        teeth.push_back({pt(0.22f, -0.085f), pt(0.44f, -0.065f), pt(0.44f, 0.065f), pt(0.22f, 0.085f)});
    }
    sh.fill([&](Vec2 p) {
        float d = art::sdCircle(p, c, sh.px(0.31f));
        // Growing each tooth by 0.01 rounds its corners and takes the tip to 0.45.
        for (const auto& t : teeth) d = art::opUnion(d, art::sdPolygon(p, t) - sh.px(0.01f));
        // The hole is cut after the union so that it goes through everything. The teeth begin at
        // 0.22, outside its radius of 0.12.
        return art::opSubtract(d, art::sdCircle(p, c, sh.px(0.12f)));
    }, kWhite);
    return std::move(sh.image);
}

// Shared by soundOn() and soundOff(), so the speaker does not shift when one icon replaces the
// other. The final subtraction rounds the corners and widens the shape by 0.02 on each side.
float speakerShape(const Sheet& sh, Vec2 p) {
    const std::array<Vec2, 6> body = {sh.at(0.14f, 0.38f), sh.at(0.30f, 0.38f), sh.at(0.50f, 0.20f),
                                      sh.at(0.50f, 0.80f), sh.at(0.30f, 0.62f), sh.at(0.14f, 0.62f)};
    return art::sdPolygon(p, body) - sh.px(0.02f);
}

Image soundOn() {
    Sheet sh(kIconSize);
    sh.fill([&](Vec2 p) { return speakerShape(sh, p); }, kWhite);
    const Vec2 c = sh.at(0.50f, 0.5f);
    for (float r : {0.16f, 0.30f}) {
        sh.fill([&, r](Vec2 p) {
            const float arc = art::sdRing(p, c, sh.px(r), sh.px(0.075f));
            // Keeps the part of the ring to the right of the speaker, up to about 48 degrees above
            // and below the level, from the slope 1.1. The order of the two points picks the side
            // of a half plane, so swapping them would keep the wrong part.
            const float wedge = art::opIntersect(art::sdHalfPlane(p, c, c + Vec2{1, 1.1f}), art::sdHalfPlane(p, c + Vec2{1, -1.1f}, c));
            return art::opIntersect(arc, wedge);
        }, kWhite);
    }
    return std::move(sh.image);
}

Image soundOff() {
    Sheet sh(kIconSize);
    sh.fill([&](Vec2 p) { return speakerShape(sh, p); }, kWhite);
    sh.paint.line(sh.at(0.62f, 0.36f), sh.at(0.86f, 0.64f), sh.px(0.08f), kWhite);
    sh.paint.line(sh.at(0.86f, 0.36f), sh.at(0.62f, 0.64f), sh.px(0.08f), kWhite);
    return std::move(sh.image);
}

// The bell common to bellOn() and bellOff(). The dome's circle is 0.44 wide at y 0.42, the same as
// the top of the skirt, so the outline passes smoothly from one to the other.
float bellShape(const Sheet& sh, Vec2 p) {
    const std::array<Vec2, 4> skirt = {sh.at(0.28f, 0.42f), sh.at(0.72f, 0.42f), sh.at(0.80f, 0.70f), sh.at(0.20f, 0.70f)};
    float d = art::sdCircle(p, sh.at(0.5f, 0.42f), sh.px(0.22f));
    d = art::opUnion(d, art::sdPolygon(p, skirt));
    d = art::opUnion(d, art::sdRoundRect(p, sh.px(0.14f), sh.px(0.67f), sh.px(0.86f), sh.px(0.75f), sh.px(0.04f)));
    d = art::opUnion(d, art::sdCircle(p, sh.at(0.5f, 0.82f), sh.px(0.075f)));
    return art::opUnion(d, art::sdCircle(p, sh.at(0.5f, 0.18f), sh.px(0.05f)));
}

Image bellOn() {
    Sheet sh(kIconSize);
    sh.fill([&](Vec2 p) { return bellShape(sh, p); }, kWhite);
    return std::move(sh.image);
}

Image bellOff() {
    Sheet sh(kIconSize);
    const Vec2 a = sh.at(0.16f, 0.14f), b = sh.at(0.84f, 0.86f);
    // Cuts a band wider than the stroke drawn next, which leaves a clear strip on both sides.
    // Without it the white stroke would vanish in the white bell.
    sh.fill([&](Vec2 p) { return art::opSubtract(bellShape(sh, p), art::sdSegment(p, a, b, sh.px(0.17f))); }, kWhite);
    sh.paint.line(a, b, sh.px(0.075f), kWhite);
    return std::move(sh.image);
}

Image trophy() {
    Sheet sh(kIconSize);
    sh.fill([&](Vec2 p) {
        // The lower half of a circle makes the bowl. The minus sign turns the half plane round to
        // its other side, the one below y 0.26.
        float cup = art::opIntersect(art::sdCircle(p, sh.at(0.5f, 0.26f), sh.px(0.26f)), -art::sdHalfPlane(p, sh.at(0, 0.26f), sh.at(1, 0.26f)));
        cup = art::opUnion(cup, art::sdRoundRect(p, sh.px(0.24f), sh.px(0.16f), sh.px(0.76f), sh.px(0.28f), sh.px(0.02f)));
        // The rings are centred on the cup's side edges at 0.24 and 0.76, so their inner halves
        // merge into the cup and the outer halves stand out as handles.
        const float handles = art::opUnion(art::sdRing(p, sh.at(0.24f, 0.32f), sh.px(0.10f), sh.px(0.05f)),
                                           art::sdRing(p, sh.at(0.76f, 0.32f), sh.px(0.10f), sh.px(0.05f)));
        float d = art::opUnion(cup, handles);
        // The stem overlaps the bowl, which ends at 0.52, and the foot, which starts at 0.66, so
        // no seam shows.
        d = art::opUnion(d, art::sdRoundRect(p, sh.px(0.45f), sh.px(0.48f), sh.px(0.55f), sh.px(0.68f), 0));
        d = art::opUnion(d, art::sdRoundRect(p, sh.px(0.34f), sh.px(0.66f), sh.px(0.66f), sh.px(0.74f), sh.px(0.02f)));
        return art::opUnion(d, art::sdRoundRect(p, sh.px(0.26f), sh.px(0.74f), sh.px(0.74f), sh.px(0.84f), sh.px(0.03f)));
    }, kWhite);
    return std::move(sh.image);
}

Image leaderboard() {
    Sheet sh(kIconSize);
    // Three bars of equal width on a common base line at 0.84, with gaps of 0.03. The middle one
    // is the tallest.
    sh.paint.roundRect(sh.px(0.14f), sh.px(0.50f), sh.px(0.36f), sh.px(0.84f), sh.px(0.04f), kWhite);
    sh.paint.roundRect(sh.px(0.39f), sh.px(0.24f), sh.px(0.61f), sh.px(0.84f), sh.px(0.04f), kWhite);
    sh.paint.roundRect(sh.px(0.64f), sh.px(0.40f), sh.px(0.86f), sh.px(0.84f), sh.px(0.04f), kWhite);
    return std::move(sh.image);
}

Image shareIcon() {
    Sheet sh(kIconSize);
    const Vec2 a = sh.at(0.70f, 0.24f), b = sh.at(0.30f, 0.50f), c = sh.at(0.70f, 0.76f);
    sh.paint.line(a, b, sh.px(0.07f), kWhite);
    sh.paint.line(b, c, sh.px(0.07f), kWhite);
    for (Vec2 q : {a, b, c}) sh.paint.circle(q, sh.px(0.12f), kWhite);
    return std::move(sh.image);
}

Image closeIcon() {
    Sheet sh(kIconSize);
    sh.paint.line(sh.at(0.26f, 0.26f), sh.at(0.74f, 0.74f), sh.px(0.13f), kWhite);
    sh.paint.line(sh.at(0.74f, 0.26f), sh.at(0.26f, 0.74f), sh.px(0.13f), kWhite);
    return std::move(sh.image);
}

Image cart() {
    Sheet sh(kIconSize);
    sh.paint.line(sh.at(0.08f, 0.22f), sh.at(0.20f, 0.22f), sh.px(0.07f), kWhite);
    // Each stroke starts where the last one ended, so handle, slope and floor read as one bent
    // line.
    sh.paint.line(sh.at(0.20f, 0.22f), sh.at(0.30f, 0.64f), sh.px(0.07f), kWhite);
    sh.paint.line(sh.at(0.30f, 0.64f), sh.at(0.80f, 0.64f), sh.px(0.07f), kWhite);
    sh.paint.polygon({sh.at(0.24f, 0.30f), sh.at(0.88f, 0.30f), sh.at(0.80f, 0.56f), sh.at(0.30f, 0.56f)}, kWhite);
    sh.paint.circle(sh.at(0.36f, 0.78f), sh.px(0.075f), kWhite);
    sh.paint.circle(sh.at(0.74f, 0.78f), sh.px(0.075f), kWhite);
    return std::move(sh.image);
}

Image playIcon() {
    Sheet sh(kIconSize);
    // Placed by its centre of mass and not by its box: the mean x is (0.34 + 0.34 + 0.78) / 3,
    // about 0.49, so it looks centred.
    const std::array<Vec2, 3> tri = {sh.at(0.34f, 0.24f), sh.at(0.34f, 0.76f), sh.at(0.78f, 0.5f)};
    sh.fill([&](Vec2 p) { return art::sdPolygon(p, tri) - sh.px(0.03f); }, kWhite);
    return std::move(sh.image);
}

Image videoIcon() {
    Sheet sh(kIconSize);
    sh.paint.roundRect(sh.px(0.10f), sh.px(0.28f), sh.px(0.64f), sh.px(0.72f), sh.px(0.08f), kWhite);
    const std::array<Vec2, 3> lens = {sh.at(0.66f, 0.5f), sh.at(0.90f, 0.30f), sh.at(0.90f, 0.70f)};
    // The rounding of 0.02 moves the lens tip from 0.66 to 0.64, exactly the right edge of the
    // camera body.
    sh.fill([&](Vec2 p) { return art::sdPolygon(p, lens) - sh.px(0.02f); }, kWhite);
    return std::move(sh.image);
}

Image restart() {
    Sheet sh(kIconSize);
    const Vec2 c = sh.at(0.5f, 0.54f);
    sh.fill([&](Vec2 p) {
        const float ring = art::sdRing(p, c, sh.px(0.27f), sh.px(0.11f));
        // Leave a gap at the top right where the arrow head sits.
        const float gap = art::opIntersect(art::sdHalfPlane(p, c, c + Vec2{0, -1}), art::sdHalfPlane(p, c + Vec2{1, -0.2f}, c));
        return art::opSubtract(ring, gap);
    }, kWhite);
    // The tip at y 0.27 lies one ring radius above the ring's centre, 0.54 - 0.27, so the head
    // points along the ring at its top.
    sh.paint.polygon({sh.at(0.50f, 0.10f), sh.at(0.72f, 0.27f), sh.at(0.50f, 0.42f)}, kWhite);
    return std::move(sh.image);
}

Image tapIcon() {
    Sheet sh(kIconSize);
    sh.paint.circle(sh.at(0.5f, 0.5f), sh.px(0.13f), kWhite);
    // The rings fade outwards through alpha alone, 0.75 and then 0.4, and stay white like the dot.
    sh.paint.ring(sh.at(0.5f, 0.5f), sh.px(0.26f), sh.px(0.05f), withAlpha(kWhite, 0.75f));
    sh.paint.ring(sh.at(0.5f, 0.5f), sh.px(0.39f), sh.px(0.04f), withAlpha(kWhite, 0.4f));
    return std::move(sh.image);
}

Image noAds() {
    Sheet sh(kIconSize);
    sh.paint.ring(sh.at(0.5f, 0.5f), sh.px(0.36f), sh.px(0.09f), kWhite);
    // The ends are about 0.354 from the centre, just under the ring's radius of 0.36, so they run
    // into the ring and do not stick out.
    sh.paint.line(sh.at(0.25f, 0.25f), sh.at(0.75f, 0.75f), sh.px(0.09f), kWhite);
    return std::move(sh.image);
}

Image gemIcon() {
    Sheet sh(kIconSize);
    // The corners are named because the outline and the facets share them. Moving one moves each
    // facet that meets there, and no gap appears.
    const Vec2 tl = sh.at(0.32f, 0.20f), tr = sh.at(0.68f, 0.20f), gl = sh.at(0.12f, 0.40f), gr = sh.at(0.88f, 0.40f),
               tip = sh.at(0.5f, 0.88f), ml = sh.at(0.38f, 0.40f), mr = sh.at(0.62f, 0.40f);
    const std::array<Vec2, 5> outline = {tl, tr, gr, tip, gl};
    sh.outlined([&](Vec2 p) { return art::sdPolygon(p, outline); }, hex(0x2fb8ee), 0.035f, hex(0x123a73));
    // The six facets cover the whole outline polygon: three above the line at y 0.40 and three
    // that meet at the tip. The base colour below them can show only along the seams.
    sh.paint.polygon({tl, ml, gl}, hex(0x8cecff));
    sh.paint.polygon({tl, tr, mr, ml}, hex(0xc8f7ff));
    sh.paint.polygon({tr, gr, mr}, hex(0x5fd3fb));
    sh.paint.polygon({gl, ml, tip}, hex(0x2aa0e6));
    sh.paint.polygon({ml, mr, tip}, hex(0x1f86d6));
    sh.paint.polygon({mr, gr, tip}, hex(0x1565b8));
    // The glint lies inside the top middle facet and has to come after it.
    sh.paint.polygon({sh.at(0.36f, 0.24f), sh.at(0.46f, 0.24f), sh.at(0.40f, 0.34f)}, hex(0xffffff, 0.9f));
    return std::move(sh.image);
}

Image badge() {
    Sheet sh(kIconSize);
    // The white border is the outline, which brings the radius from 0.40 to 0.46.
    sh.outlined([&](Vec2 p) { return art::sdCircle(p, sh.at(0.5f, 0.5f), sh.px(0.40f)); }, hex(0xff3b55), 0.06f, kWhite);
    sh.paint.roundRect(sh.px(0.44f), sh.px(0.22f), sh.px(0.56f), sh.px(0.60f), sh.px(0.05f), kWhite);
    sh.paint.circle(sh.at(0.5f, 0.74f), sh.px(0.07f), kWhite);
    return std::move(sh.image);
}

Image flagIcon() {
    Sheet sh(kIconSize);
    sh.paint.line(sh.at(0.26f, 0.12f), sh.at(0.26f, 0.90f), sh.px(0.07f), kWhite);
    // The fourth side is notched: (0.72, 0.32) lies halfway between the two right corners and cuts
    // the tail of the flag.
    const std::array<Vec2, 5> cloth = {sh.at(0.30f, 0.14f), sh.at(0.84f, 0.14f), sh.at(0.72f, 0.32f), sh.at(0.84f, 0.50f),
                                       sh.at(0.30f, 0.50f)};
    sh.fill([&](Vec2 p) { return art::sdPolygon(p, cloth); }, kWhite);
    return std::move(sh.image);
}

Image wifiOff() {
    Sheet sh(kIconSize);
    const Vec2 c = sh.at(0.5f, 0.80f);
    for (float r : {0.22f, 0.40f, 0.58f}) {
        sh.fill([&, r](Vec2 p) {
            const float arc = art::sdRing(p, c, sh.px(r), sh.px(0.08f));
            // Both half planes pass through c, and together they keep the quarter that opens
            // upwards, 45 degrees to each side.
            const float wedge = art::opIntersect(art::sdHalfPlane(p, c + Vec2{-1, -1}, c), art::sdHalfPlane(p, c, c + Vec2{1, -1}));
            return art::opIntersect(arc, wedge);
        }, kWhite);
    }
    sh.paint.circle(c, sh.px(0.07f), kWhite);
    // The slash stands out by its colour, so no gap is cut around it as in bellOff().
    sh.paint.line(sh.at(0.16f, 0.14f), sh.at(0.86f, 0.86f), sh.px(0.08f), hex(0xff5a5a));
    return std::move(sh.image);
}

Image ringIcon() {
    Sheet sh(kIconSize);
    sh.paint.ring(sh.at(0.5f, 0.5f), sh.px(0.42f), sh.px(0.12f), kWhite);
    return std::move(sh.image);
}

Image starIcon() {
    Sheet sh(kIconSize);
    // The centre is a little below the middle because a five-pointed star reaches 0.44 up but only
    // 0.44 * cos(36 degrees), about 0.36, down. It spans roughly 0.09 to 0.89 before rounding.
    const auto pts = starPoints(sh, {0.5f, 0.53f}, 0.44f, 0.19f, 5);
    sh.fill([&](Vec2 p) { return art::sdPolygon(p, pts) - sh.px(0.015f); }, kWhite);
    return std::move(sh.image);
}

Image castle() {
    Sheet sh(kIconSize);
    const auto walls = [&](Vec2 p) {
        float d = art::sdRoundRect(p, sh.px(0.24f), sh.px(0.34f), sh.px(0.76f), sh.px(0.92f), sh.px(0.01f));
        d = art::opUnion(d, art::sdRoundRect(p, sh.px(0.18f), sh.px(0.30f), sh.px(0.82f), sh.px(0.40f), sh.px(0.01f)));
        // Three battlements, 0.13 wide. The last ends at 0.69 + 0.13 = 0.82, flush with the
        // parapet, and their feet at 0.32 overlap its top at 0.30.
        for (float x : {0.18f, 0.435f, 0.69f})
            d = art::opUnion(d, art::sdRoundRect(p, sh.px(x), sh.px(0.16f), sh.px(x + 0.13f), sh.px(0.32f), sh.px(0.01f)));
        return d;
    };
    sh.outlined(walls, hex(0xf4dcae), 0.035f, kInk);
    // A darker band right under the parapet, as its shadow on the wall.
    sh.paint.roundRect(sh.px(0.24f), sh.px(0.40f), sh.px(0.76f), sh.px(0.45f), 0, hex(0xd9b77e));
    sh.fill([&](Vec2 p) {
        // The gateway: the circle rounds off the top of a rectangle of the same width, 0.18, which
        // runs down to the foot of the wall.
        return art::opUnion(art::sdCircle(p, sh.at(0.5f, 0.70f), sh.px(0.09f)),
                            art::sdRoundRect(p, sh.px(0.41f), sh.px(0.70f), sh.px(0.59f), sh.px(0.92f), 0));
    }, kInk);
    sh.paint.roundRect(sh.px(0.32f), sh.px(0.50f), sh.px(0.37f), sh.px(0.62f), sh.px(0.02f), kInk);
    sh.paint.roundRect(sh.px(0.63f), sh.px(0.50f), sh.px(0.68f), sh.px(0.62f), sh.px(0.02f), kInk);
    return std::move(sh.image);
}

Image dotIcon() {
    Sheet sh(kIconSize);
    sh.paint.circle(sh.at(0.5f, 0.5f), sh.px(0.46f), kWhite);
    return std::move(sh.image);
}

Image checkIcon() {
    Sheet sh(kIconSize);
    sh.paint.line(sh.at(0.22f, 0.52f), sh.at(0.42f, 0.72f), sh.px(0.13f), kWhite);
    sh.paint.line(sh.at(0.42f, 0.72f), sh.at(0.80f, 0.28f), sh.px(0.13f), kWhite);
    return std::move(sh.image);
}

Image cloudIcon() {
    Sheet sh(kIconSize);
    sh.fill([&](Vec2 p) {
        // The corner radius of 0.11 is half the height of 0.22, so the ends are full half circles.
        float d = art::sdRoundRect(p, sh.px(0.08f), sh.px(0.52f), sh.px(0.92f), sh.px(0.74f), sh.px(0.11f));
        d = art::opUnion(d, art::sdCircle(p, sh.at(0.34f, 0.50f), sh.px(0.17f)));
        d = art::opUnion(d, art::sdCircle(p, sh.at(0.58f, 0.42f), sh.px(0.22f)));
        return art::opUnion(d, art::sdCircle(p, sh.at(0.78f, 0.55f), sh.px(0.14f)));
    }, kWhite);
    return std::move(sh.image);
}

} // namespace

// The position in the table becomes the number in the name: skull is dead0 and tyre is dead9.
// Reordering the entries changes which picture a name shows.
void addDeadSprites(SpriteLibrary& library) {
    using Maker = Image (*)();
    // The size is fixed at ten, like the loop below. With fewer entries the rest would be null
    // pointers, and those would be registered too.
    static constexpr Maker kMakers[10] = {skull, crossbones, ghost, tombstone, brokenHeart,
                                          bomb,  flame,      lightning, dizzyFace, tyre};
    for (int i = 0; i < 10; ++i) library.addPainted("dead" + std::to_string(i), kMakers[i]);
}

// Pairs each icon's public name with its maker. A new icon needs a maker above, a name in the icon
// namespace and a row here.
void addGameIcons(SpriteLibrary& library) {
    const struct {
        std::string_view name;
        Image (*make)();
    } icons[] = {
        {icon::gear, gear},           {icon::soundOn, soundOn},   {icon::soundOff, soundOff},
        {icon::bellOn, bellOn},       {icon::bellOff, bellOff},   {icon::trophy, trophy},
        {icon::leaderboard, leaderboard}, {icon::share, shareIcon}, {icon::close, closeIcon},
        {icon::cart, cart},           {icon::play, playIcon},     {icon::video, videoIcon},
        {icon::restart, restart},     {icon::tap, tapIcon},       {icon::noAds, noAds},
        {icon::gem, gemIcon},         {icon::badge, badge},       {icon::flag, flagIcon},
        {icon::wifiOff, wifiOff},     {icon::ring, ringIcon},     {icon::star, starIcon},
        {icon::castle, castle},       {icon::dot, dotIcon},       {icon::check, checkIcon},   {icon::cloud, cloudIcon},
    };
    for (const auto& i : icons) library.addPainted(i.name, i.make);
}

} // namespace rr
