#pragma once
// The loading scene's controller: a short pause with a filling progress bar, then the game scene.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace rr {

class LoadingController : public Behaviour {
public:
    enum class LOAD_STATUS {
        NONE = 0,
        MAIN_REWARD = 1,
        DIE_REWARD = 2,
        DOUBLE_REWARD = 3,
        BANNER = 4,
        INTERSTITIAL = 5,
        SHOP_REWARD_1 = 6,
        SHOP_REWARD_2 = 7,
        DONE = 8,
        FREEZE = 9,
    };

    /// Seconds the scene waits before loading the game scene.
    static constexpr double kLoadDelay = 1.5;
    /// Seconds failLoad waits before loading the game scene.
    static constexpr double kFailLoadDelay = 1.0;

    SceneObject* slider = nullptr;  ///< the progress bar (a ui::Slider), filled over each wait; read at scene start
    LOAD_STATUS LOADING = LOAD_STATUS::NONE;
    const void* ping = nullptr;     ///< handle of a reachability ping; no ping is sent
    float pingStartTime = 0;
    std::string pingAddress;         ///< first public resolver to ping (configuration)
    std::string pingAddress2;        ///< second public resolver to ping (configuration)
    bool firstAttempt = false;
    bool secondsAttempt = false;
    float waitingTime = 2;
    int tickCount = 0;

    /// Waits 1.5 s and loads the game scene, again and again while this controller exists.
    Routine AdsLoadCoroutine();
    /// Waits 1 s, loads the game scene and marks the loading DONE.
    Routine failLoad();
    /// True when the platform reports the network reachable (false without a Network service).
    bool networkStatus() const;

    /// Share of the current wait that has passed, 0..1.
    float progress() const;

    void onStart() override;
    void onUpdate() override;

private:
    double waitStart_ = 0;
    ObjectHandle sliderHandle_{};  // the bar as found at scene start; a destroyed bar is skipped
};

} // namespace rr
