#pragma once
// What the game scene's ad placements pay out to: the game controller, which the game scene hands to
// its AdManager when it builds the scene.

namespace rr {

class AdRewards {
public:
    /// The main-screen chance video was watched to the end.
    virtual void mainChanceRewarded() = 0;
    /// The die-chance (revive) video was watched to the end.
    virtual void reviveRewarded() = 0;
    /// The clear screen's double-reward video was watched to the end.
    virtual void doubleRewarded() = 0;
    /// The debug panel was on at scene start: every placement uses the test identifiers.
    virtual bool adsInDebugMode() const = 0;

protected:
    ~AdRewards() = default;
};

} // namespace rr
