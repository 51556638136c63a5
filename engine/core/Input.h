#pragma once
// Touches with their phases and the back key, as the game reads them during one frame.
// Hosts queue raw events between frames; the frame loop turns them into this frame's state first thing.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/base/Math.h"

namespace rr {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};   ///< screen pixels, origin at the top left
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kMaxTouches = 10;

    /// Host side: raw events for the next frame.
    void queueTouchDown(int fingerId, Vec2 position);
    void queueTouchMove(int fingerId, Vec2 position);
    void queueTouchUp(int fingerId, Vec2 position, bool cancelled = false);
    /// A touch that begins and ends in one frame, e.g. a scripted tap or the Space key.
    void queueTap(Vec2 position);
    void queueBackDown();
    void queueBackUp();
    /// Typed text (UTF-8) and editing keys, for focused input fields.
    void queueText(std::string_view utf8);
    void queueEditKey(bool enter, bool backspace);
    void setScreenSize(int width, int height) { screenWidth_ = width; screenHeight_ = height; }
    /// Screen pixels per point (a CSS px in a browser, a window point on the desktop); default 1.
    /// Values of 0 or less count as 1.
    void setPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio > 0 ? ratio : 1; }

    /// Frame loop: makes the queued events this frame's state.
    void beginFrame();

    /// Game side.
    int touchCount() const { return touchCount_; }
    const Touch& touch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
    /// The back key went down during this frame.
    bool backPressed() const { return backPressed_; }
    /// The back key is held.
    bool backHeld() const { return backHeld_; }
    /// Text typed during this frame (UTF-8), and whether Enter / Backspace went down.
    std::string_view typedText() const { return std::string_view(text_.data(), textLength_); }
    bool enterPressed() const { return enterPressed_; }
    bool backspacePressed() const { return backspacePressed_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float pixelsPerPoint() const { return pixelsPerPoint_; }

private:
    enum class EventKind : std::uint8_t { Down, Move, Up, Cancel, Tap, BackDown, BackUp };
    struct Event {
        EventKind kind;
        int fingerId;
        Vec2 position;
    };
    static constexpr int kMaxEvents = 64;

    void push(EventKind kind, int fingerId, Vec2 position);
    int indexOf(int fingerId) const;

    std::array<Event, kMaxEvents> queue_{};
    int queued_ = 0;
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    // A tap lasts two frames: Began in the first, Ended in the next.
    std::array<int, kMaxTouches> tapEnding_{};
    static constexpr std::size_t kMaxText = 64;
    std::array<char, kMaxText> pendingText_{}, text_{};
    std::size_t pendingTextLength_ = 0, textLength_ = 0;
    bool pendingEnter_ = false, pendingBackspace_ = false, enterPressed_ = false, backspacePressed_ = false;
    bool backPressed_ = false;
    bool backHeld_ = false;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    float pixelsPerPoint_ = 1;
    int nextTapId_ = 1000;
};

} // namespace rr
