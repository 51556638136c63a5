/*
 * Exercises the job queue with real threads: the order jobs run in, who runs them, what happens to
 * waiting jobs when the queue is destroyed, and painting an image through it. Jobs are held or
 * slowed on purpose so that the outcome does not hang on thread timing. A job is submitted first
 * and then finished by its id, which either waits for it or runs it on the calling thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/base/BackgroundJobs.h"

namespace rr {
namespace {

using namespace std::chrono_literals;

TEST(BackgroundJobs, RunsJobsInOrderAndAJobNotStartedYetRunsOnTheThreadThatWaitsForIt) {
    BackgroundJobs jobs;
    // Must be set before finish(busy), or that call would never return.
    std::atomic<bool> release{false};
    std::vector<int> order;  // written by one job at a time: the first holds the worker
    const auto busy = jobs.submit([&] {
        while (!release) std::this_thread::sleep_for(1ms);
        order.push_back(1);
    });
    std::thread::id ranOn;
    const auto second = jobs.submit([&] {
        ranOn = std::this_thread::get_id();
        order.push_back(2);
    });
    const auto third = jobs.submit([&] { order.push_back(3); });
    // The worker is held by the first job, so the second runs here at once.
    jobs.finish(second);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(order, (std::vector<int>{2}));
    release = true;
    jobs.finish(busy);
    jobs.finish(third);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(jobs.pending(), 0u);
    jobs.finish(third);  // finished already: returns at once
    EXPECT_FALSE(jobs.runOne());
}

TEST(BackgroundJobs, StopsAfterTheRunningJobAndDropsTheRest) {
    std::atomic<int> ran{0};
    std::atomic<bool> started{false};
    {
        // The inner scope destroys the queue while the counters that its jobs refer to are still
        // alive.
        BackgroundJobs jobs;
        jobs.submit([&] {
            started = true;
            std::this_thread::sleep_for(20ms);
            // Counted after the sleep, so a total of 1 shows that the destructor waited for this
            // job and dropped the five behind it.
            ++ran;
        });
        for (int i = 0; i < 5; ++i) jobs.submit([&] { ++ran; });
        while (!started) std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(ran, 1);
}

TEST(BackgroundJobs, APictureIsPaintedAwayAndSettledBeforeItsPixelsAreRead) {
    const auto paint = [](Image& image) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                std::uint8_t* p = image.pixel(x, y);
                // The value varies with the position and wraps at 256: x = 63, y = 31 gives 472,
                // stored as 216.
                p[0] = static_cast<std::uint8_t>(x * 7 + y);
                p[3] = 255;
            }
    };
    Image direct(64, 32);
    paint(direct);
    Image later(64, 32);
    paintInBackground(later, paint);
    EXPECT_NE(later.paintJob, 0u);
    settlePixels(later);
    EXPECT_EQ(later.paintJob, 0u);
    EXPECT_EQ(later.width, 64);
    EXPECT_TRUE(later.rgba == direct.rgba);
}

} // namespace
} // namespace rr
