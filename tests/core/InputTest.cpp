/*
 * Checks how queued events become the state a script sees during a frame. Events are queued
 * between frames and show up when the engine runs the next one; a touch then steps through its
 * phases, while typed text and key presses last a single frame. The last test drives a LocalClock
 * from the engine's time instead.
 */
#include "tests/core/EngineFixture.h"
#include "engine/core/LocalClock.h"

namespace rr::test {
namespace {

struct InputTest : EngineFixture {
    // Bound to the engine of the base fixture, which is built before this member.
    Input& in = engine.input();
    // Lists the touches in index order, such as "0:moved 1:began". The names are indexed by the
    // phase's number, so they must keep the order of TouchPhase.
    std::string phases() {
        std::string s;
        for (int i = 0; i < in.touchCount(); ++i) {
            static const char* names[] = {"began", "moved", "stationary", "ended", "cancelled"};
            if (!s.empty()) s += ' ';
            s += std::to_string(in.touch(i).fingerId) + ":" + names[static_cast<int>(in.touch(i).phase)];
        }
        return s;
    }
};

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    in.queueTouchDown(0, {10, 20});
    frames(1);
    EXPECT_EQ(phases(), "0:began");
    frames(1);
    EXPECT_EQ(phases(), "0:stationary");
    in.queueTouchMove(0, {15, 25});
    in.queueTouchDown(1, {100, 100});
    frames(1);
    EXPECT_EQ(phases(), "0:moved 1:began");
    EXPECT_EQ(in.touch(0).position.x, 15);
    in.queueTouchUp(0, {15, 25});
    // The last argument turns the lift into a cancel.
    in.queueTouchUp(1, {100, 100}, true);
    frames(1);
    EXPECT_EQ(phases(), "0:ended 1:cancelled");
    frames(1);
    EXPECT_EQ(phases(), "");
}

TEST_F(InputTest, ATapIsSeenBeganThenEnded) {
    // The tap's down and up are queued together, but the end is held back a frame so that a script
    // looking once per frame sees both.
    in.queueTap({540, 960});
    frames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    frames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    frames(1);
    EXPECT_EQ(in.touchCount(), 0);

    // Down and up within one frame still shows the press first.
    in.queueTouchDown(3, {1, 1});
    in.queueTouchUp(3, {1, 1});
    frames(1);
    EXPECT_EQ(phases(), "3:began");
    frames(1);
    EXPECT_EQ(phases(), "3:ended");
}

TEST_F(InputTest, BackKeyPressedOnlyInTheFrameItWentDown) {
    in.queueBackDown();
    frames(1);
    EXPECT_TRUE(in.backPressed());
    EXPECT_TRUE(in.backHeld());
    in.queueBackDown();  // key repeat while held
    frames(1);
    EXPECT_FALSE(in.backPressed());
    EXPECT_TRUE(in.backHeld());
    in.queueBackUp();
    frames(1);
    EXPECT_FALSE(in.backHeld());
}

TEST_F(InputTest, TypedTextLastsOneFrameAndFloodsAreCut) {
    in.queueText("abc");
    in.queueEditKey(true, false);
    frames(1);
    EXPECT_EQ(in.typedText(), "abc");
    EXPECT_TRUE(in.enterPressed());
    frames(1);
    EXPECT_EQ(in.typedText(), "");
    EXPECT_FALSE(in.enterPressed());
    for (int i = 0; i < 200; ++i) in.queueTap({1, 1});
    frames(1);
    EXPECT_EQ(in.touchCount(), Input::kMaxTouches) << "extra touches are dropped, never grown";
}

TEST_F(InputTest, FixedLocalClockAdvancesWithGameTime) {
    LocalClock clock(engine.clock());
    clock.startAt(DateTime::fromParts(2026, 12, 31, 23, 59, 59));
    // 120 frames are two seconds, enough to carry the clock over midnight and into the new year.
    frames(120);
    EXPECT_EQ(clock.now().format(), "2027-01-01 00:00:01");
}

} // namespace
} // namespace rr::test
