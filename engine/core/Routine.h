#pragma once
// Timed routines: C++20 coroutines that a behaviour starts by name and the frame loop resumes.
//
//   Routine blink() { for (;;) { flip(); co_await seconds(0.5); } }
//   startRoutine("blink", blink());
//
// A routine runs at once, inside startRoutine, up to its first wait.

#include <coroutine>
#include <exception>

#include "engine/core/RoutineFrames.h"

namespace rr {

enum class WaitKind : unsigned char {
    None,          ///< not waiting (running, or finished)
    Seconds,       ///< a number of seconds of game time
    NextFrame,     ///< the frame after the one that waited
    PhysicsStep,   ///< right after the next physics step
    EndOfFrame,    ///< after rendering, at the end of the frame
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double waitSeconds = 0.0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        static void* operator new(std::size_t size) { return allocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { releaseRoutineFrame(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    /// Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

/// Awaitable that records what the routine waits for; the scheduler files it accordingly.
struct WaitFor {
    WaitKind kind;
    double secondsToWait = 0.0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().waitSeconds = secondsToWait;
    }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of game time (resumes in the first later frame at or past that time).
inline WaitFor seconds(double s) { return {WaitKind::Seconds, s}; }
/// Waits for the next frame.
inline WaitFor nextFrame() { return {WaitKind::NextFrame}; }
/// Waits until right after the next physics step.
inline WaitFor nextPhysicsStep() { return {WaitKind::PhysicsStep}; }
/// Waits for the end of the current frame (after rendering); from an end-of-frame pass, the next one.
inline WaitFor endOfFrame() { return {WaitKind::EndOfFrame}; }

} // namespace rr
