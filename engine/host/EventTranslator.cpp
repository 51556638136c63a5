/*
 * Turns SDL events into entries in Input's queue and a HostSignal for the caller. handle sorts
 * events by type; the mouse and each finger take a slot in fingers_, which press opens, move
 * updates and release clears. Moves are only noted until flush queues the latest one per slot, so
 * flush has to follow a batch of events for drags to be seen. Losing focus or being hidden ends
 * open touches through cancelTouches, while WindowActivity tracks the focus and minimized state.
 */
#include "engine/host/EventTranslator.h"

#include <algorithm>
#include <string_view>

namespace rr {

bool WindowActivity::apply(HostSignal s) {
    bool before = running();
    switch (s) {
    case HostSignal::FocusLost: focused = false; break;
    case HostSignal::FocusGained: focused = true; break;
    case HostSignal::Minimized: minimized = true; break;
    case HostSignal::Restored: minimized = false; break;
    default: break;
    }
    // The answer is whether the running state flipped, not whether a signal came: a second
    // FocusLost in a row changes nothing and gives false.
    return running() != before;
}

void EventTranslator::press(int slot, Input& input, float windowX, float windowY) {
    auto p = toGameArea(area_, windowX, windowY);
    // A press outside the game area leaves the slot inactive, so the moves and the release that
    // follow it are ignored too.
    if (!p) return;
    Finger& f = fingers_[static_cast<std::size_t>(slot)];
    f.active = true;
    f.moved = false;
    f.last = *p;
    input.queueTouchDown(slot, *p);
}

void EventTranslator::move(int slot, float windowX, float windowY) {
    Finger& f = fingers_[static_cast<std::size_t>(slot)];
    if (!f.active) return;
    // Clamping lets a drag that began inside go on along the edge after it leaves the game area.
    f.last = toGameAreaClamped(area_, windowX, windowY);
    f.moved = true;
}

void EventTranslator::release(int slot, Input& input, float windowX, float windowY) {
    Finger& f = fingers_[static_cast<std::size_t>(slot)];
    if (!f.active) return;
    // A move not yet flushed is dropped by the reset below; the release carries the final position
    // itself.
    input.queueTouchUp(slot, toGameAreaClamped(area_, windowX, windowY));
    f = Finger{};
}

int EventTranslator::findFinger(SDL_TouchID touch, SDL_FingerID finger) const {
    // Slot 0 is left out here and in freeFingerSlot, so no touch finger gets it and callers can
    // test for slot > 0.
    for (int i = 1; i < Input::kMaxTouches; ++i) {
        const Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (f.active && f.touch == touch && f.finger == finger) return i;
    }
    return -1;
}

int EventTranslator::freeFingerSlot() const {
    for (int i = 1; i < Input::kMaxTouches; ++i)
        if (!fingers_[static_cast<std::size_t>(i)].active) return i;
    return -1;
}

void EventTranslator::flush(Input& input) {
    for (int i = 0; i < Input::kMaxTouches; ++i) {
        Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (f.active && f.moved) input.queueTouchMove(i, f.last);
        f.moved = false;
    }
}

void EventTranslator::cancelTouches(Input& input) {
    for (int i = 0; i < Input::kMaxTouches; ++i) {
        Finger& f = fingers_[static_cast<std::size_t>(i)];
        // No event supplies a position here, so the last known one is used.
        if (f.active) input.queueTouchUp(i, f.last, true);
        f = Finger{};
    }
}

HostSignal EventTranslator::handleKey(const SDL_KeyboardEvent& key, bool down, Input& input) {
    SDL_Scancode code = key.keysym.scancode;
    bool repeat = key.repeat != 0;
    switch (code) {
    case SDL_SCANCODE_SPACE:
        // The tap lands in the middle of the game area: a size of 720 by 1280 gives (360, 640).
        if (down && !repeat) input.queueTap({area_.rect.w / 2.0f, area_.rect.h / 2.0f});
        break;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        if (!down)
            input.queueBackUp();
        else if (!repeat)
            input.queueBackDown();
        break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        if (down && !repeat) input.queueEditKey(true, false);
        break;
    case SDL_SCANCODE_BACKSPACE:
        if (down) input.queueEditKey(false, true);  // held, it keeps deleting
        break;
    default: break;
    }
    return HostSignal::None;
}

HostSignal EventTranslator::handleWindow(const SDL_WindowEvent& w, Input& input) {
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE: return HostSignal::Quit;
    // The release may not arrive once focus is gone, so open touches are ended here.
    case SDL_WINDOWEVENT_FOCUS_LOST: cancelTouches(input); return HostSignal::FocusLost;
    case SDL_WINDOWEVENT_FOCUS_GAINED: return HostSignal::FocusGained;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: cancelTouches(input); return HostSignal::Minimized;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: return HostSignal::Restored;
    case SDL_WINDOWEVENT_SIZE_CHANGED: return HostSignal::Resized;
    default: return HostSignal::None;
    }
}

HostSignal EventTranslator::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: return HostSignal::Quit;
    case SDL_APP_WILLENTERBACKGROUND: cancelTouches(input); return HostSignal::Minimized;
    case SDL_APP_DIDENTERFOREGROUND: return HostSignal::Restored;
    case SDL_WINDOWEVENT: return handleWindow(e.window, input);

    // Mouse events that SDL makes up from touches would count every touch twice.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            press(kMouseFinger, input, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            move(kMouseFinger, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            release(kMouseFinger, input, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;

    // Likewise touches made up from the mouse.
    case SDL_FINGERDOWN:
        // A second down for a finger already tracked is ignored, so one finger can't take two
        // slots.
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && findFinger(e.tfinger.touchId, e.tfinger.fingerId) < 0) {
            int slot = freeFingerSlot();
            if (slot < 0) break;
            // SDL gives finger positions as fractions of the window: 0.5 of a width of 800 is 400.
            press(slot, input, e.tfinger.x * area_.windowW, e.tfinger.y * area_.windowH);
            Finger& f = fingers_[static_cast<std::size_t>(slot)];
            // press may have refused the point, so the ids are written only to an opened slot;
            // findFinger needs them to match later events.
            if (f.active) {
                f.touch = e.tfinger.touchId;
                f.finger = e.tfinger.fingerId;
            }
        }
        break;
    case SDL_FINGERMOTION:
        if (int slot = findFinger(e.tfinger.touchId, e.tfinger.fingerId); slot > 0)
            move(slot, e.tfinger.x * area_.windowW, e.tfinger.y * area_.windowH);
        break;
    case SDL_FINGERUP:
        if (int slot = findFinger(e.tfinger.touchId, e.tfinger.fingerId); slot > 0)
            release(slot, input, e.tfinger.x * area_.windowW, e.tfinger.y * area_.windowH);
        break;

    case SDL_KEYDOWN: return handleKey(e.key, true, input);
    case SDL_KEYUP: return handleKey(e.key, false, input);
    case SDL_TEXTINPUT: {
        const char* text = e.text.text;
        // The search is bounded by the array, so the length stays within it even without a
        // terminator.
        input.queueText(std::string_view(text, static_cast<std::size_t>(
                                                   std::find(text, text + sizeof(e.text.text), '\0') - text)));
        break;
    }
    default: break;
    }
    return HostSignal::None;
}

} // namespace rr
