// The tower's colours: the pillar's slow hue cycle while a run plays, the background towers'
// material, and the colour theme each block of stages wears.

#include "game/flow/TowerColors.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "game/scenery/ColorThemeFile.h"

namespace rr {

namespace {

MeshRenderer* rendererOf(SceneObject* o) { return o ? o->getComponent<MeshRenderer>() : nullptr; }

// Colours a material that every object made from one template shares, so one write dresses all.
void tintShared(SceneObject* o, Color c) {
    if (MeshRenderer* r = rendererOf(o); r && r->sharedMaterial()) r->sharedMaterial()->color = c;
}

} // namespace

void TowerColors::stepPillarHue() {
    if (callsToWrite_ <= 0) {
        callsToWrite_ = kWriteEvery;
        setPillarColor(hsvToRgb(hue_, kSaturation, kValue));
    } else {
        callsToWrite_ -= 1;
    }
    if (hue_ > hueMax_ || hue_ < hueMin_) hueChangeRate_ = -hueChangeRate_;
    hue_ += engine_.perFrame(hueChangeRate_);
}

void TowerColors::setPillarColor(Color color) {
    SceneObject* pillar = engine_.resolve(parts_.pillar);
    if (!pillar) return;
    // The body and the stonework wear one material of their own: one write tints both, and the
    // static scenery draws them together.
    MeshRenderer* body = rendererOf(pillar->child(0));
    MeshRenderer* stonework = rendererOf(pillar->child(1));
    if (body) body->material().color = color;
    if (!stonework) return;
    if (!body)
        stonework->material().color = color;
    else if (stonework->sharedMaterial() != body->sharedMaterial())
        stonework->setSharedMaterial(body->sharedMaterial());
}

void TowerColors::setBackgroundTowerColor(std::shared_ptr<Material> fog) {
    SceneObject* towers = engine_.resolve(parts_.backgroundTowers);
    if (!towers) return;
    for (int i = 0; i < towers->childCount(); ++i)
        if (MeshRenderer* r = rendererOf(towers->child(i))) r->setSharedMaterial(fog);
}

std::string TowerColors::loadThemes() {
    ColorThemeLoad load = loadColorThemeFile(colorThemeFile());
    if (!load.ok()) return load.error;
    themes_ = std::move(load.themes);
    stagesPerTheme_ = load.stagesPerTheme;
    return {};
}

void TowerColors::applyTheme(int stage, const std::vector<ObjectHandle>& obstacles,
                             const std::vector<ObjectHandle>& towerTexts) {
    if (themes_.empty()) return;
    const int index = colorThemeForStage(stage, stagesPerTheme_, static_cast<int>(themes_.size()));
    const ColorGroup& theme = themes_[static_cast<std::size_t>(index)];
    if (index != appliedTheme_) {
        hueMin_ = theme.PillarChangeMin;
        hueMax_ = theme.PillarChangeMax;
        // The cycle starts from the theme's own pillar colour (kept inside the range: a hue outside
        // it would swing back and forth at its edge), so the run's first write does not jump.
        float hue = 0, saturation = 0, value = 0;
        rgbToHsv(theme.Pillar, hue, saturation, value);
        hue_ = std::clamp(hue, hueMin_, hueMax_);
        appliedTheme_ = index;
    }
    // The colour the cycle goes on from: a new run starts where the last one left the pillar.
    setPillarColor(hsvToRgb(hue_, kSaturation, kValue));
    if (theme.BackgroundTower) setBackgroundTowerColor(theme.BackgroundTower);
    if (MeshRenderer* plane = rendererOf(engine_.resolve(parts_.plane))) plane->material().color = theme.Plane;
    // Road surfaces (child 2 of a ramp, child 1 of a corner) and obstacle blocks share one
    // material each; the renderers the start-up and placement colour keep their own.
    for (ObjectHandle h : parts_.pieces) {
        SceneObject* piece = engine_.resolve(h);
        if (!piece) continue;
        for (int s = 0; s < 4; ++s)
            if (SceneObject* ramp = piece->child(s)) tintShared(ramp->child(2), theme.Stair);
        for (int c = 4; c < 8; ++c)
            if (SceneObject* corner = piece->child(c)) tintShared(corner->child(1), theme.Stair);
    }
    for (ObjectHandle h : obstacles)
        if (SceneObject* o = engine_.resolve(h)) tintShared(o->child(3), theme.Obstacle);
    for (ObjectHandle h : towerTexts) {
        SceneObject* t = engine_.resolve(h);
        if (auto* text = t ? t->getComponent<TextMesh>() : nullptr) text->color = theme.Text;
    }
    if (Camera* cam = findMainCamera(engine_)) {
        if (theme.SkyBox) cam->skyTop = theme.SkyBox->color;
        cam->skyBottom = theme.SkyHorizon;
    }
    if (SceneObject* settings = engine_.findAny("Render Settings"))
        if (auto* environment = settings->getComponent<RenderSettings>()) environment->fogColor = theme.SkyHorizon;
}

} // namespace rr
