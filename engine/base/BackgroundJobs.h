#pragma once
// Work that a frame should not wait for (pictures painted in code, sounds synthesized in code)
// handed to one worker thread of the program. A job that is needed before the worker got to it
// runs at once on the thread that needs it, so waiting never takes longer than the job itself.
// Where there are no threads (a browser build without them) jobs run when needed or one a frame.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Image.h"

namespace rr {

class BackgroundJobs {
public:
    using Job = std::function<void()>;
    using Ticket = std::uint64_t;  ///< names a job; 0 names none

    BackgroundJobs();
    /// Stops after the job that is running; jobs not started are dropped.
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    /// The program's worker, started on the first job; it runs until the program ends, so its
    /// jobs may only write into things that live as long.
    static BackgroundJobs& program();

    /// Queues the job (run in order of submission by the worker).
    Ticket submit(Job job);
    /// Returns once the job has run: runs it here if the worker has not started it.
    void finish(Ticket ticket);
    /// Runs the oldest queued job on this thread; false when none was queued.
    bool runOne();
    /// Jobs queued or running.
    std::size_t pending() const;

private:
    struct Queued {
        Ticket ticket;
        Job job;
    };
    void work();
    /// Runs a job taken off the queue here, the lock held before and after.
    void run(Queued& q, std::unique_lock<std::mutex>& lock);
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Queued> queue_;
    std::vector<Ticket> running_;
    Ticket next_ = 1;
    bool stop_ = false;
    std::thread worker_;
};

/// Paints an image on the program's worker: the image keeps its size and its pixels are written
/// by paint there; settlePixels() must come before anything reads them (main thread only), and
/// the image must be settled or live to the program's end.
void paintInBackground(Image& image, std::function<void(Image&)> paint);
/// Waits for the image's pixels if a background job is still painting them.
inline void settlePixels(const Image& image) {
    if (image.paintJob) {
        BackgroundJobs::program().finish(image.paintJob);
        image.paintJob = 0;
    }
}

} // namespace rr
