/*
 * Turns each frame's touches into presses, drags and clicks on widgets, then hands typed text to a
 * focused field. Press records kept on the canvases link the frames: a touch beginning on an
 * interactable widget stores its finger and the widget's handle, later phases find the record by
 * finger, and the touch's end frees it. Because handles are resolved anew each time, a widget that
 * no longer exists is skipped.
 */
#include "engine/ui/UiInput.h"

#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TapTargets.h"

namespace rr::ui {
namespace {

Selectable* selectableAt(const Engine& engine, ObjectHandle h) {
    SceneObject* o = engine.resolve(h);
    return o ? o->getComponent<Selectable>() : nullptr;
}

} // namespace

// The canvas's handle alone does not decide: the field must also report isFocused(), so a handle
// left from an ended edit gives null.
InputField* TouchRouter::focusedField(const Engine& engine, const Canvas& c) {
    SceneObject* o = engine.resolve(c.focused_);
    InputField* f = o ? o->getComponent<InputField>() : nullptr;
    return f && f->isFocused() ? f : nullptr;
}

void TouchRouter::route(Engine& engine, std::span<Canvas* const> canvases) {
    const Input& in = engine.input();
    const int w = in.screenWidth(), h = in.screenHeight();

    // The press record of a finger, wherever it began.
    const auto findPress = [&](int finger, Canvas*& owner) -> Canvas::Press* {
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
            const TouchTarget hit = touchTargetAt(canvases, t.position, in);
            // Comes before the interactable check, so a touch on empty space or on a widget that
            // takes no input ends the edit too.
            for (Canvas* c : canvases)
                if (InputField* f = focusedField(engine, *c); f && f != hit.widget) f->blur();
            if (!hit.widget || !hit.widget->interactable()) break;
            if (Canvas::Press* old = findPress(t.fingerId, owner)) old->used = false;
            // Takes the first free record; when all are in use, the touch presses nothing and its
            // later phases find no record.
            for (Canvas::Press& p : hit.canvas->presses_) {
                if (p.used) continue;
                p = {t.fingerId, hit.widget->object().handle(), true};
                hit.widget->setPressed(true);
                hit.widget->pointerDown(hit.point);
                break;
            }
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            Canvas::Press* p = findPress(t.fingerId, owner);
            if (!p) break;
            Selectable* s = selectableAt(engine, p->target);
            if (s && s->isActiveAndEnabled() && s->interactable()) s->pointerDrag(owner->screenToCanvas(t.position, w, h));
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            Canvas::Press* p = findPress(t.fingerId, owner);
            if (!p) break;
            // Freed before the checks below, so each early break still leaves the record ready for
            // another touch.
            p->used = false;
            Selectable* s = selectableAt(engine, p->target);
            if (!s) break;
            s->setPressed(false);
            if (t.phase == TouchPhase::Cancelled || !s->isActiveAndEnabled() || !s->interactable()) break;
            if (touchTargetAt(canvases, t.position, in).widget == s) s->pointerClick();
            break;
        }
        }
    }

    // Typing goes to the one focused field.
    for (Canvas* c : canvases)
        if (InputField* f = focusedField(engine, *c); f && f->isActiveAndEnabled()) {
            f->type(in);
            // Stops after one field, so two canvases with focused fields cannot both take the same
            // characters.
            break;
        }
}

// Frees the records without clicking; when a finger held here lifts later, route() finds no press
// for it.
void TouchRouter::releaseAll(Canvas& canvas) {
    const Engine& engine = canvas.engine();
    for (Canvas::Press& p : canvas.presses_) {
        if (!p.used) continue;
        p.used = false;
        if (Selectable* s = selectableAt(engine, p.target)) s->setPressed(false);
    }
    if (InputField* f = focusedField(engine, canvas)) f->blur();
}

} // namespace rr::ui
