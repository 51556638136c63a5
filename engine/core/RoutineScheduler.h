#pragma once
// Owns every running timed routine and resumes them at the points of the frame they wait for.
// Resuming allocates nothing once the wait lists have grown to their working size.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"

namespace rr {

class Behaviour;

/// Refers to one running routine; stale once it ends or is stopped.
struct RoutineId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    bool valid() const { return slot != UINT32_MAX; }
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine owned by a behaviour and runs it at once up to its first wait.
    /// Returns an invalid id when the routine finished in its first pass.
    RoutineId start(Behaviour* owner, std::string_view name, Routine routine);
    /// Stops every running routine of this name on this owner.
    void stop(Behaviour* owner, std::string_view name);
    void stop(RoutineId id);
    void stopAll(Behaviour* owner);

    bool isRunning(RoutineId id) const;
    int countRunning(const Behaviour* owner, std::string_view name) const;
    std::size_t runningCount() const { return running_; }

    /// Frame loop entry points.
    void resumeAfterPhysicsStep();
    void resumeTimed();       ///< seconds and next-frame waits
    void resumeEndOfFrame();

    /// Grows the internal lists so that this many routines can wait without allocating.
    void reserve(std::size_t routines);

private:
    struct Slot {
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        std::string name;
        std::uint32_t generation = 0;
        WaitKind wait = WaitKind::None;
        double resumeAt = 0.0;
        std::uint64_t mark = 0;
        std::uint32_t ownerPrev = UINT32_MAX;  ///< the owner's other routines, so stopping them is
        std::uint32_t ownerNext = UINT32_MAX;  ///< as quick as the owner has routines
        bool live = false;
        bool resuming = false;
        bool cancelled = false;
    };

    void resume(RoutineId id);
    void file(std::uint32_t slot);
    void release(std::uint32_t slot);
    void linkToOwner(std::uint32_t slot);
    void unlinkFromOwner(std::uint32_t slot);
    void cancel(std::uint32_t slot);
    bool current(RoutineId id) const;
    void resumeList(std::vector<RoutineId>& live, std::vector<RoutineId>& processing,
                    bool (RoutineScheduler::*ready)(const Slot&) const);
    bool timedReady(const Slot& s) const;
    bool physicsReady(const Slot& s) const;
    bool alwaysReady(const Slot&) const { return true; }

    const Clock& clock_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<RoutineId> timed_, physics_, endOfFrame_;
    std::vector<RoutineId> timedProcessing_, physicsProcessing_, endProcessing_;
    std::size_t running_ = 0;
};

} // namespace rr
