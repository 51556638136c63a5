// A context made on a thread of its own draws on the thread that takes it.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/render/BackgroundContext.h"
#include "engine/render/Renderer.h"

namespace rr::test {
namespace {

TEST(BackgroundContext, TheTakingThreadDrawsIntoItsFramebuffer) {
    BackgroundContext early;
    early.start(24, 12);
    std::string error;
    OffscreenContext* gl = early.take(error);
    ASSERT_TRUE(gl) << error;
    EXPECT_EQ(gl->width(), 24);
    EXPECT_EQ(gl->height(), 12);

    Log log;
    log.setEcho(false);
    Renderer renderer(log);
    ASSERT_TRUE(renderer.init(error)) << error;
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::uint8_t px[4] = {};
    ASSERT_TRUE(gl->readPixel(23, 11, px));
    EXPECT_EQ(px[0], 255);
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_EQ(px[2], 0);
    renderer.shutdown();
}

TEST(BackgroundContext, FailuresComeBackFromTake) {
    std::string error;
    BackgroundContext never;
    EXPECT_FALSE(never.take(error));
    EXPECT_NE(error.find("never started"), std::string::npos) << error;

    BackgroundContext bad;
    bad.start(0, 10);
    EXPECT_FALSE(bad.take(error));
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;

    // Started and never taken: going away waits for the thread and frees the context.
    BackgroundContext unused;
    unused.start(8, 8);
}

} // namespace
} // namespace rr::test
