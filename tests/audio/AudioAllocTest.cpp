// Counts heap allocations with a replaced global operator new (for this test program): playing
// prepared clips in steady-state frames must make none.

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/AllocCounter.h"

#include "tests/audio/AudioFixture.h"


namespace rr::test {
namespace {

TEST(AudioSteadyFrames, PlayingPreparedClipsAllocatesNothing) {
    AudioEngine a;
    ASSERT_TRUE(a.start(Output::DummyDriver));
    AudioSource* music = a.source("music", true);
    AudioSource* pop = a.source("pop");
    music->play();
    pop->play();  // the first play of a clip converts it to the output format
    a.frames(2);
    startCountingAllocations(CountedThreads::Every);  // the mixer runs on the driver's thread
    for (int i = 0; i < 120; ++i) {
        if (i % 10 == 0) pop->play();
        if (i == 30) music->pause();
        if (i == 60) music->unPause();
        if (i == 90) a.device.pauseAll();
        if (i == 91) a.device.resumeAll();
        a.frames(1);
        (void)music->isPlaying();
    }
    EXPECT_EQ(stopCountingAllocations(), 0);
    EXPECT_TRUE(music->isPlaying());
}

} // namespace
} // namespace rr::test
