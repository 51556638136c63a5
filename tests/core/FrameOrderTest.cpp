/*
 * Pins down the order in which an engine frame calls script hooks, resumes routines, steps the
 * world and renders, and how many physics steps a frame of a given length holds. Scripts, routines
 * and hooks append words to a shared trace; a test compares the joined words with the expected
 * sequence and clears the trace between frames. Other tests count steps or record delta times
 * instead. Adding a component reports its wake and enable at once, while its start waits for the
 * next frame.
 */
#include "tests/core/EngineFixture.h"

namespace rr::test {
namespace {

struct Probe : Behaviour {
    Trace* trace;
    explicit Probe(Trace* t) : trace(t) {}
    void onWake() override { trace->add("wake"); }
    void onEnable() override { trace->add("enable"); }
    void onStart() override {
        trace->add("start");
        // Each of the three routines runs up to its first wait inside startRoutine, before it has
        // traced anything, so its word shows up only after the engine resumes it.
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
    EXPECT_EQ(trace.joined(), "wake enable");
    trace.clear();

    // Frames of 1/60 s hold two steps of 1/120 s each, the first frame too.
    engine.frame(1.0 / 60.0);
    // The word routine-frame is absent here because that wait began in this frame's start and ends
    // in the next frame.
    EXPECT_EQ(trace.joined(), "start step routine-step step routine-step update late render routine-end");
    trace.clear();
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(trace.joined(), "step routine-step step routine-step update routine-frame late render routine-end");
    trace.clear();

    for (int i = 0; i < 4; ++i) engine.frame(1.0 / 60.0);
    EXPECT_EQ(engine.clock().physicsSteps, 12u) << "six frames of 1/60 s hold twelve steps of 1/120 s";
    EXPECT_NEAR(engine.time(), 0.1, 1e-12);
}

/// Writes what the frame loop asks of the world into the trace.
struct WorldProbe : SteppedWorld {
    Trace* trace = nullptr;
    std::vector<double> blends;
    // The comparison is exact: a step of another length writes "world?" and breaks the expected
    // sequence.
    void step(double dt) override { trace->add(dt == 1.0 / 120.0 ? "world" : "world?"); }
    void holdStill() override { trace->add("hold"); }
    void present(double blend) override {
        trace->add("present");
        blends.push_back(blend);
    }
};

TEST_F(FrameOrderTest, TheWorldStepsAfterEveryScriptsStepAndIsShownBeforeTheUpdates) {
    WorldProbe world;
    world.trace = &trace;
    // The engine keeps a pointer to this local object, so the test detaches it with
    // setWorld(nullptr) before it goes out of scope.
    engine.setWorld(&world);
    engine.create("probe")->addComponent<Probe>(&trace);
    // This frame holds the one-time start, so it is run and cleared before a sequence is compared.
    frames(1);
    trace.clear();
    frames(1);
    EXPECT_EQ(trace.joined(), "step world routine-step step world routine-step present update routine-frame late routine-end");

    // Held still: the steps still run, the world stands.
    bool running = false;
    // The lambda captures running by reference, so setting it to true later lets the world step
    // again without another call here.
    engine.setWorldStepCondition([&] { return running; });
    trace.clear();
    frames(1);
    EXPECT_EQ(trace.joined(), "step hold routine-step step hold routine-step present update routine-frame late routine-end");
    running = true;
    trace.clear();
    frames(1);
    EXPECT_EQ(trace.events[1], "world");
    engine.setWorld(nullptr);
}

TEST_F(FrameOrderTest, EveryFrameAtSixtyNinetyAndOneHundredTwentyHertzTakesAStepAndIsShownAtItsOwnTime) {
    struct StepCounter : Behaviour {
        int steps = 0;
        void onPhysicsStep() override { ++steps; }
    };
    struct Case {
        int hertz;
        std::vector<int> steps;       // in each of the first frames
        std::vector<double> blends;   // how far through the last step each frame is shown
    };
    // At 90 Hz a frame lasts 4/3 of a step, and steps run until they reach or pass the frame's
    // end. Frame 1 ends at 1.33 steps, so two run and it is shown 1/3 into the second; frame 2
    // ends at 2.67, so one more runs and the blend is 2/3; frame 3 ends on step 4 with blend 1,
    // and the pattern repeats.
    const Case cases[] = {
        {60, {2, 2, 2}, {1, 1, 1}},
        {90, {2, 1, 1, 2, 1, 1}, {1.0 / 3, 2.0 / 3, 1, 1.0 / 3, 2.0 / 3, 1}},
        {120, {1, 1, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        Engine e{quietLog(log)};
        WorldProbe world;
        Trace t;
        world.trace = &t;
        e.setWorld(&world);
        auto* counter = e.create("c")->addComponent<StepCounter>();
        int due = -1;
        // Runs before the frame's steps, so physicsStepsDue has to predict the count that the
        // script sees afterwards.
        e.setFrameStartHook([&] { due = e.physicsStepsDue(); });
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const int before = counter->steps;
            e.frame(1.0 / c.hertz);
            EXPECT_EQ(counter->steps - before, c.steps[i]) << c.hertz << " Hz, frame " << i + 1;
            EXPECT_NEAR(world.blends.back(), c.blends[i], 1e-9) << c.hertz << " Hz, frame " << i + 1;
            EXPECT_EQ(due, c.steps[i]) << "foretold at the frame's start, " << c.hertz << " Hz";
        }
        e.setWorld(nullptr);
    }
}

TEST_F(FrameOrderTest, LongFramesRunSeveralStepsAndElapsedTimeFollowsTheStage) {
    struct StepCounter : Behaviour {
        std::vector<double> stepDeltas, frameDeltas;
        // deltaTime depends on the stage that asks: here it is the step length, 0.02, and in
        // onUpdate the frame length, 0.05.
        void onPhysicsStep() override { stepDeltas.push_back(engine().deltaTime()); }
        void onUpdate() override { frameDeltas.push_back(engine().deltaTime()); }
    };
    engine.setFixedStep(0.02);
    auto* c = engine.create("c")->addComponent<StepCounter>();
    engine.frame(0.05);  // steps run up to 0.06, past the frame's 0.05
    EXPECT_EQ(c->stepDeltas.size(), 3u);
    engine.frame(0.05);  // now at 0.10: steps at 0.08 and 0.10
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
    engine.frame(5.0);  // 600 steps due
    // The cap is read from the default settings, so the test follows a change of it as long as it
    // stays below 600.
    EXPECT_EQ(c->steps, EngineSettings{}.maxPhysicsStepsPerFrame);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(c->steps, EngineSettings{}.maxPhysicsStepsPerFrame + 2) << "the backlog was dropped";
}

TEST_F(FrameOrderTest, ConfigurableFixedStep) {
    struct StepCounter : Behaviour {
        int steps = 0;
        void onPhysicsStep() override { ++steps; }
    };
    engine.setFixedStep(0.01);
    auto* c = engine.create("c")->addComponent<StepCounter>();
    // Sixty frames make 1 s, which holds 100 steps of 0.01 s, spread as 2, 2, 1 over three frames.
    frames(60);
    EXPECT_EQ(c->steps, 100);
}

TEST_F(FrameOrderTest, ObjectsMadeDuringAFrameStartInTheNext) {
    struct Spawner : Behaviour {
        Trace* trace;
        explicit Spawner(Trace* t) : trace(t) {}
        void onUpdate() override {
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
    // Set after addComponent returns, which is early enough because these kinds note nothing until
    // a frame runs their hook.
    b->trace = &trace;
    return b;
}

TEST_F(FrameOrderTest, EachScriptKeepsGettingTheHooksItHasInItsPlace) {
    oneHook<Updater>(engine, trace, "u1");
    auto* l1 = oneHook<LateUpdater>(engine, trace, "l1");
    engine.create("none")->addComponent<Behaviour>();
    oneHook<Stepper>(engine, trace, "s1");
    auto* u2 = oneHook<Updater>(engine, trace, "u2");
    const auto frame = [&] {
        trace.clear();
        // A frame as long as one fixed step holds one step, so s1.step appears once.
        engine.frame(engine.fixedStep());
        return trace.joined();
    };
    frame();
    // Stages set the order between hooks and creation order decides within a stage, so u1 comes
    // before u2 and l1 comes last although it was made second.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), "s1.step u1.update u2.update l1.late") << "frame " << i;

    l1->setEnabled(false);
    EXPECT_EQ(frame(), "s1.step u1.update u2.update");
    l1->setEnabled(true);
    engine.destroy(engine.find("u1"));
    EXPECT_EQ(frame(), "s1.step u1.update u2.update l1.late") << "destroyed at the end of the frame";
    oneHook<Updater>(engine, trace, "u3");
    u2->object().setActive(false);
    EXPECT_EQ(frame(), "s1.step u3.update l1.late");
    u2->object().setActive(true);
    EXPECT_EQ(frame(), "s1.step u2.update u3.update l1.late") << "back in its place";
}

} // namespace
} // namespace rr::test
