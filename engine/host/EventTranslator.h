#pragma once
// SDL events to the engine's input queue, and the window happenings the host acts on.
//
//   left mouse button  -> touch 0: began on down, moved while held, ended on up
//   SDL touch fingers  -> touches 1..9 (normalized positions)
//   Space              -> a tap at the centre of the game area
//   Escape, Android back -> back key down / up
//   typed text, Enter, Backspace -> text and edit keys for input fields
//
// Positions are game-area pixels, origin top left. A press in a black bar starts no touch; a held
// touch that wanders out is kept on the area's edge.

#include <SDL.h>

#include <array>

#include "engine/core/Input.h"
#include "engine/host/GameArea.h"

namespace rr {

enum class HostSignal { None, Quit, FocusLost, FocusGained, Minimized, Restored, Resized };

/// Whether the game runs: frames stop while the window is out of focus or minimized.
struct WindowActivity {
    bool focused = true;
    bool minimized = false;
    /// Frames run now.
    bool running() const { return focused && !minimized; }
    /// Updates from a signal; true when running() changed.
    bool apply(HostSignal signal);
};

class EventTranslator {
public:
    static constexpr int kMouseFinger = 0;

    /// The window and game area that positions are mapped through.
    void setGameArea(const GameArea& area) { area_ = area; }
    /// The area set last.
    const GameArea& gameArea() const { return area_; }

    /// Queues the input of one event for the next frame, or reports what the window did.
    HostSignal handle(const SDL_Event& event, Input& input);
    /// Queues the latest position of each touch that moved since the last flush (once per frame,
    /// so a flood of motion events cannot crowd out a release).
    void flush(Input& input);
    /// Ends every held touch as cancelled (the window lost focus).
    void cancelTouches(Input& input);

private:
    struct Finger {
        bool active = false;
        bool moved = false;
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        Vec2 last{};
    };

    void press(int slot, Input& input, float windowX, float windowY);
    void move(int slot, float windowX, float windowY);
    void release(int slot, Input& input, float windowX, float windowY);
    int findFinger(SDL_TouchID touch, SDL_FingerID finger) const;
    int freeFingerSlot() const;
    HostSignal handleKey(const SDL_KeyboardEvent& key, bool down, Input& input);
    HostSignal handleWindow(const SDL_WindowEvent& window, Input& input);

    GameArea area_;
    std::array<Finger, Input::kMaxTouches> fingers_{};  // slot 0 is the mouse
};

} // namespace rr
