// A steady-state frame of the engine must make no heap allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/AllocCounter.h"

#include "engine/core/Engine.h"


namespace rr {
namespace {

// Gives each object work in the physics step, the update and the late update, plus one endless
// routine for each kind of wait, so a counted frame exercises all of them.
struct Busy : Behaviour {
    float x = 0;
    int n = 0;
    void onPhysicsStep() override { transform().setLocalPosition({x += 0.01f, 0, 0}); }
    void onUpdate() override { ++n; }
    void onLateUpdate() override { transform().rotate({0, 1, 0}); }
    Routine waitSeconds() {
        for (;;) co_await seconds(0.25);
    }
    Routine waitFrame() {
        for (;;) co_await nextFrame();
    }
    Routine waitStep() {
        for (;;) co_await nextPhysicsStep();
    }
    Routine waitEnd() {
        for (;;) co_await endOfFrame();
    }
};

TEST(SteadyFrame, AllocatesNothing) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    engine.reserve(2048, 4096);
    SceneObject* root = engine.create("root");
    for (int i = 0; i < 1000; ++i) {
        // Odd objects go under root and even ones get no parent, so both kinds of transform are
        // moved.
        SceneObject* o = engine.create("o", i % 2 ? root : nullptr);
        auto* b = o->addComponent<Busy>();
        if (i % 4 == 0) b->startRoutine("s", b->waitSeconds());
        if (i % 4 == 1) b->startRoutine("f", b->waitFrame());
        if (i % 4 == 2) b->startRoutine("p", b->waitStep());
        if (i % 4 == 3) b->startRoutine("e", b->waitEnd());
    }
    // Two simulated seconds of warm-up, long enough for the 0.25 s waits to expire several times
    // before counting starts.
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60.0);
    // One tap is queued before counting, so storage taken for a first tap is not charged to the
    // steady frames.
    engine.input().queueTap({10, 10});
    test::startCountingAllocations();
    for (int i = 0; i < 600; ++i) {
        // Twenty taps fall within the 600 counted frames, so input handling is measured as well.
        if (i % 30 == 0) engine.input().queueTap({540, 960});
        engine.frame(1.0 / 60.0);
    }
    EXPECT_EQ(test::stopCountingAllocations(), 0);
    // One routine per Busy object; a lower number would mean that some had ended and the frames
    // measured less than intended.
    EXPECT_EQ(engine.routines().runningCount(), 1000u);

    // Routines that start and end again reuse their frames.
    auto* b = root->child(0)->getComponent<Busy>();
    // An uncounted round of the same size comes first, so the counted rounds can reuse what it
    // left behind.
    for (int i = 0; i < 50; ++i) b->startRoutine("again", b->waitFrame());
    b->stopRoutine("again");
    test::startCountingAllocations();
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 50; ++i) b->startRoutine("again", b->waitFrame());
        engine.frame(1.0 / 60.0);
        b->stopRoutine("again");
    }
    EXPECT_EQ(test::stopCountingAllocations(), 0) << "restarting routines";
    // The object has had 120 + 600 + 10 = 730 updates, which shows the measured frames really ran
    // its code.
    EXPECT_GT(root->child(0)->getComponent<Busy>()->n, 700);
}

}  // namespace
}  // namespace rr
