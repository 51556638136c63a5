/*
 * Keeps each started routine in a slot and moves it between wait lists until it ends. start fills
 * a slot and runs the routine at once; when it suspends, file reads the wait from its promise and
 * puts an id on the timed, physics or end-of-frame list. The frame loop's entry points hand those
 * lists to resumeList, which resumes what is ready. An id pairs a slot with a generation that
 * release raises, so entries left behind by a stopped routine are recognised as stale and dropped.
 * A routine stopped while it runs is only marked, then released when it suspends.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Behaviour.h"

namespace rr {

namespace {
// Frame times add up in steps of 1/60, which are not exact in binary; a wait that lands on a frame
// boundary must still resume on that frame.
constexpr double kTimeSlack = 1e-7;
// The longest routine name a slot holds without asking for memory.
constexpr std::size_t kNameRoom = 47;
} // namespace

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : slots_)
        if (s.live && s.handle) s.handle.destroy();
}

void RoutineScheduler::reserve(std::size_t routines) {
    slots_.reserve(routines);
    freeSlots_.reserve(routines);
    // resumeList swaps each list with its processing twin, so both buffers need the room.
    for (auto* v : {&timed_, &physics_, &endOfFrame_, &timedProcessing_, &physicsProcessing_, &endProcessing_})
        v->reserve(routines);
}

RoutineId RoutineScheduler::start(Behaviour* owner, std::string_view name, Routine routine) {
    if (!routine.valid()) return {};
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Room for any routine name, so a reused slot never grows its name later.
        slots_.back().name.reserve(kNameRoom);
        // Every slot may be free at once later; grow the free list now, while growing anyway.
        if (freeSlots_.capacity() < slots_.capacity()) freeSlots_.reserve(slots_.capacity());
    }
    Slot& s = slots_[index];
    s.handle = routine.release();
    s.owner = owner;
    s.name.assign(name);
    s.wait = WaitKind::None;
    s.live = true;
    s.resuming = false;
    s.cancelled = false;
    ++running_;
    if (owner) {
        ++owner->routineCount_;
        linkToOwner(index);
    }
    // The id is taken before the first pass, because that pass may start other routines and move
    // slots_, which leaves s dangling. If the routine finishes in it, release raises the
    // generation and this id no longer matches.
    RoutineId id{index, s.generation};
    resume(id);
    return isRunning(id) ? id : RoutineId{};
}

bool RoutineScheduler::current(RoutineId id) const {
    return id.slot < slots_.size() && slots_[id.slot].live && slots_[id.slot].generation == id.generation;
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    return current(id) && !slots_[id.slot].cancelled;
}

int RoutineScheduler::countRunning(const Behaviour* owner, std::string_view name) const {
    int n = 0;
    if (!owner) {
        for (const auto& s : slots_)
            if (s.live && !s.cancelled && !s.owner && s.name == name) ++n;
        return n;
    }
    // release unlinks a slot from its owner, so the chain holds live slots and needs no live test.
    for (std::uint32_t i = owner->firstRoutine_; i != UINT32_MAX; i = slots_[i].ownerNext)
        if (!slots_[i].cancelled && slots_[i].name == name) ++n;
    return n;
}

void RoutineScheduler::linkToOwner(std::uint32_t index) {
    Slot& s = slots_[index];
    s.ownerPrev = UINT32_MAX;
    s.ownerNext = s.owner->firstRoutine_;
    if (s.ownerNext != UINT32_MAX) slots_[s.ownerNext].ownerPrev = index;
    s.owner->firstRoutine_ = index;
}

void RoutineScheduler::unlinkFromOwner(std::uint32_t index) {
    Slot& s = slots_[index];
    // No predecessor means this slot is the head of the chain, so the owner's firstRoutine_ has to
    // move on instead.
    if (s.ownerPrev != UINT32_MAX)
        slots_[s.ownerPrev].ownerNext = s.ownerNext;
    else
        s.owner->firstRoutine_ = s.ownerNext;
    if (s.ownerNext != UINT32_MAX) slots_[s.ownerNext].ownerPrev = s.ownerPrev;
    s.ownerPrev = s.ownerNext = UINT32_MAX;
}

void RoutineScheduler::resume(RoutineId id) {
    Slot* s = &slots_[id.slot];
    s->resuming = true;
    s->wait = WaitKind::None;
    Routine::Handle h = s->handle;
    h.resume();
    // The routine may have started others, so the slot table may have moved.
    s = &slots_[id.slot];
    s->resuming = false;
    // cancel leaves a resuming slot in place, so id.slot still belongs to this routine here even
    // if it stopped itself.
    if (s->cancelled || h.done()) {
        release(id.slot);
        return;
    }
    file(id.slot);
}

void RoutineScheduler::file(std::uint32_t index) {
    Slot& s = slots_[index];
    const auto& p = s.handle.promise();
    s.wait = p.wait;
    RoutineId id{index, s.generation};
    switch (p.wait) {
    case WaitKind::Seconds:
        // A wait of 0.5 begun at time 2.0 is due at 2.5; the frame number is kept too, for
        // timedReady.
        s.resumeAt = clock_.time + p.waitSeconds;
        s.mark = clock_.frame;
        timed_.push_back(id);
        break;
    case WaitKind::NextFrame:
        s.resumeAt = clock_.time;
        s.mark = clock_.frame;
        timed_.push_back(id);
        break;
    case WaitKind::PhysicsStep:
        s.mark = clock_.physicsSteps;
        physics_.push_back(id);
        break;
    case WaitKind::EndOfFrame:
        endOfFrame_.push_back(id);
        break;
    case WaitKind::None:
        // Suspended on something that is not one of our waits: it would never resume, so end it.
        release(index);
        break;
    }
}

void RoutineScheduler::release(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.live) return;
    if (s.handle) s.handle.destroy();
    s.handle = nullptr;
    if (s.owner) {
        --s.owner->routineCount_;
        unlinkFromOwner(index);
    }
    s.owner = nullptr;
    s.live = false;
    s.cancelled = false;
    // Raising the generation makes ids still on the wait lists stale, so release need not search
    // them; otherwise they would match the slot's next routine.
    ++s.generation;
    --running_;
    freeSlots_.push_back(index);
}

void RoutineScheduler::cancel(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.live || s.cancelled) return;
    if (s.resuming) {
        // Stopped from inside its own pass: it is destroyed once that pass suspends.
        s.cancelled = true;
        return;
    }
    release(index);
}

void RoutineScheduler::stop(Behaviour* owner, std::string_view name) {
    if (!owner) {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live && !slots_[i].owner && slots_[i].name == name) cancel(i);
        return;
    }
    for (std::uint32_t i = owner->firstRoutine_; i != UINT32_MAX;) {
        const std::uint32_t next = slots_[i].ownerNext;  // cancelling may unlink this one
        if (slots_[i].name == name) cancel(i);
        i = next;
    }
}

void RoutineScheduler::stop(RoutineId id) {
    if (current(id)) cancel(id.slot);
}

void RoutineScheduler::stopAll(Behaviour* owner) {
    if (!owner) {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live && !slots_[i].owner) cancel(i);
        return;
    }
    for (std::uint32_t i = owner->firstRoutine_; i != UINT32_MAX;) {
        const std::uint32_t next = slots_[i].ownerNext;
        cancel(i);
        i = next;
    }
}

bool RoutineScheduler::timedReady(const Slot& s) const {
    // Nothing on the timed list resumes in the frame it was filed in, so a wait of zero seconds
    // still lasts until the next frame.
    if (clock_.frame <= s.mark) return false;
    // With resumeAt 1.0, a time that adds up to 0.99999999 is accepted, being within the slack,
    // while 0.983 has to wait for another frame.
    return s.wait == WaitKind::NextFrame || clock_.time + kTimeSlack >= s.resumeAt;
}

bool RoutineScheduler::physicsReady(const Slot& s) const {
    return clock_.physicsSteps > s.mark;
}

void RoutineScheduler::resumeList(std::vector<RoutineId>& live, std::vector<RoutineId>& processing,
                                  bool (RoutineScheduler::*ready)(const Slot&) const) {
    if (live.empty()) return;
    // After the swap live is empty, and routines that wait again are filed there rather than in
    // the list being walked, where push_back could invalidate the loop. Swapping also keeps the
    // capacity of both buffers.
    processing.swap(live);
    for (RoutineId id : processing) {
        if (!isRunning(id)) continue;
        if (!(this->*ready)(slots_[id.slot])) {
            live.push_back(id);
            continue;
        }
        resume(id);
    }
    processing.clear();
}

void RoutineScheduler::resumeAfterPhysicsStep() {
    resumeList(physics_, physicsProcessing_, &RoutineScheduler::physicsReady);
}

void RoutineScheduler::resumeTimed() {
    resumeList(timed_, timedProcessing_, &RoutineScheduler::timedReady);
}

void RoutineScheduler::resumeEndOfFrame() {
    // No mark is needed: a routine that waits for the end of the frame again lands in endOfFrame_,
    // not in the list being walked, and so stays until the next call.
    resumeList(endOfFrame_, endProcessing_, &RoutineScheduler::alwaysReady);
}

} // namespace rr
