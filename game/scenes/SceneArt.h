#pragma once
// Everything the scene builders draw with, made once per engine and shared by every scene load:
// pictures (the sprite library), widget backgrounds, meshes, materials, sound clips and the bold
// heading font. Meshes and materials are shared between the objects made from one template.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/text/Font.h"
#include "engine/text/FontCache.h"
#include "game/scenery/SpriteLibrary.h"

namespace rr {

/// A rounded widget background: a vertical gradient face over a darker lip at its bottom edge.
struct PanelStyle {
    float width = 200, height = 100;  ///< canvas units
    float radius = 30;                ///< canvas units
    Color top{1, 1, 1, 1};
    Color bottom{1, 1, 1, 1};
    Color lip{0, 0, 0, 0};            ///< colour of the bottom lip (alpha 0: none)
    float lipHeight = 0;              ///< canvas units
    Color border{0, 0, 0, 0};         ///< outline (alpha 0: none)
    float borderWidth = 0;            ///< canvas units
};

class SceneArt {
public:
    SceneArt();
    SceneArt(const SceneArt&) = delete;
    SceneArt& operator=(const SceneArt&) = delete;

    /// The pictures are painted once per program and shared by every art of it (they never
    /// change once painted), so each new game in a test or tool skips the painting. Widget
    /// backgrounds and round button faces are painted on the background worker.
    SpriteLibrary& sprites;

    /// Paints the icons and markers into the library once.
    void paintSprites();
    /// The picture for a panel style (drawn at half the canvas resolution, cached).
    const Image* panel(const PanelStyle& style);
    /// A round button face: a circle of colour bg with a darker lip and the named white icon on it
    /// tinted fg (128 x 128, cached).
    const Image* badge(std::string_view iconName, Color bg, Color fg);
    /// The bold heading font, from the cache's kept bake when there is one (cache may be null);
    /// null when it cannot be read (labels then use the engine's font).
    const Font* boldFont(Log& log, const FontCache* cache);
    /// A synthesized sound clip by name (see engine/audio/Synth.h), made once per program.
    AudioClipPtr clip(std::string_view name);
    /// A mesh made once under a key.
    std::shared_ptr<Mesh> mesh(std::string_view key, const std::function<Mesh()>& make);
    /// A shared material made once under a key.
    std::shared_ptr<Material> material(std::string_view key, const std::function<Material()>& make);
    /// A plain shared material of one colour (lit), made once per colour.
    std::shared_ptr<Material> plain(Color color);
    /// A shared material that glows: lit colour plus the colour times glow.
    std::shared_ptr<Material> glowing(Color color, float glow);

private:
    struct Pictures;
    static Pictures& programPictures();
    Pictures& pictures_;
    std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> meshes_;
    std::vector<std::pair<std::string, std::shared_ptr<Material>>> materials_;
};

} // namespace rr
