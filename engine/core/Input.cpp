/*
 * Turns events queued by the host into a touch table and key states that stay fixed for one frame.
 * The queue functions only collect; beginFrame first ages last frame's touches, then applies the
 * events in arrival order and empties the queue. Touches are found by finger id and packed at the
 * front of the table, so an index may change from one frame to the next.
 */
#include "engine/core/Input.h"

namespace rr {

void Input::push(EventKind kind, int fingerId, Vec2 position) {
    // A flood of events beyond the queue is dropped rather than grown: a frame never allocates.
    if (queued_ >= kMaxEvents) return;
    queue_[static_cast<std::size_t>(queued_++)] = Event{kind, fingerId, position};
}

void Input::queueTouchDown(int fingerId, Vec2 p) { push(EventKind::Down, fingerId, p); }
void Input::queueTouchMove(int fingerId, Vec2 p) { push(EventKind::Move, fingerId, p); }
void Input::queueTouchUp(int fingerId, Vec2 p, bool cancelled) {
    push(cancelled ? EventKind::Cancel : EventKind::Up, fingerId, p);
}
// Each tap takes a new id, counting up from 1000, so two taps queued for one frame become two
// touches.
void Input::queueTap(Vec2 p) { push(EventKind::Tap, nextTapId_++, p); }
void Input::queueBackDown() { push(EventKind::BackDown, 0, {}); }
void Input::queueBackUp() { push(EventKind::BackUp, 0, {}); }

void Input::queueText(std::string_view utf8) {
    for (char c : utf8) {
        // Bytes past the 64 that fit are dropped until beginFrame takes the pending text.
        if (pendingTextLength_ >= kMaxText) break;
        pendingText_[pendingTextLength_++] = c;
    }
}

void Input::queueEditKey(bool enter, bool backspace) {
    // Combined with what is already pending, so a later call with false does not erase a key
    // press.
    pendingEnter_ = pendingEnter_ || enter;
    pendingBackspace_ = pendingBackspace_ || backspace;
}

int Input::indexOf(int fingerId) const {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<std::size_t>(i)].fingerId == fingerId) return i;
    return -1;
}

void Input::beginFrame() {
    // Touches that ended last frame are gone; the rest are stationary until an event moves them.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        Touch t = touches_[static_cast<std::size_t>(i)];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) continue;
        t.phase = TouchPhase::Stationary;
        // The flag moves along with its touch; kept never exceeds i, so no unread entry is
        // overwritten.
        tapEnding_[static_cast<std::size_t>(kept)] = tapEnding_[static_cast<std::size_t>(i)];
        touches_[static_cast<std::size_t>(kept++)] = t;
    }
    touchCount_ = kept;
    for (int i = 0; i < touchCount_; ++i) {
        auto idx = static_cast<std::size_t>(i);
        // Delivers a postponed end: a tap is Began in its first frame, Ended in the second and
        // removed in the third.
        if (tapEnding_[idx]) {
            touches_[idx].phase = TouchPhase::Ended;
            tapEnding_[idx] = 0;
        }
    }
    backPressed_ = false;
    text_ = pendingText_;
    textLength_ = pendingTextLength_;
    pendingTextLength_ = 0;
    enterPressed_ = pendingEnter_;
    backspacePressed_ = pendingBackspace_;
    pendingEnter_ = pendingBackspace_ = false;

    for (int e = 0; e < queued_; ++e) {
        const Event& ev = queue_[static_cast<std::size_t>(e)];
        int i = indexOf(ev.fingerId);
        switch (ev.kind) {
        case EventKind::Down:
        case EventKind::Tap:
            // A known finger restarts in its own slot. When ten touches are active a new one is
            // ignored, and its later moves and its release find no entry.
            if (i < 0) {
                if (touchCount_ >= kMaxTouches) break;
                i = touchCount_++;
            }
            touches_[static_cast<std::size_t>(i)] = Touch{ev.fingerId, ev.position, TouchPhase::Began};
            tapEnding_[static_cast<std::size_t>(i)] = ev.kind == EventKind::Tap ? 1 : 0;
            break;
        case EventKind::Move:
            if (i >= 0) {
                auto& t = touches_[static_cast<std::size_t>(i)];
                t.position = ev.position;
                // A press that moves within its first frame stays Began, or the game would miss
                // the press.
                if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            }
            break;
        case EventKind::Up:
        case EventKind::Cancel:
            if (i >= 0) {
                auto& t = touches_[static_cast<std::size_t>(i)];
                t.position = ev.position;
                // A touch that began this frame keeps Began so the press is seen; it ends next frame.
                if (t.phase == TouchPhase::Began)
                    tapEnding_[static_cast<std::size_t>(i)] = 1;
                else
                    t.phase = ev.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Cancelled;
            }
            break;
        case EventKind::BackDown:
            // Repeated down events while the key is held do not count as new presses. Down and up
            // in one frame leave backPressed_ true and backHeld_ false.
            if (!backHeld_) backPressed_ = true;
            backHeld_ = true;
            break;
        case EventKind::BackUp:
            backHeld_ = false;
            break;
        }
    }
    queued_ = 0;
}

} // namespace rr
