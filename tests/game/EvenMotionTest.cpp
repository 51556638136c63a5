// The car as drawn, on the real game scene at 60, 90 and 120 frames a second: while it rolls it
// moves in every presented frame by nearly the same step, and a tap shows in the very next
// picture, whichever frame of the rate's rhythm reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/GameRuntime.h"
#include "game/flow/GameController.h"
#include "game/scenes/Scenes.h"
#include "game/vehicle/CharacterControl.h"

namespace rr::test {
namespace {

/// One run on a tower without obstacles at a display rate: the drawn car (the car models' parent,
/// which the picture shows) in every frame once it rolls clear of the first corner.
class DrawnRun {
public:
    explicit DrawnRun(int hertz) : frameTime_(1.0 / hertz) {
        GameRuntimeDef def = defaultGameRuntimeDef();
        def.font = false;
        def.analytics = false;
        rt_ = std::make_unique<GameRuntime>(def);
        rt_->loadScene(kGameScene);
        GameController* game = rt_->game();
        if (!game) return;
        car_ = rt_->engine.resolve(game->charController);
        drawn_ = rt_->engine.resolve(game->carParent);
        for (ObjectHandle h : game->pools().obstacles())
            if (SceneObject* o = rt_->engine.resolve(h)) o->setActive(false);
        if (!car_ || !drawn_ || !rt_->press("Canvas/TapToPlay")) return;
        for (int i = 0; i < 600 && !rolling(); ++i) frame();
    }
    bool ok() const { return car_ && drawn_ && rolling(); }
    /// Rolling on the ground along the middle of a side.
    bool rolling() const {
        const float d = car_->remainingDistance();
        return car_->GetJumpState() == JumpState::Ground && car_->isReadyToRoll() && d > 4 && d < 17;
    }
    void frame() { rt_->engine.frame(frameTime_); }
    void tap() { rt_->tap(); }
    /// The drawn car after each of the next n frames.
    std::vector<Vec3> record(int n) {
        std::vector<Vec3> at;
        for (int i = 0; i < n; ++i) {
            frame();
            at.push_back(drawn_->transform().position());
        }
        return at;
    }

private:
    double frameTime_;
    std::unique_ptr<GameRuntime> rt_;
    CharacterControl* car_ = nullptr;
    SceneObject* drawn_ = nullptr;
};

class EvenMotion : public ::testing::TestWithParam<int> {};

TEST_P(EvenMotion, EveryPresentedFrameMovesTheRollingCarByNearlyTheSameStep) {
    const int hertz = GetParam();
    DrawnRun run(hertz);
    ASSERT_TRUE(run.ok());
    Vec3 last = run.record(1).back();
    std::vector<float> steps;
    for (int i = 0; i < hertz / 2 && run.rolling(); ++i) {
        const Vec3 now = run.record(1).back();
        steps.push_back(length(now - last));
        last = now;
    }
    ASSERT_GE(steps.size(), static_cast<std::size_t>(hertz / 3));
    const auto [least, most] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_GT(*least, 0.0f) << "a frame showed the car where the last one did";
    EXPECT_LT(*most, *least * 1.1f) << "uneven steps at " << hertz << " Hz: " << *least << " to " << *most;
}

TEST_P(EvenMotion, ATapShowsInTheNextPictureWhicheverFrameReadsIt) {
    const int hertz = GetParam();
    constexpr int kPhases = 3;  // the longest rhythm of steps in frames among the three rates
    constexpr int kAfter = 4;
    std::vector<Vec3> plain;
    {
        DrawnRun run(hertz);
        ASSERT_TRUE(run.ok());
        plain = run.record(kPhases + kAfter);
    }
    for (int phase = 0; phase < kPhases; ++phase) {
        DrawnRun run(hertz);
        ASSERT_TRUE(run.ok());
        run.record(phase);
        run.tap();
        const std::vector<Vec3> tapped = run.record(kAfter);
        EXPECT_EQ(tapped[0], plain[static_cast<std::size_t>(phase)])
            << "the frame that reads the tap still shows the car as without it (" << hertz << " Hz)";
        EXPECT_FALSE(tapped[1] == plain[static_cast<std::size_t>(phase + 1)])
            << "the tap read at phase " << phase << " did not show in the next picture at " << hertz << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, EvenMotion, ::testing::Values(60, 90, 120),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Hz"; });

} // namespace
} // namespace rr::test
