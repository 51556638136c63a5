/*
 * Builds the opening scene: a sky camera, clouds, the pulsing castle, the title, a progress bar
 * and a tip. Everything visible is laid out through one UiKit on a single canvas. The bar is only
 * built and set to empty here; the controller created last is handed it and takes over from there.
 */
#include "game/scenes/LoadingScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/scenes/Icons.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/UiKit.h"
#include "game/services/LoadingController.h"

namespace rr {

namespace {

namespace pal = palette;
using art::withAlpha;

// The outline grows with the text, so large and small headings keep the same look: size 150 gets
// 11.25 units, size 56 gets 4.2.
LabelStyle outlined(float size, Color color) {
    LabelStyle s = UiKit::heading(size, color);
    s.outline = pal::uiInk;
    s.outlineWidth = size * 0.075f;
    return s;
}

SceneObject* loadingBar(UiKit& kit, SceneObject* canvas) {
    SceneObject* o = kit.node(canvas, "Slider", anchor::bottom, {0, -330}, {760, 60});
    SceneObject* track = kit.fill(o, "Background");
    PanelStyle ts;
    ts.radius = 30;
    ts.top = ts.bottom = withAlpha(pal::uiInk, 0.8f);
    ts.border = pal::white;
    ts.borderWidth = 6;
    kit.panel(track, ts, Vec2{760, 60});
    SceneObject* area = kit.fill(o, "Fill Area");
    // Shrinks the area inside the track's border: 760 - 32 = 728 wide and 60 - 28 = 32 high, the
    // size the fill's panel is painted for below. Change these numbers together.
    area->getComponent<ui::RectTransform>()->sizeDelta = {-32, -28};
    SceneObject* fill = kit.fill(area, "Fill");
    PanelStyle fs;
    // Half the fill's height of 32, so its ends are half circles like the track's (30 of 60).
    fs.radius = 16;
    fs.top = lerp(pal::uiYellow, pal::white, 0.3f);
    fs.bottom = pal::uiYellow;
    kit.panel(fill, fs, Vec2{728, 32});
    auto* slider = o->addComponent<ui::Slider>();
    // The bar only shows progress, so the player must not be able to drag it.
    slider->setInteractable(false);
    slider->setFillRect(fill->getComponent<ui::RectTransform>());
    slider->setValueWithoutNotify(0);
    return o;
}

} // namespace

void buildLoadingScene(Engine& engine, SceneArt& art) {
    // Has to come before the widgets, which ask for the cloud and castle pictures by name.
    art.paintSprites();
    UiKit kit{engine, art};

    SceneObject* cam = engine.create("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<Camera>();
    camera->skyTop = pal::skyTop;
    camera->skyBottom = pal::skyBottom;

    SceneObject* canvas = engine.create("LoadingCanvas");
    canvas->addComponent<ui::Canvas>();
    struct Cloud {
        Vec2 at;
        float size, alpha;
    };
    // Clear of the tagline, whose thin white letters vanish on a cloud.
    for (const Cloud& c : {Cloud{{-330, 170}, 300, 0.8f}, Cloud{{300, 330}, 380, 0.7f}, Cloud{{-330, 1160}, 230, 0.5f},
                           Cloud{{340, 1130}, 290, 0.45f}})
        kit.picture(canvas, "Cloud", icon::cloud, anchor::top, c.at, {c.size, c.size}, withAlpha(pal::white, c.alpha));
    // Offsets grow downwards. The title block runs from the castle at -420 to the tagline at 120;
    // measured from the bottom edge, the caption at -420 stands above the bar at -330 and the tip
    // at -220 below it.
    SceneObject* logo = kit.picture(canvas, "Castle", icon::castle, anchor::centre, {0, -420}, {300, 300});
    logo->addComponent<Pulse>()->amount = 0.04f;
    kit.label(canvas, "Name", "RAMPART", anchor::centre, {0, -170}, {1000, 170}, outlined(150, pal::white));
    kit.label(canvas, "Run", "RUN!", anchor::centre, {0, -20}, {1000, 170}, outlined(150, pal::uiYellow));
    LabelStyle tag = UiKit::body(48, pal::white);
    tag.shadow = withAlpha(pal::uiInk, 0.55f);
    tag.shadowOffset = {0, 4};
    kit.label(canvas, "Tagline", "Drive up the tower. Jump the walls.", anchor::centre, {0, 120}, {1000, 70}, tag);

    SceneObject* bar = loadingBar(kit, canvas);
    kit.label(canvas, "Caption", "LOADING...", anchor::bottom, {0, -420}, {800, 80}, outlined(56, pal::white));
    LabelStyle tip = UiKit::body(40, withAlpha(pal::uiInk, 0.85f));
    kit.label(canvas, "Tip", "Tip: tap again in the air for a double jump!", anchor::bottom, {0, -220}, {1000, 60}, tip);

    auto* controller = engine.create("LoadingController")->addComponent<LoadingController>();
    // The controller takes the bar's root object, which carries the Slider component, not the
    // component itself.
    controller->slider = bar;
}

} // namespace rr
