// The headless host on the loop every host shares (runHost): fixed frame times, the frame limit,
// a quit request and the interrupt flag end the run.

#include <gtest/gtest.h>

#include <csignal>

#include "engine/core/Engine.h"
#include "engine/host/HeadlessHost.h"

namespace rr {
namespace {

TEST(HeadlessHost, RunsFixedFramesUntilTheLimitAQuitOrAnInterrupt) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    HeadlessHost host;
    volatile std::sig_atomic_t interrupted = 0;
    EXPECT_EQ(runHost(host, engine, 6, interrupted), 6);
    EXPECT_EQ(engine.frameCount(), 6u);
    EXPECT_NEAR(engine.time(), 6 * HeadlessHost::kFrameTime, 1e-9);

    interrupted = 1;
    EXPECT_EQ(runHost(host, engine, 6, interrupted), 0);
    interrupted = 0;
    engine.quit();
    EXPECT_EQ(runHost(host, engine, -1, interrupted), 0);
    EXPECT_EQ(engine.frameCount(), 6u);
}

} // namespace
} // namespace rr
