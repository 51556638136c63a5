/*
 * Builds the continue button with its label, ring and video icon, and a separate object that
 * carries the offer. The two are joined by handles: the offer gets the button, the text and the
 * ring, and a click on the button goes back to the offer.
 */
#include "game/scenes/ReviveButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/flow/ReviveOffer.h"
#include "game/scenes/Icons.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiKit.h"

namespace rr {

ReviveOffer* buildReviveOffer(UiKit& kit, SceneObject* failPanel) {
    namespace pal = palette;
    SceneObject* b = kit.button(failPanel, "Continue", anchor::centre, {0, 590}, {620, 170}, pal::uiPurple,
                                pal::uiPurpleDark, "", 0);
    SceneObject* label = kit.node(b, "Label", anchor::centre, {70, -8}, {440, 120});
    LabelStyle s = UiKit::heading(56, pal::white);
    s.outline = pal::uiInk;
    s.outlineWidth = 5;
    ui::Text* countdown = kit.text(label, "CONTINUE  5", s);
    SceneObject* ring = kit.picture(b, "Ring", icon::ring, anchor::left, {50, -8}, {100, 100}, pal::white);
    auto* img = ring->getComponent<ui::Image>();
    img->fillMethod = ui::FillMethod::Radial360;
    img->fillOrigin = ui::FillOrigin::RadialTop;
    kit.picture(b, "Video", icon::video, anchor::left, {70, -8}, {60, 60});
    // The button starts hidden. The offer sits on an object of its own, so it stays active while
    // the button is off.
    b->setActive(false);

    SceneObject* runner = kit.engine.create("ReviveOffer");
    auto* offer = runner->addComponent<ReviveOffer>();
    offer->button = b->handle();
    offer->countdown = handleOf(countdown);
    offer->ring = handleOf(img);
    // The click keeps the runner's handle and resolves it each time, so a click after the runner
    // is gone does nothing. The engine is captured by reference and must outlive the button.
    UiKit::onClick(b, [&e = kit.engine, h = runner->handle()] {
        if (SceneObject* o = e.resolve(h))
            if (auto* r = o->getComponent<ReviveOffer>()) r->click();
    });
    return offer;
}

} // namespace rr
