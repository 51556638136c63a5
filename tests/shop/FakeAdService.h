#pragma once
// A small ad service that keeps the contract of engine/services/Ads.h: rewarded ads load at once
// (or only when the test says so), show only when loaded, and a shown video ends when the test
// finishes it: watched to the end calls the reward handler and then the closed handler, closed
// early calls only the closed handler.

#include <memory>
#include <string>
#include <vector>

#include "engine/services/Ads.h"

namespace rr::test {

class FakeAd : public Ad {
public:
    FakeAd(AdKind kind, std::string unit, const bool& loadAtOnce) : kind_(kind), unit_(std::move(unit)), loadAtOnce_(loadAtOnce) {}
    AdKind kind() const override { return kind_; }
    const std::string& unitId() const override { return unit_; }
    void load() override {
        ++loads;
        loaded_ = loadAtOnce_;
    }
    bool isLoaded() const override { return loaded_ && !destroyed; }
    void show() override {
        if (!isLoaded()) return;
        loaded_ = false;
        showing = true;
    }
    void hide() override {}
    void destroy() override { destroyed = true; }
    /// A load that was asked for finishes now.
    void finishLoading() { loaded_ = loads > 0 && !destroyed; }

    int loads = 0;
    bool showing = false;
    bool destroyed = false;

private:
    friend class FakeAdService;
    AdKind kind_;
    std::string unit_;
    const bool& loadAtOnce_;
    bool loaded_ = false;
};

class FakeAdService : public AdService {
public:
    bool loadAtOnce = true;
    std::vector<std::shared_ptr<FakeAd>> made;

    AdHandle createRewarded(const std::string& unitId) override { return make(AdKind::Rewarded, unitId); }
    AdHandle createInterstitial(const std::string& unitId) override { return make(AdKind::Interstitial, unitId); }
    AdHandle createBanner(const std::string& unitId) override { return make(AdKind::Banner, unitId); }
    const std::string& testUnitId(AdKind) const override { return testId_; }

    /// The ad on screen, or null.
    std::shared_ptr<FakeAd> showing() const {
        for (const auto& ad : made)
            if (ad->showing) return ad;
        return nullptr;
    }
    /// Ends the video on screen; false when none is showing.
    bool finish(bool watchedToTheEnd) {
        std::shared_ptr<FakeAd> ad = showing();
        if (!ad) return false;
        ad->showing = false;
        if (watchedToTheEnd && ad->onRewardEarned) ad->onRewardEarned(AdReward{"car", 1});
        if (ad->onClosed) ad->onClosed();
        return true;
    }

private:
    AdHandle make(AdKind kind, const std::string& unitId) {
        made.push_back(std::make_shared<FakeAd>(kind, unitId, loadAtOnce));
        return made.back();
    }
    std::string testId_ = "test/rewarded";
};

} // namespace rr::test
