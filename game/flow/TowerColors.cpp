// The tower's colours: the pillar's slow hue cycle while a run plays, the background towers'
// material, and the colour theme each block of stages wears.

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "game/flow/GameController.h"
#include "game/scenery/ColorThemeFile.h"

namespace rr {

namespace {

MeshRenderer* rendererOf(SceneObject* o) { return o ? o->getComponent<MeshRenderer>() : nullptr; }

// Colours a material that every object made from one template shares, so one write dresses all.
void tintShared(SceneObject* o, Color c) {
    if (MeshRenderer* r = rendererOf(o); r && r->sharedMaterial()) r->sharedMaterial()->color = c;
}

} // namespace

void GameController::UpdatePillarColor() {
    if (m_pillarUpdateCount <= 0) {
        m_pillarUpdateCount = m_pillarUpdateCountMax;
        SetPillarColor(hsvToRgb(m_pillarColorHue, m_pillarColorSaturation, m_pillarColorValue));
    } else {
        m_pillarUpdateCount -= 1;
    }
    if (m_pillarColorHue > m_pillarColorHueChangeMax || m_pillarColorHue < m_pillarColorHueChangeMin)
        m_pillarColorHueChangeRate = -m_pillarColorHueChangeRate;
    m_pillarColorHue += engine().perFrame(m_pillarColorHueChangeRate);
}

void GameController::SetPillarColor(Color color) {
    SceneObject* pillar = live(m_pillar);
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

void GameController::SetBackgroundTowerColor(std::shared_ptr<Material> fog) {
    SceneObject* towers = live(m_backgroundTowers);
    if (!towers) return;
    for (int i = 0; i < towers->childCount(); ++i)
        if (MeshRenderer* r = rendererOf(towers->child(i))) r->setSharedMaterial(fog);
}

std::string GameController::loadColorThemes() {
    if (!m_colorGroups.empty()) return {};
    ColorThemeLoad load = loadColorThemeFile(colorThemeFile());
    if (!load.ok()) return load.error;
    m_colorGroups = std::move(load.themes);
    m_stagesPerColorGroup = load.stagesPerTheme;
    return {};
}

void GameController::ApplyColorTheme() {
    if (m_colorGroups.empty()) return;
    const int index = colorThemeForStage(game_stage, m_stagesPerColorGroup, static_cast<int>(m_colorGroups.size()));
    const ColorGroup& theme = m_colorGroups[static_cast<std::size_t>(index)];
    if (index != m_appliedColorGroup) {
        m_pillarColorHueChangeMin = theme.PillarChangeMin;
        m_pillarColorHueChangeMax = theme.PillarChangeMax;
        // The cycle starts from the theme's own pillar colour (kept inside the range: a hue outside
        // it would swing back and forth at its edge), so the run's first write does not jump.
        float hue = 0, saturation = 0, value = 0;
        rgbToHsv(theme.Pillar, hue, saturation, value);
        m_pillarColorHue = std::clamp(hue, m_pillarColorHueChangeMin, m_pillarColorHueChangeMax);
        m_appliedColorGroup = index;
    }
    // The colour the cycle goes on from: a new run starts where the last one left the pillar.
    SetPillarColor(hsvToRgb(m_pillarColorHue, m_pillarColorSaturation, m_pillarColorValue));
    if (theme.BackgroundTower) SetBackgroundTowerColor(theme.BackgroundTower);
    if (MeshRenderer* plane = rendererOf(live(m_plane))) plane->material().color = theme.Plane;
    // Road surfaces (child 2 of a ramp, child 1 of a corner) and obstacle blocks share one
    // material each; the renderers the start-up and placement colour keep their own.
    for (ObjectHandle h : {m_stair1, m_stair2}) {
        SceneObject* piece = live(h);
        if (!piece) continue;
        for (int s = 0; s < 4; ++s)
            if (SceneObject* ramp = piece->child(s)) tintShared(ramp->child(2), theme.Stair);
        for (int c = 4; c < 8; ++c)
            if (SceneObject* corner = piece->child(c)) tintShared(corner->child(1), theme.Stair);
    }
    for (ObjectHandle h : m_obstaclePool)
        if (SceneObject* o = live(h)) tintShared(o->child(3), theme.Obstacle);
    for (ObjectHandle h : m_towerTextPool) {
        SceneObject* t = live(h);
        if (auto* text = t ? t->getComponent<TextMesh>() : nullptr) text->color = theme.Text;
    }
    if (Camera* cam = findMainCamera(engine())) {
        if (theme.SkyBox) cam->skyTop = theme.SkyBox->color;
        cam->skyBottom = theme.SkyHorizon;
    }
    if (SceneObject* settings = engine().findAny("Render Settings"))
        if (auto* environment = settings->getComponent<RenderSettings>()) environment->fogColor = theme.SkyHorizon;
}

} // namespace rr
