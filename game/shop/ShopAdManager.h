#pragma once
// The shop's two rewarded videos, one per special car: car 10 unlocks on its second watched
// video, car 11 on its third. Each video is requested when the shop starts, again after every
// view and again at the next press of its button after a request that found no video; the
// counters live in "VC_0" and "VC_1", ownership in "UNLOCK_C10" and "UNLOCK_C11".

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/services/Ads.h"

namespace rr {

class ShopController;

class ShopAdManager : public Behaviour {
public:
    SceneObject* shopLogic = nullptr;  ///< scene: holds the ShopController
    std::string adUnitId;              ///< the shop placement's identifier, for both videos
    static AdHandle oneVideo;          ///< the video toward car 10
    static AdHandle twoVideo;          ///< the video toward car 11

    /// A rewarded ad for the unit with the handlers of video 0 or 1 (none for another number),
    /// loading. Null when the game has no ad service.
    AdHandle createRewardAds(const std::string& adUnit, int number);
    void showRewardOne();
    void showRewardTwo();
    bool isLoadReward1() const;
    bool isLoadReward2() const;
    void handleOneButtonRewardEarn(const AdReward& reward);
    void handleTwoButtonRewardEarn(const AdReward& reward);
    void handleOneButtonAdsClosed();
    void handleTwoButtonAdsClosed();
    /// Debug: one view's reward toward car 10 / car 11 without a video.
    void testShot1();
    void testShot2();

    void onStart() override;
    /// The videos outlive the scene in their slots; their handlers must not reach this one.
    void onDestroy() override;

private:
    void rewardSpecialCar(int specialIndex);
    void showReward(const AdHandle& video, int number);
    ShopController* shop_ = nullptr;  // looked up at scene start
    AdHandle retired_;  // the video whose closed handler is running, released with the next one
    bool loadFailed_[2] = {false, false};  // per video: its last request found none
};

} // namespace rr
