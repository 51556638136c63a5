/*
 * Stops the game and covers it with a dim screen until the player taps. The first pause builds the
 * screen and later ones find it by name and switch it on again. A component on the screen's root
 * switches it off once the engine no longer holds the game.
 */
#include "game/scenes/PauseScreen.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/scenes/Icons.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiKit.h"

namespace rr {

namespace {

namespace pal = palette;

/// Above the services' ads (their canvas draws at 1000).
constexpr int kPauseSortingOrder = 2000;

// Takes the screen down in the first frame the game runs again, before that frame is drawn.
class PauseScreenCloser : public Behaviour {
public:
    void onUpdate() override {
        // Switching off the root hides all the widgets under it and leaves the object in place for
        // the next pause.
        if (!engine().held()) object().setActive(false);
    }
};

SceneObject* buildPauseScreen(Engine& engine, SceneArt& art) {
    UiKit kit{engine, art};
    SceneObject* root = engine.create(kPauseScreenName);
    auto* canvas = root->addComponent<ui::Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->sortingOrder = kPauseSortingOrder;
    SceneObject* layer = kit.fill(root, "Shade");
    kit.image(layer, pal::uiShade, nullptr, true);
    LabelStyle title = UiKit::heading(150, pal::uiYellow);
    title.outline = pal::uiInk;
    title.outlineWidth = 12;
    kit.label(root, "Title", "PAUSED", anchor::centre, {0, -90}, {1000, 200}, title);
    LabelStyle hint = UiKit::heading(64, pal::white);
    hint.outline = pal::uiInk;
    hint.outlineWidth = 5;
    kit.label(root, "Hint", "tap to go on", anchor::centre, {0, 80}, {1000, 110}, hint);
    kit.picture(root, "Tap", icon::tap, anchor::centre, {0, 260}, {160, 160});
    root->addComponent<PauseScreenCloser>();
    // The screen is looked up by name at the next pause, so it has to outlive the scene it was
    // built in.
    engine.keepOnLoad(root);
    return root;
}

} // namespace

void pauseUntilTap(Engine& engine) {
    // Held before the art is looked up, because the early return below must still leave the game
    // stopped.
    engine.holdUntilTap();
    SceneObject* screen = engine.findAny(kPauseScreenName);
    if (!screen) {
        SceneArt* art = engine.service<SceneArt>();
        if (!art) return;
        screen = buildPauseScreen(engine, *art);
    }
    // Needed for a reused screen, which the closer left inactive.
    screen->setActive(true);
}

} // namespace rr
