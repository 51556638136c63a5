/*
 * Alternates between waiting and loading the game scene, while each update turns the share of the
 * wait that has passed into the slider's value.
 */
#include "game/services/LoadingController.h"

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "game/names/SceneIndex.h"

namespace rr {

Routine LoadingController::loadGameScene() {
    for (;;) {
        waitStart_ = engine().time();
        co_await seconds(kLoadDelay);
        engine().loadScene(kGameScene);
    }
}

float LoadingController::progress() const {
    // 0.75 s into the 1.5 s wait gives 0.5; a late frame past the end stays at 1.
    const double t = (engine().time() - waitStart_) / kLoadDelay;
    return t <= 0 ? 0.0f : t >= 1 ? 1.0f : static_cast<float>(t);
}

void LoadingController::onStart() {
    sliderHandle_ = slider ? slider->handle() : ObjectHandle{};
    startRoutine("loadGameScene", loadGameScene());
}

void LoadingController::onUpdate() {
    SceneObject* bar = engine().resolve(sliderHandle_);
    if (auto* s = bar ? bar->getComponent<ui::Slider>() : nullptr) s->setValueWithoutNotify(progress());
}

} // namespace rr
