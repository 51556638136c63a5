// The game's amounts given per 60 Hz frame, on the real game scene at 60 and 120 frames a second:
// the obstacle release sweep, the wheels' spin, the roll in the air and the tower's hue each
// cover the same amount per second of game time at both rates (a fast screen does not speed them up).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "game/flow/GameController.h"
#include "game/scenes/Scenes.h"
#include "game/vehicle/CharacterControl.h"

namespace rr::test {
namespace {

/// Degrees between two rotations.
float degreesBetween(Quat a, Quat b) {
    const float c = std::min(1.0f, std::abs(dot(a, b)));
    return 2.0f * std::acos(c) * 180.0f / kPi;
}

/// Amounts per second, each measured over a stretch of game time where it moves steadily.
struct Rates {
    float sweep = 0, wheel = 0, roll = 0, hue = 0;
};

/// A run on a tower without obstacles at a display rate.
class RateRun {
public:
    explicit RateRun(int hertz) : hertz_(hertz) {
        GameRuntimeDef def = defaultGameRuntimeDef();
        def.font = false;
        def.analytics = false;
        rt_ = std::make_unique<GameRuntime>(def);
        rt_->loadScene(kGameScene);
        game_ = rt_->game();
        if (!game_) return;
        car_ = rt_->engine.resolve(game_->charController);
        SceneObject* models = rt_->engine.resolve(game_->carParent);
        model_ = models ? models->child(0) : nullptr;
        wheel_ = model_ ? model_->child(1) : nullptr;
        for (ObjectHandle h : game_->pools().obstacles())
            if (SceneObject* o = rt_->engine.resolve(h)) o->setActive(false);
        started_ = car_ && wheel_ && rt_->press("Canvas/TapToPlay");
    }
    bool ok() const { return started_; }

    Rates measure() {
        Rates r;
        // The sweep starts again from 0 at each new floor: wait for the first corner's reset.
        float last = game_->tower().sweepPosition();
        bool reset = false;
        for (int i = 0; i < 6 * hertz_ && !reset; ++i) {
            frame();
            reset = game_->tower().sweepPosition() < last;
            last = game_->tower().sweepPosition();
        }
        if (!reset) return r;
        const float sweepFrom = game_->tower().sweepPosition();
        const int window = hertz_ / 4;  // a quarter second: the sweep is still short of its end
        float hue = 0;
        for (int i = 0; i < window; ++i) {
            const float h = game_->towerColors().pillarHue();
            frame();
            hue += std::abs(game_->towerColors().pillarHue() - h);
        }
        r.sweep = (game_->tower().sweepPosition() - sweepFrom) * 4;
        r.hue = hue * 4;
        r.wheel = turned(wheel_, window, [] { return true; }) * 4;

        // Roll on to the middle of a side, jump, and take the roll over the air's first quarter second.
        for (int i = 0; i < 6 * hertz_ && !midSide(); ++i) frame();
        if (!midSide()) return r;
        rt_->tap();
        for (int i = 0; i < 4 * hertz_ / 60 + 2; ++i) frame();
        if (car_->GetJumpState() == JumpState::Ground) return r;
        r.roll = turned(model_, window, [&] { return car_->GetJumpState() != JumpState::Ground; }) * 4;
        return r;
    }

private:
    void frame() { rt_->engine.frame(1.0 / hertz_); }
    bool midSide() const {
        const float d = car_->remainingDistance();
        return car_->GetJumpState() == JumpState::Ground && car_->isReadyToRoll() && d > 8 && d < 17;
    }
    /// Degrees the object turned in its parent over the next frames, summed frame by frame; 0 when
    /// going stopped holding on the way.
    template <class Going>
    float turned(SceneObject* o, int frames, Going going) {
        float sum = 0;
        for (int i = 0; i < frames; ++i) {
            const Quat before = o->transform().localRotation();
            frame();
            if (!going()) return 0;
            sum += degreesBetween(before, o->transform().localRotation());
        }
        return sum;
    }

    int hertz_;
    std::unique_ptr<GameRuntime> rt_;
    GameController* game_ = nullptr;
    CharacterControl* car_ = nullptr;
    SceneObject* model_ = nullptr;
    SceneObject* wheel_ = nullptr;
    bool started_ = false;
};

TEST(FrameRateRules, PerFrameAmountsCoverTheSameGameTimeAmountAt60And120Hz) {
    RateRun at60(60), at120(120);
    ASSERT_TRUE(at60.ok());
    ASSERT_TRUE(at120.ok());
    const Rates slow = at60.measure(), fast = at120.measure();
    struct Case {
        const char* name;
        float at60Hz, at120Hz, perSecond;
    };
    const Case cases[] = {
        {"release sweep (posX per second)", slow.sweep, fast.sweep, 0.55f * 60},
        {"wheel spin (degrees per second)", slow.wheel, fast.wheel, 40.0f * 60},
        {"roll in the air (degrees per second)", slow.roll, fast.roll, 20.0f * 60},
        {"tower hue (per second)", slow.hue, fast.hue, 0.0015f * 60},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.at60Hz, c.perSecond, c.perSecond * 0.01f) << c.name << " at 60 Hz";
        EXPECT_NEAR(c.at120Hz, c.perSecond, c.perSecond * 0.01f) << c.name << " at 120 Hz";
    }
}

} // namespace
} // namespace rr::test
