/*
 * Makes and caches the art the scenes share: panel and badge pictures, icons, the bold font, sound
 * clips, meshes and materials. Pictures, clips and the font live in one program-wide store used by
 * every SceneArt, while meshes and materials belong to the single instance. Most requests build a
 * text key, return the entry found under it and otherwise make and keep a new one. Clips and
 * pictures are produced by background jobs, so whatever a job refers to must stay alive and in
 * place until it has run.
 */
#include "game/scenes/SceneArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/audio/Synth.h"
#include "engine/base/BackgroundJobs.h"
#include "game/scenes/Icons.h"
#include "game/scenes/Painter.h"

namespace rr {

namespace {

// Three decimals keep 8-bit colours apart, since one step is about 0.004. Colours that round to
// the same digits share one cache entry.
std::string colorKey(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", c.r, c.g, c.b, c.a);
    return buf;
}

constexpr float kPanelResolution = 0.5f;  // picture pixels per canvas unit

} // namespace

struct SceneArt::Pictures {
    // Every synthesized clip, started on the background worker when the first art is made (the
    // loading scene), so the game scene finds them ready.
    struct Clip {
        std::string name;
        // Non-zero while the job has not been waited for; clip() sets it back to 0.
        BackgroundJobs::Ticket job = 0;
        AudioClipPtr made;
    };
    // Each job holds a reference to its element, so the vector must not grow once the first job is
    // submitted. That is why all the clips are added in one loop and submitted in a second.
    Pictures() {
        clips.reserve(synthClips().size());
        for (const SynthClipInfo& info : synthClips()) clips.push_back({std::string(info.name), 0, nullptr});
        for (Clip& c : clips) c.job = BackgroundJobs::program().submit([&c] { c.made = synthesizeClip(c.name); });
    }
    std::vector<Clip> clips;
    SpriteLibrary sprites;
    bool painted = false;
    bool boldTried = false;
    std::unique_ptr<Font> bold;
};

SceneArt::Pictures& SceneArt::programPictures() {
    // Never destroyed: the background worker may still be painting into it while the program ends.
    static Pictures* pictures = new Pictures;
    return *pictures;
}

SceneArt::SceneArt() : sprites(programPictures().sprites), pictures_(programPictures()) {}

void SceneArt::paintSprites() {
    // The flag lies in the shared store, so the names are added once per program, whichever
    // SceneArt asks first.
    if (pictures_.painted) return;
    pictures_.painted = true;
    addDeadSprites(sprites);
    addGameIcons(sprites);
}

const Image* SceneArt::panel(const PanelStyle& s) {
    char key[256];
    std::snprintf(key, sizeof key, "panel/%.0fx%.0f/r%.0f/%s/%s/%s/%.0f/%s/%.0f", s.width, s.height, s.radius,
                  colorKey(s.top).c_str(), colorKey(s.bottom).c_str(), colorKey(s.lip).c_str(), s.lipHeight,
                  colorKey(s.border).c_str(), s.borderWidth);
    if (const Image* found = sprites.find(key)) return found;

    const float k = kPanelResolution;
    // Half resolution, rounded and at least 4 pixels: a 760 by 60 panel becomes 380 by 30.
    const int w = std::max(4, static_cast<int>(s.width * k + 0.5f));
    const int h = std::max(4, static_cast<int>(s.height * k + 0.5f));
    // The style is captured by value because the painting may run after the caller's style is
    // gone.
    return sprites.addPaintedInBackground(key, w, h, [s](Image& image) {
        const float k = kPanelResolution;
        art::Painter p(image);
        const float r = s.radius * k, lip = s.lipHeight * k, bw = s.borderWidth * k;
        const float fw = static_cast<float>(image.width), fh = static_cast<float>(image.height);
        // An invisible or zero-width border takes no room, so the face then reaches the picture's
        // edge.
        const float inset = (s.border.a > 0 && bw > 0) ? bw : 0.0f;
        if (inset > 0) {
            // The outline as a ring, so a see-through face does not show it through.
            p.fill([=](Vec2 q) {
                return art::opSubtract(art::sdRoundRect(q, 0, 0, fw, fh, r),
                                       art::sdRoundRect(q, inset, inset, fw - inset, fh - inset, std::max(r - inset, 0.0f)));
            }, s.border);
        }
        // The lip starts lower than the face and the face ends higher than the lip, both by the
        // lip's height. With a lipHeight of 16, a band 8 pixels high shows under the face.
        if (s.lip.a > 0 && lip > 0) p.roundRect(inset, inset + lip, fw - inset, fh - inset, r - inset, s.lip);
        const float faceBottom = fh - inset - ((s.lip.a > 0) ? lip : 0.0f);
        p.roundRectGradient(inset, inset, fw - inset, faceBottom, r - inset, s.top, s.bottom);
    });
}

const Image* SceneArt::badge(std::string_view iconName, Color bg, Color fg) {
    const std::string key = "badge/" + std::string(iconName) + "/" + colorKey(bg) + "/" + colorKey(fg);
    if (const Image* found = sprites.find(key)) return found;
    // The icon names must exist before the lookup below.
    paintSprites();
    const Image* glyph = sprites.find(iconName);
    constexpr int kSize = 128;
    return sprites.addPaintedInBackground(key, kSize, kSize, [glyph, bg, fg](Image& image) {
        art::Painter p(image);
        // The darker disc lies 6 pixels lower than the face, so it shows as a crescent along the
        // bottom edge.
        const Color lip{bg.r * 0.72f, bg.g * 0.72f, bg.b * 0.72f, bg.a};
        p.circle({64, 68}, 58, lip);
        p.circle({64, 62}, 58, bg);
        p.circle({64, 62}, 50, Color{1, 1, 1, 0.10f});
        // Without a usable glyph the badge stays a plain disc.
        if (!glyph || glyph->width <= 0) return;
        // The glyph scaled to 60 % of the face, sampled bilinearly and tinted.
        const float size = 76, x0 = 64 - size / 2, y0 = 62 - size / 2;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Maps the pixel's centre to 0..1 across the 76-pixel square that starts at x0 =
                // 26. For x = 64, u = 38.5 / 76 = 0.507; in a glyph 128 wide gx is 64.34, so
                // columns 64 and 65 mix at 0.66 and 0.34.
                const float u = (static_cast<float>(x) + 0.5f - x0) / size, v = (static_cast<float>(y) + 0.5f - y0) / size;
                if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
                const float gx = u * static_cast<float>(glyph->width) - 0.5f, gy = v * static_cast<float>(glyph->height) - 0.5f;
                // The clamps repeat the border pixels where a sample or its neighbour would fall
                // outside the glyph.
                const int ix = std::clamp(static_cast<int>(std::floor(gx)), 0, glyph->width - 1);
                const int iy = std::clamp(static_cast<int>(std::floor(gy)), 0, glyph->height - 1);
                const int jx = std::min(ix + 1, glyph->width - 1), jy = std::min(iy + 1, glyph->height - 1);
                const float fx = std::clamp(gx - static_cast<float>(ix), 0.0f, 1.0f), fy = std::clamp(gy - static_cast<float>(iy), 0.0f, 1.0f);
                // Only the glyph's alpha is read, so a coloured icon comes out as a silhouette in
                // fg.
                const auto alphaAt = [&](int ax, int ay) { return static_cast<float>(glyph->pixel(ax, ay)[3]) / 255.0f; };
                const float a = (alphaAt(ix, iy) * (1 - fx) + alphaAt(jx, iy) * fx) * (1 - fy) +
                                (alphaAt(ix, jy) * (1 - fx) + alphaAt(jx, jy) * fx) * fy;
                if (a > 0) p.blend(x, y, Color{fg.r, fg.g, fg.b, fg.a * a});
            }
    });
}

