/*
 * Turns each frame's touches into presses, drags and clicks, then hands typing to a focused field.
 * A touch that begins on an interactable widget takes a press slot on the canvas it hit; later
 * phases find that slot by finger id and act on the stored target, whatever now lies under the
 * finger. Targets are kept as handles and looked up again each time.
 */
#include "engine/ui/UiInput.h"

#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycast.h"

namespace rr::ui {
namespace {

struct Hit {
    Canvas* canvas = nullptr;
    Selectable* handler = nullptr;
    Vec2 point{};  ///< canvas units of the canvas hit
};

// Topmost canvas first; the first canvas with a graphic under the point takes the touch.
Hit hitAt(std::span<Canvas* const> canvases, Vec2 screen, int w, int h) {
    for (std::size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        const Vec2 p = c->screenToCanvas(screen, w, h);
        // The handler may be null: a plain graphic that takes touches still ends the search and
        // shields the canvases below it.
        if (SceneObject* o = raycast(*c, p)) return {c, handlerFor(o), p};
    }
    return {};
}

Selectable* selectableAt(const Engine& engine, ObjectHandle h) {
    SceneObject* o = engine.resolve(h);
    return o ? o->getComponent<Selectable>() : nullptr;
}

} // namespace

InputField* TouchRouter::focusedField(const Engine& engine, const Canvas& c) {
    SceneObject* o = engine.resolve(c.focused_);
    InputField* f = o ? o->getComponent<InputField>() : nullptr;
    // The canvas's handle alone is not enough; the field itself must also say that it is focused.
    return f && f->isFocused() ? f : nullptr;
}

void TouchRouter::route(Engine& engine, std::span<Canvas* const> canvases) {
    const Input& in = engine.input();
    const int w = in.screenWidth(), h = in.screenHeight();

    // The press record of a finger, wherever it began.
    const auto findPress = [&](int finger, Canvas*& owner) -> Canvas::Press* {
        // Searches all canvases, because a finger can move off the one where its press began.
        for (Canvas* c : canvases)
            for (Canvas::Press& p : c->presses_)
                if (p.used && p.fingerId == finger) {
                    owner = c;
                    return &p;
                }
        return nullptr;
    };

    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch& t = in.touch(i);
        Canvas* owner = nullptr;
        switch (t.phase) {
        case TouchPhase::Began: {
            const Hit hit = hitAt(canvases, t.position, w, h);
            // Runs before the interactable test below, so touching a disabled widget or empty
            // space also ends an edit.
            for (Canvas* c : canvases)
                if (InputField* f = focusedField(engine, *c); f && f != hit.handler) f->blur();
            if (!hit.handler || !hit.handler->interactable()) break;
            if (Canvas::Press* old = findPress(t.fingerId, owner)) old->used = false;
            // Takes the first free slot. If all are in use, the touch is dropped and the widget
            // sees neither press nor click.
            for (Canvas::Press& p : hit.canvas->presses_) {
                if (p.used) continue;
                p = {t.fingerId, hit.handler->object().handle(), true};
                hit.handler->setPressed(true);
                hit.handler->pointerDown(hit.point);
                break;
            }
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            Canvas::Press* p = findPress(t.fingerId, owner);
            if (!p) break;
            Selectable* s = selectableAt(engine, p->target);
            // The point is converted with the canvas that owns the press, so a slider keeps
            // following in its own units even when the finger is over another canvas.
            if (s && s->isActiveAndEnabled() && s->interactable()) s->pointerDrag(owner->screenToCanvas(t.position, w, h));
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            Canvas::Press* p = findPress(t.fingerId, owner);
            if (!p) break;
            // The slot is freed before the checks and the click, so it is released even if the
            // widget is gone or disabled.
            p->used = false;
            Selectable* s = selectableAt(engine, p->target);
            if (!s) break;
            // The pressed state is cleared ahead of the tests that can suppress the click, so a
            // cancelled touch does not leave the widget held.
            s->setPressed(false);
            if (t.phase == TouchPhase::Cancelled || !s->isActiveAndEnabled() || !s->interactable()) break;
            // Only the end point is compared, so a finger that slides off and comes back still
            // clicks.
            if (hitAt(canvases, t.position, w, h).handler == s) s->pointerClick();
            break;
        }
        }
    }

    // Typing goes to the one focused field.
    for (Canvas* c : canvases)
        if (InputField* f = focusedField(engine, *c); f && f->isActiveAndEnabled()) {
            f->type(in);
            break;
        }
}

void TouchRouter::releaseAll(Canvas& canvas) {
    const Engine& engine = canvas.engine();
    for (Canvas::Press& p : canvas.presses_) {
        if (!p.used) continue;
        // Freed first, so a finger still down on this canvas finds no press later and its end
        // causes no click.
        p.used = false;
        if (Selectable* s = selectableAt(engine, p.target)) s->setPressed(false);
    }
    if (InputField* f = focusedField(engine, canvas)) f->blur();
}

} // namespace rr::ui
