/*
 * Pins down the order of work inside one engine frame and the number of physics steps it holds.
 * Small scripts write a word to a trace from their hooks or count their calls, and the tests step
 * the engine by hand and compare. The trace is cleared between frames where a comparison should
 * cover a single frame.
 */
#include "tests/core/EngineFixture.h"

namespace rr::test {
namespace {

struct Probe : Behaviour {
    Trace* trace;
    explicit Probe(Trace* t) : trace(t) {}
    void onWake() override { trace->add("wake"); }
    void onEnable() override { trace->add("enable"); }
    // Starting a routine runs it up to its first wait, so none of the three writes a word here.
    // The end-of-frame wait comes due in this same frame, the frame wait only in the next, which
    // is why the first frame shows "routine-end" but no "routine-frame".
    void onStart() override {
        trace->add("start");
        startRoutine("afterStep", afterStep());
        startRoutine("frameWait", frameWait());
        startRoutine("endWait", endWait());
    }
    void onPhysicsStep() override { trace->add("step"); }
    void onUpdate() override { trace->add("update"); }
    void onLateUpdate() override { trace->add("late"); }

    Routine afterStep() {
        for (;;) {
            co_await nextPhysicsStep();
            trace->add("routine-step");
        }
    }
    Routine frameWait() {
        for (;;) {
            co_await nextFrame();
            trace->add("routine-frame");
        }
    }
    Routine endWait() {
        for (;;) {
            co_await endOfFrame();
            trace->add("routine-end");
        }
    }
};

using FrameOrderTest = EngineFixture;

TEST_F(FrameOrderTest, OneFrameRunsItsStagesInOrder) {
    engine.setRenderHook([&] { trace.add("render"); });
    engine.create("probe")->addComponent<Probe>(&trace);
    // Waking and enabling happen inside addComponent, before any frame; start waits for the next
    // frame.
    EXPECT_EQ(trace.joined(), "wake enable");
    trace.clear();

    // Frames of 1/60 s against steps of 0.02 s: no step in frame 1, then one in frames 2 to 6.
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(trace.joined(), "start update late render routine-end");
    trace.clear();
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(trace.joined(), "step routine-step update routine-frame late render routine-end");
    trace.clear();

    for (int i = 0; i < 4; ++i) engine.frame(1.0 / 60.0);
    EXPECT_EQ(engine.clock().physicsSteps, 5u) << "six frames of 1/60 s hold five steps of 0.02 s";
    // Compared with a tolerance because 1/60 has no exact binary form, yet the step count above
    // must still be exactly 5.
    EXPECT_NEAR(engine.time(), 0.1, 1e-12);
}

TEST_F(FrameOrderTest, LongFramesRunSeveralStepsAndElapsedTimeFollowsTheStage) {
    struct StepCounter : Behaviour {
        std::vector<double> stepDeltas, frameDeltas;
        // deltaTime depends on the stage that asks: the fixed step of 0.02 here, the whole frame's
        // length in onUpdate.
        void onPhysicsStep() override { stepDeltas.push_back(engine().deltaTime()); }
        void onUpdate() override { frameDeltas.push_back(engine().deltaTime()); }
    };
    auto* c = engine.create("c")->addComponent<StepCounter>();
    engine.frame(0.05);  // start frame: 2 steps due (0.02, 0.04)
    engine.frame(0.05);  // now at 0.10: steps at 0.06, 0.08, 0.10
    EXPECT_EQ(c->stepDeltas.size(), 5u);
    for (double d : c->stepDeltas) EXPECT_DOUBLE_EQ(d, 0.02);
    ASSERT_EQ(c->frameDeltas.size(), 2u);
    EXPECT_DOUBLE_EQ(c->frameDeltas[0], 0.05);
}

TEST_F(FrameOrderTest, CatchUpIsCappedSoASlowFrameDoesNotSpiral) {
    struct StepCounter : Behaviour {
        int steps = 0;
        void onPhysicsStep() override { ++steps; }
    };
    auto* c = engine.create("c")->addComponent<StepCounter>();
    engine.frame(5.0);  // 250 steps due
    EXPECT_EQ(c->steps, EngineSettings{}.maxPhysicsStepsPerFrame);
    engine.frame(1.0 / 60.0);
    // A frame of 1/60 s may add one step at most; a backlog carried over from the long frame would
    // add more.
    EXPECT_LE(c->steps, EngineSettings{}.maxPhysicsStepsPerFrame + 1) << "the backlog was dropped";
}

TEST_F(FrameOrderTest, ConfigurableFixedStep) {
    struct StepCounter : Behaviour {
        int steps = 0;
        void onPhysicsStep() override { ++steps; }
    };
    engine.setFixedStep(0.01);
    auto* c = engine.create("c")->addComponent<StepCounter>();
    frames(60);
    // 60 frames of 1/60 s make one second, which holds 100 steps of 0.01 s.
    EXPECT_EQ(c->steps, 100);
}

TEST_F(FrameOrderTest, ObjectsMadeDuringAFrameStartInTheNext) {
    struct Spawner : Behaviour {
        Trace* trace;
        explicit Spawner(Trace* t) : trace(t) {}
        void onUpdate() override {
            // The count is already 1 while the first frame runs, so the object is made once, in
            // that frame.
            if (engine().frameCount() == 1) engine().create("late")->addComponent<Probe>(trace);
        }
    };
    engine.create("spawner")->addComponent<Spawner>(&trace);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(trace.joined(), "wake enable") << "no update or late update in the frame it was made";
    trace.clear();
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(trace.events.front(), "start");
}

/// Writes "<object name>.<hook>" from the one frame hook each kind has.
struct OneHook : Behaviour {
    // Null until oneHook sets it, which is after addComponent has run wake and enable; a hook
    // called that early must not use note.
    Trace* trace = nullptr;
    void note(const char* hook) { trace->add(object().name() + "." + hook); }
};
struct Stepper : OneHook {
    void onPhysicsStep() override { note("step"); }
};
struct Updater : OneHook {
    void onUpdate() override { note("update"); }
};
struct LateUpdater : OneHook {
    void onLateUpdate() override { note("late"); }
};
template <class T>
T* oneHook(Engine& engine, Trace& trace, const char* name) {
    auto* b = engine.create(name)->addComponent<T>();
    b->trace = &trace;
    return b;
}

TEST_F(FrameOrderTest, EachScriptKeepsGettingTheHooksItHasInItsPlace) {
    oneHook<Updater>(engine, trace, "u1");
    auto* l1 = oneHook<LateUpdater>(engine, trace, "l1");
    // A script that overrides no hook sits among the others and must not disturb their order.
    engine.create("none")->addComponent<Behaviour>();
    oneHook<Stepper>(engine, trace, "s1");
    auto* u2 = oneHook<Updater>(engine, trace, "u2");
    const auto frame = [&] {
        trace.clear();
        // A frame as long as one fixed step holds one physics step, so "s1.step" appears in each
        // result.
        engine.frame(engine.fixedStep());
        return trace.joined();
    };
    frame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), "s1.step u1.update u2.update l1.late") << "frame " << i;

    l1->setEnabled(false);
    EXPECT_EQ(frame(), "s1.step u1.update u2.update");
    l1->setEnabled(true);
    engine.destroy(engine.find("u1"));
    // The destroy was asked for between frames, so u1 still gets this frame's update and is gone
    // from the next.
    EXPECT_EQ(frame(), "s1.step u1.update u2.update l1.late") << "destroyed at the end of the frame";
    oneHook<Updater>(engine, trace, "u3");
    u2->object().setActive(false);
    EXPECT_EQ(frame(), "s1.step u3.update l1.late");
    u2->object().setActive(true);
    // u2 runs before u3 again although it came back after u3 was added: order follows creation,
    // not activation.
    EXPECT_EQ(frame(), "s1.step u2.update u3.update l1.late") << "back in its place";
}

} // namespace
} // namespace rr::test
