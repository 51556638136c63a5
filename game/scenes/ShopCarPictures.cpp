/*
 * carPictures asks the sprite library for a car's two pictures and renders only what is missing.
 * renderCarPicture walks the model's object tree into a list of shaded triangles, measures their
 * extent as seen by the eye, scales them to fit and draws them with a depth test into a buffer
 * larger than the picture. Blocks of that buffer are then averaged into the final pixels, which
 * gives soft edges. The triangles must all be collected before the first is drawn, since the scale
 * depends on the whole extent.
 */
#include "game/scenes/ShopCarPictures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneArt.h"

namespace rr {

namespace {

// Each pixel averages 2 x 2 samples, so alpha moves in quarters; buffer size and fill work grow
// with the square of this number.
constexpr int kSupersample = 2;
constexpr float kMargin = 0.06f;  // share of the picture left free on each side
// A face lit straight on reaches 0.5 + 0.6 = 1.1 times its colour; byte() cuts off what goes above
// 1.
constexpr float kAmbient = 0.5f, kDiffuse = 0.6f;
constexpr Color kSilhouette = art::hex(0x3b3552);

// The colour is already shaded, so filling needs no light or normal.
struct Triangle {
    Vec3 a, b, c;  // view space: x right, y up, z depth
    Color color;
};

// The projection has no perspective: x and y are plain distances along right and up. This holds
// only while the three axes are unit length and at right angles.
struct View {
    Vec3 eye, right, up, forward;
    Vec3 toView(Vec3 p) const {
        const Vec3 d = p - eye;
        return {dot(d, right), dot(d, up), dot(d, forward)};
    }
};

// Three-quarters from the front and a little above: the nose (+x) points right and toward the eye.
View pictureView() {
    View v;
    v.eye = {2.4f, 1.5f, -3.2f};
    const Vec3 target{0, -0.1f, 0};
    v.forward = normalized(target - v.eye);
    // Fails if the view points straight up or down, as the cross product is then zero. up needs no
    // normalizing, being the product of two perpendicular unit vectors.
    v.right = normalized(cross(Vec3{0, 1, 0}, v.forward));
    v.up = cross(v.forward, v.right);
    return v;
}

// toModel undoes the model's own placement, so neither its position in the scene nor the preview's
// scale affects the picture. Only children are tested for being active, so a model that is itself
// switched off still gets its picture.
void collectTriangles(const SceneObject& o, const Mat4& toModel, const View& view, Vec3 light, bool silhouette,
                      std::vector<Triangle>& out) {
    const Mat4 m = toModel * o.transform().localToWorld();
    if (const auto* r = o.getComponent<MeshRenderer>(); r && r->enabled() && r->mesh()) {
        const Mesh& mesh = *r->mesh();
        const Color tint = r->sharedMaterial() ? r->sharedMaterial()->color : Color{1, 1, 1, 1};
        const auto& v = mesh.vertices();
        const auto& t = mesh.triangles();
        // A mesh with bad indices is skipped before any vertex is read; the object's children are
        // still visited.
        if (mesh.indicesValid())
            for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                const Vec3 a = transformPoint(m, v[t[i]]), b = transformPoint(m, v[t[i + 1]]),
                           c = transformPoint(m, v[t[i + 2]]);
                Vec3 n = cross(b - a, c - a);
                // A triangle without area has no direction, and normalizing its normal would
                // divide by zero.
                if (length(n) <= 0) continue;
                n = normalized(n);
                if (dot(n, view.forward) > 0) n = -n;  // seen from behind: light the side we see
                const float lit = std::max(0.0f, dot(n, light));
                Color base = silhouette ? kSilhouette : tint;
                // The first corner's colour stands for the whole face.
                if (!silhouette && mesh.hasColors()) base = base * mesh.colors()[t[i]];
                const float shade = silhouette ? 0.85f + 0.25f * lit : kAmbient + kDiffuse * lit;
                Color c3{base.r * shade, base.g * shade, base.b * shade, 1};
                out.push_back({view.toView(a), view.toView(b), view.toView(c), c3});
            }
    }
    for (int i = 0; i < o.childCount(); ++i) {
        const SceneObject* ch = o.child(i);
        if (ch->activeSelf()) collectTriangles(*ch, toModel, view, light, silhouette, out);
    }
}

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line p lies.
float edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Fills one triangle into the colour and depth buffers (pixel coordinates, y down).
void fillTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, int w, int h, std::vector<Color>& colors,
                  std::vector<float>& depth) {
    const Vec2 p0{a.x, a.y}, p1{b.x, b.y}, p2{c.x, c.y};
    const float area = edge(p0, p1, p2);
    // Slivers seen edge-on are dropped, since the weights below divide by the area.
    if (std::fabs(area) < 1e-6f) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Dividing by the signed area makes all three weights positive inside for either
            // winding, and they add up to 1. A weight of exactly 0 counts as inside, so
            // neighbouring triangles leave no gap.
            const float w0 = edge(p1, p2, p) / area, w1 = edge(p2, p0, p) / area, w2 = edge(p0, p1, p) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float z = w0 * a.z + w1 * b.z + w2 * c.z;
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            // The nearer surface wins; at equal depth the one drawn first stays.
            if (z >= depth[i]) continue;
            depth[i] = z;
            colors[i] = color;
        }
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

