/*
 * Runs queued jobs on one worker thread, or on the thread that calls finish() or runOne(). Each
 * path takes a job off queue_ under the mutex and hands it to run(). wake_ tells the worker of a
 * new job or the stop; done_ tells finish() that a job has ended.
 */
#include "engine/base/BackgroundJobs.h"

#include <algorithm>

namespace rr {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

} // namespace

BackgroundJobs::BackgroundJobs() { running_.reserve(4); }  // waiting for a job allocates nothing

BackgroundJobs::~BackgroundJobs() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

BackgroundJobs& BackgroundJobs::program() {
    // Never destroyed, so leaving the program never waits for a job (the program's jobs paint and
    // synthesize into things that are never destroyed either).
    static BackgroundJobs* jobs = new BackgroundJobs;
    return *jobs;
}

BackgroundJobs::Ticket BackgroundJobs::submit(Job job) {
    Ticket ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = next_++;
        queue_.push_back({ticket, std::move(job)});
        // Started under the lock, so two submitters cannot both start the worker. Without threads
        // the job stays queued until finish() or runOne() takes it.
        if (kThreads && !worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
    return ticket;
}

// A queued job runs here, even ahead of older ones; a running one is waited for. A ticket in
// neither list, such as 0 or a finished job's, returns at once.
void BackgroundJobs::finish(Ticket ticket) {
    std::unique_lock lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [ticket](const Queued& q) { return q.ticket == ticket; });
    if (queued != queue_.end()) {
        Queued q = std::move(*queued);
        queue_.erase(queued);
        run(q, lock);
        return;
    }
    done_.wait(lock, [&] { return std::find(running_.begin(), running_.end(), ticket) == running_.end(); });
}

bool BackgroundJobs::runOne() {
    std::unique_lock lock(mutex_);
    if (queue_.empty()) return false;
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    run(q, lock);
    return true;
}

void BackgroundJobs::run(Queued& q, std::unique_lock<std::mutex>& lock) {
    // Listed before the lock is released, so finish() cannot miss a job that has left the queue
    // but not ended.
    running_.push_back(q.ticket);
    lock.unlock();
    q.job();
    lock.lock();
    running_.erase(std::find(running_.begin(), running_.end(), q.ticket));
    done_.notify_all();
}

std::size_t BackgroundJobs::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_.size();
}

void BackgroundJobs::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Queued q = std::move(queue_.front());
        queue_.pop_front();
        run(q, lock);
    }
}

void paintInBackground(Image& image, std::function<void(Image&)> paint) {
    Image* target = &image;
    // The job holds a bare pointer, so the image must stay at this address until it is settled.
    image.paintJob = BackgroundJobs::program().submit([target, paint = std::move(paint)] { paint(*target); });
}

} // namespace rr
