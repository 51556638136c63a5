/*
 * Flies a gem image to a counter and adds one on arrival. Enabling starts the routine, which ends
 * by switching the object off; onDisable then sets gone_, so the next flight begins with the wait
 * again.
 */
#include "game/vehicle/GemCollect.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/names/Values.h"

namespace rr {

namespace {

constexpr double kFirstWait = 0.8;
constexpr double kStep = 0.03;
constexpr float kPull = 0.12f;
constexpr float kArrived = 20;
constexpr Vec2 kAboveTarget{0, -5};  // canvas y runs down

void addOne(SceneObject* counter) {
    auto* text = counter ? counter->getComponent<ui::Text>() : nullptr;
    if (!text) return;
    // Text that is not a number counts as 0, so the counter then shows 1.
    const int shown = parseInt(text->text()).value_or(0);
    text->setText(intText(static_cast<long long>(shown) + 1));
}

} // namespace

void GemCollect::onEnable() {
    const KeyValueStore* s = engine().service<KeyValueStore>();
    // A stored 0 means sound on; without a store it plays too.
    if (!s || s->getInt(Values::sound) == 0)
        if (auto* sound = object().getComponent<AudioSource>()) sound->play();
    startRoutine("collectTarget", collectTarget());
}

void GemCollect::onDisable() { gone_ = true; }

Routine GemCollect::collectTarget() {
    // gone_ starts true, so the first flight also waits, 0.83 s in all.
    if (gone_) {
        gone_ = false;
        co_await seconds(kFirstWait);
        co_await seconds(kStep);
    }
    auto* self = object().getComponent<ui::RectTransform>();
    auto* target = targetImage ? targetImage->getComponent<ui::RectTransform>() : nullptr;
    if (!self || !target) co_return;
    // The images fly across the screen towards the counter; which way depends on where the
    // counter sits, so the arrival is judged on the side they come from.
    const float towards = target->canvasPosition().x >= self->canvasPosition().x ? 1.0f : -1.0f;
    for (;;) {
        const Vec2 g = self->canvasPosition();
        const Vec2 t = target->canvasPosition();
        // Only the x gap counts: icon at 300, image at 500 gives (300 - 500) * -1 = 200, not yet
        // arrived.
        if ((t.x - g.x) * towards < kArrived) {
            addOne(counterText);
            object().setActive(false);
            co_return;
        }
        const Vec2 aim = t + kAboveTarget;
        // Each step leaves 88 % of the gap, so the image never lands exactly; a 200 unit gap drops
        // below 20 after 19 steps.
        self->setCanvasPosition(g + (aim - g) * kPull);
        co_await seconds(kStep);
    }
}

} // namespace rr