Image renderCarPicture(const SceneObject& model, int width, int height, bool silhouette) {
    Image out(width, height);
    const View view = pictureView();
    const Vec3 light = normalized(Vec3{0.5f, 1.0f, -0.7f});
    std::vector<Triangle> tris;
    collectTriangles(model, model.transform().worldToLocal(), view, light, silhouette, tris);
    // With nothing to draw, the extents below would keep their starting extremes and give a
    // meaningless scale.
    if (tris.empty()) return out;

    // Fit the model's projection into the picture, centred, keeping its proportions.
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const Triangle& t : tris)
        for (Vec3 p : {t.a, t.b, t.c}) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    const int sw = width * kSupersample, sh = height * kSupersample;
    const float usableW = static_cast<float>(sw) * (1 - 2 * kMargin), usableH = static_cast<float>(sh) * (1 - 2 * kMargin);
    // The tighter direction decides. For 256 x 160 the buffer is 512 x 320 with 450.56 x 281.6
    // usable; a model 4 wide and 2 high allows 112.64 and 140.8, so 112.64 is taken. The lower
    // limit of 1e-3 avoids dividing by zero for a flat extent.
    const float scale = std::min(usableW / std::max(maxX - minX, 1e-3f), usableH / std::max(maxY - minY, 1e-3f));
    const float cx = (minX + maxX) * 0.5f, cy = (minY + maxY) * 0.5f;
    auto toPixels = [&](Vec3 p) {
        return Vec3{static_cast<float>(sw) * 0.5f + (p.x - cx) * scale, static_cast<float>(sh) * 0.5f - (p.y - cy) * scale, p.z};
    };

    const std::size_t n = static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh);
    std::vector<Color> colors(n, Color{0, 0, 0, 0});
    std::vector<float> depth(n, std::numeric_limits<float>::max());
    for (const Triangle& t : tris) fillTriangle(toPixels(t.a), toPixels(t.b), toPixels(t.c), t.color, sw, sh, colors, depth);

    // Average each block of samples; alpha is the share of the block the car covers.
    const float samples = static_cast<float>(kSupersample * kSupersample);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const Color c = colors[static_cast<std::size_t>(y * kSupersample + sy) * static_cast<std::size_t>(sw) +
                                           static_cast<std::size_t>(x * kSupersample + sx)];
                    // Colours are weighted by alpha and later divided by its sum, so empty samples
                    // do not darken the rim. With one of four samples covered, the pixel keeps the
                    // car's full colour and gets alpha 0.25, stored as 64.
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            std::uint8_t* px = out.pixel(x, y);
            const float a = sum.a / samples;
            const float inv = sum.a > 0 ? 1.0f / sum.a : 0.0f;
            px[0] = byte(sum.r * inv), px[1] = byte(sum.g * inv), px[2] = byte(sum.b * inv), px[3] = byte(a);
        }
    return out;
}

// The key is the index alone: once stored, a picture is returned even if another model is passed
// for that index.
CarPicturePair carPictures(SceneArt& art, const SceneObject& model, int index) {
    const std::string owned = "shop/car" + std::to_string(index);
    const std::string locked = owned + "/locked";
    CarPicturePair pair{art.sprites.find(owned), art.sprites.find(locked)};
    if (!pair.owned) pair.owned = art.sprites.add(owned, renderCarPicture(model, kCarPictureWidth, kCarPictureHeight, false));
    if (!pair.locked)
        pair.locked = art.sprites.add(locked, renderCarPicture(model, kCarPictureWidth, kCarPictureHeight, true));
    return pair;
}

} // namespace rr
