/*
 * Checks how named routines start, wait, stop and disappear with their object. A script makes a
 * routine by calling a coroutine member and hands it to startRoutine, which runs the first pass at
 * once; the engine resumes it later from the frame stage its wait asks for. Tests drive frames by
 * hand and then read the host's trace, its tick count or the engine's count of running routines.
 * Names belong to one object, so stopping one leaves another object's routines alone.
 */
#include "tests/core/EngineFixture.h"

namespace rr::test {
namespace {

struct Host : Behaviour {
    Trace trace;
    int ticks = 0;

    // Takes the word by value so that the coroutine holds its own copy; a reference to the
    // caller's temporary would dangle once the routine resumes in a later frame.
    Routine once(std::string word) {
        trace.add(word + "-first");
        co_await nextFrame();
        trace.add(word + "-second");
    }
    // Counts one tick in the first pass and one per frame after that, so the growth of ticks over
    // one frame is the number of tickers running.
    Routine ticker() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Routine wait(double s) {
        co_await seconds(s);
        trace.add("waited@" + std::to_string(engine().frameCount()));
    }
    Routine stopsItself() {
        trace.add("before");
        // Stopping from inside doesn't cut the current pass short; control comes back here and the
        // routine ends at the wait below.
        stopRoutine("self");
        co_await nextFrame();
        trace.add("after");  // never reached
    }
    Routine physicsWaiter() {
        for (;;) {
            co_await nextPhysicsStep();
            trace.add("p" + std::to_string(engine().clock().physicsSteps));
        }
    }
};

struct RoutineTest : EngineFixture {
    SceneObject* obj = engine.create("host");
    Host* host = obj->addComponent<Host>();
};

TEST_F(RoutineTest, FirstPassRunsInsideStartThenResumesNextFrame) {
    host->startRoutine("a", host->once("a"));
    EXPECT_EQ(host->trace.joined(), "a-first");
    frames(1);
    EXPECT_EQ(host->trace.joined(), "a-first a-second");
    EXPECT_FALSE(host->isRoutineRunning("a"));
}

TEST_F(RoutineTest, StopByNameStopsEveryInstanceOfThatNameOnlyOnThisObject) {
    auto* other = engine.create("other")->addComponent<Host>();
    host->startRoutine("tick", host->ticker());
    host->startRoutine("tick", host->ticker());
    host->startRoutine("keep", host->ticker());
    other->startRoutine("tick", other->ticker());
    EXPECT_EQ(host->ticks, 3);
    host->stopRoutine("tick");
    EXPECT_FALSE(host->isRoutineRunning("tick"));
    EXPECT_TRUE(host->isRoutineRunning("keep"));
    frames(2);
    EXPECT_EQ(host->ticks, 5) << "only the 'keep' instance still ticks";
    EXPECT_EQ(other->ticks, 3) << "same name on another object is untouched";
}

TEST_F(RoutineTest, SecondsWaitOnGameTimeAcrossFrames) {
    // Started in frame 0's set-up at time 0: half a second is 30 frames of 1/60 s.
    host->startRoutine("w", host->wait(0.5));
    frames(29);
    EXPECT_TRUE(host->trace.events.empty());
    frames(1);
    EXPECT_EQ(host->trace.joined(), "waited@30");
    host->trace.clear();
    host->startRoutine("z", host->wait(0.0));
    EXPECT_TRUE(host->trace.events.empty()) << "a zero wait still waits for the next frame";
    frames(1);
    EXPECT_EQ(host->trace.joined(), "waited@31");
}

TEST_F(RoutineTest, PhysicsStepWaitsResumeAfterEachStep) {
    host->startRoutine("p", host->physicsWaiter());
    frames(3);  // two steps of 1/120 s in each frame of 1/60 s
    // The step count already includes the step just taken when the routine resumes, so the first
    // entry is p1, not p0.
    EXPECT_EQ(host->trace.joined(), "p1 p2 p3 p4 p5 p6");
}

TEST_F(RoutineTest, EndOfFrameWaitFromAnEndOfFramePassResumesNextFrame) {
    struct Eof : Behaviour {
        std::vector<std::uint64_t> frames;
        Routine loop() {
            for (;;) {
                // Waiting again during the end-of-frame pass must lead to the next frame; resuming
                // in the same pass would keep this loop going without end.
                co_await endOfFrame();
                frames.push_back(engine().frameCount());
            }
        }
    };
    auto* e = obj->addComponent<Eof>();
    e->startRoutine("loop", e->loop());
    frames(3);
    EXPECT_EQ(e->frames, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, StoppingItselfEndsAtItsNextWait) {
    host->startRoutine("self", host->stopsItself());
    frames(2);
    EXPECT_EQ(host->trace.joined(), "before");
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectOrAParentStopsRoutinesButDisablingDoesNot) {
    host->startRoutine("tick", host->ticker());
    host->setEnabled(false);
    frames(1);
    EXPECT_EQ(host->ticks, 2) << "a disabled script's routines go on";
    host->setEnabled(true);

    auto* child = engine.create("child", obj)->addComponent<Host>();
    child->startRoutine("tick", child->ticker());
    obj->setActive(false);
    EXPECT_FALSE(host->isRoutineRunning("tick"));
    EXPECT_FALSE(child->isRoutineRunning("tick"));
    // Activating again doesn't revive stopped routines, so the tick counts stay at 2 and 1 over
    // the next two frames.
    obj->setActive(true);
    frames(2);
    EXPECT_EQ(host->ticks, 2);
    EXPECT_EQ(child->ticks, 1);

    obj->setActive(false);
    EXPECT_FALSE(host->startRoutine("tick", host->ticker()).valid());
    EXPECT_EQ(host->ticks, 2) << "an inactive object runs no routine";
    EXPECT_TRUE(log.contains("cannot start \"tick\""));
}

TEST_F(RoutineTest, DestroyedObjectTakesItsRoutinesAlong) {
    host->startRoutine("tick", host->ticker());
    engine.destroy(obj);
    // Runs the frame at whose end the destroyed object goes, taking its routine with it.
    frames(1);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutineStartingAndStoppingOthersWhileResuming) {
    struct Chain : Behaviour {
        Trace trace;
        Routine victim() {
            for (;;) {
                co_await nextFrame();
                trace.add("victim");
            }
        }
        Routine killer() {
            co_await nextFrame();
            stopRoutine("victim");
            startRoutine("child", child());
            trace.add("killer");
        }
        Routine child() {
            trace.add("child-first");
            co_await seconds(1.0 / 60.0);
            trace.add("child-second");
        }
    };
    auto* c = obj->addComponent<Chain>();
    // The killer is started first and resumes first: it stops the victim while that one is due in
    // the same frame, so the victim's word is never traced. The child's first pass runs inside
    // startRoutine, which puts child-first ahead of killer.
    c->startRoutine("killer", c->killer());
    c->startRoutine("victim", c->victim());
    frames(2);
    EXPECT_EQ(c->trace.joined(), "child-first killer child-second");
}

// Each owner's routines are kept in a list of their own; slots freed by one owner and taken by
// another must leave every list whole.
TEST_F(RoutineTest, OwnersKeepTheirOwnRoutinesWhileSlotsAreReusedAcrossThem) {
    std::vector<Host*> hosts;
    for (int i = 0; i < 6; ++i) hosts.push_back(engine.create("h" + std::to_string(i))->addComponent<Host>());
    // Starting round by round interleaves the owners, with six routines each and 36 in total.
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < hosts.size(); ++i) {
            hosts[i]->startRoutine("tick", hosts[i]->ticker());
            hosts[i]->startRoutine(i % 2 ? "odd" : "even", hosts[i]->ticker());
        }
    hosts[1]->stopRoutine("tick");   // frees three slots spread through the table
    hosts[4]->stopAllRoutines();     // and six more
    for (int i = 0; i < 4; ++i) hosts[2]->startRoutine("late", hosts[2]->ticker());  // takes freed slots
    hosts[3]->stopRoutine("odd");
    // Taken after the starts, since first passes have ticked too; the difference then counts
    // resumed routines.
    std::vector<int> before;
    for (Host* h : hosts) before.push_back(h->ticks);
    frames(1);
    const int expected[] = {6, 3, 10, 3, 0, 6};  // running routines of each host
    for (std::size_t i = 0; i < hosts.size(); ++i)
        EXPECT_EQ(hosts[i]->ticks - before[i], expected[i]) << "host " << i;
    EXPECT_TRUE(hosts[2]->isRoutineRunning("late"));
    EXPECT_FALSE(hosts[1]->isRoutineRunning("tick"));
    EXPECT_TRUE(hosts[1]->isRoutineRunning("odd"));
    EXPECT_FALSE(hosts[3]->isRoutineRunning("odd"));
    // 36 started, minus 3, minus 6, plus 4, minus 3 leaves 28.
    EXPECT_EQ(engine.routines().runningCount(), 28u);
    hosts[2]->object().setActive(false);  // deactivating stops all ten of its routines
    EXPECT_EQ(engine.routines().runningCount(), 18u);
    EXPECT_FALSE(hosts[2]->isRoutineRunning("late"));
}

} // namespace
} // namespace rr::test
