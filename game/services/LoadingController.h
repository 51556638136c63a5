#pragma once
// The loading scene's controller: a short pause with a filling progress bar, then the game scene.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace rr {

class LoadingController : public Behaviour {
public:
    /// Seconds the scene waits before loading the game scene.
    static constexpr double kLoadDelay = 1.5;

    SceneObject* slider = nullptr;  ///< the progress bar (a ui::Slider), filled over each wait; read at scene start

    /// Waits 1.5 s and loads the game scene, again and again while this controller exists.
    Routine loadGameScene();

    /// Share of the current wait that has passed, 0..1.
    float progress() const;

    void onStart() override;
    void onUpdate() override;

private:
    double waitStart_ = 0;
    ObjectHandle sliderHandle_{};  // the bar as found at scene start; a destroyed bar is skipped
};

} // namespace rr
