#pragma once
// The tower's colours: the pillar's slow hue cycle while a run plays, the background towers'
// material, and the colour theme each block of stages wears (content/color_themes.json).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/SceneObject.h"
#include "game/scenery/ColorGroup.h"

namespace rr {

class Engine;
class Material;

/// What the colours dress, found at scene start.
struct TowerColorParts {
    ObjectHandle pillar{};            ///< "Pillar": its body (child 0) and stonework (child 1)
    ObjectHandle plane{};             ///< "Plane", the island
    ObjectHandle backgroundTowers{};  ///< "Background Towers", one child per tower
    /// The lower and upper tower pieces: ramps are children 0-3 (road surface child 2), corners 4-7
    /// (road surface child 1).
    std::array<ObjectHandle, 2> pieces{};
};

class TowerColors {
public:
    explicit TowerColors(Engine& engine) : engine_(engine) {}

    /// Reads the themes from the content file; the reason when it cannot (then no theme is set).
    std::string loadThemes();
    void setParts(const TowerColorParts& parts) { parts_ = parts; }

    /// One step of the pillar hue cycle: writes the colour every sixth call, moves the hue every call.
    void stepPillarHue();
    /// Material colour of the pillar body; its stonework follows.
    void setPillarColor(Color color);
    /// Every background tower's renderer draws with this (shared) material.
    void setBackgroundTowerColor(std::shared_ptr<Material> fog);
    /// Dresses the tower in the theme of `stage`: pillar, island, roads, sky, fog, background towers,
    /// the obstacles and tower texts of the pools. A new theme whose range leaves the pillar hue
    /// outside puts it at the low end.
    void applyTheme(int stage, const std::vector<ObjectHandle>& obstacles, const std::vector<ObjectHandle>& towerTexts);

    const std::vector<ColorGroup>& themes() const { return themes_; }
    int stagesPerTheme() const { return stagesPerTheme_; }
    /// Index into themes() of the theme shown, or -1 before the first.
    int appliedTheme() const { return appliedTheme_; }
    float pillarHue() const { return hue_; }
    /// Hue change per 60 Hz frame; its sign is the direction of the cycle.
    float pillarHueChangeRate() const { return hueChangeRate_; }

private:
    static constexpr float kSaturation = 0.4f, kValue = 1;
    static constexpr int kWriteEvery = 5;  ///< calls skipped between two writes of the pillar colour

    Engine& engine_;
    TowerColorParts parts_;
    std::vector<ColorGroup> themes_;
    int stagesPerTheme_ = 5;
    int appliedTheme_ = -1;
    float hue_ = 0;
    float hueChangeRate_ = 0.0015f;
    float hueMin_ = 0, hueMax_ = 0.25f;
    int callsToWrite_ = 0;
};

} // namespace rr