// Loads once per program. The result of the first call is kept even if it is null, and the log and
// cache passed by later calls are not used.
const Font* SceneArt::boldFont(Log& log, const FontCache* cache) {
    if (!pictures_.boldTried) {
        pictures_.boldTried = true;
        const FontCache none;
        pictures_.bold = (cache ? *cache : none).load(Font::defaultPath().parent_path() / "DejaVuSans-Bold.ttf", 64, log);
    }
    return pictures_.bold.get();
}

AudioClipPtr SceneArt::clip(std::string_view name) {
    for (Pictures::Clip& c : pictures_.clips)
        if (c.name == name) {
            // The worker writes c.made, so it may be read only after the job is finished. Clearing
            // the ticket lets later requests return the clip without waiting.
            if (c.job) BackgroundJobs::program().finish(std::exchange(c.job, 0));
            return c.made;
        }
    // A name outside the prepared list is synthesized on every call and not kept.
    return synthesizeClip(name);
}

// The key alone decides: when it is known, make is not called, so two different shapes must never
// use one key. Callers share the returned mesh, and a change to it shows everywhere it is used.
std::shared_ptr<Mesh> SceneArt::mesh(std::string_view key, const std::function<Mesh()>& make) {
    for (const auto& m : meshes_)
        if (m.first == key) return m.second;
    auto made = std::make_shared<Mesh>(make());
    meshes_.emplace_back(std::string(key), made);
    return made;
}

// Works like mesh(), with materials in a list of their own. Changing a returned material changes
// it for every holder.
std::shared_ptr<Material> SceneArt::material(std::string_view key, const std::function<Material()>& make) {
    for (const auto& m : materials_)
        if (m.first == key) return m.second;
    auto made = std::make_shared<Material>(make());
    materials_.emplace_back(std::string(key), made);
    return made;
}

// The "plain/" prefix keeps these entries apart from glowing ones of the same colour.
std::shared_ptr<Material> SceneArt::plain(Color color) {
    return material("plain/" + colorKey(color), [color] {
        Material m;
        m.color = color;
        return m;
    });
}

std::shared_ptr<Material> SceneArt::glowing(Color color, float glow) {
    // The glow strength is part of the key, so one colour can have several strengths side by side.
    return material("glow/" + colorKey(color) + "/" + std::to_string(glow), [color, glow] {
        Material m;
        m.color = color;
        m.emissionColor = {glow, glow, glow, 1};
        m.enableKeyword("EMISSION");
        return m;
    });
}

} // namespace rr
