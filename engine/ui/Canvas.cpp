#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UiInput.h"

namespace rr::ui {

CanvasScaling Canvas::scaling(int screenW, int screenH) const {
    if (screenW <= 0 || screenH <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return {0, {0, 0}};
    const float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
    const float s = std::min(w / referenceResolution.x, h / referenceResolution.y);
    return {s, {(w - referenceResolution.x * s) * 0.5f, (h - referenceResolution.y * s) * 0.5f}};
}

Vec2 Canvas::screenToCanvas(Vec2 screen, int screenW, int screenH) const {
    const CanvasScaling c = scaling(screenW, screenH);
    if (c.scale <= 0) return {0, 0};
    return (screen - c.offset) / c.scale;
}

Vec2 Canvas::canvasToScreen(Vec2 canvas, int screenW, int screenH) const {
    const CanvasScaling c = scaling(screenW, screenH);
    return c.offset + canvas * c.scale;
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    const Input& in = engine().input();
    return screenToCanvas(screen, in.screenWidth(), in.screenHeight());
}

Vec2 Canvas::canvasToScreen(Vec2 canvas) const {
    const Input& in = engine().input();
    return canvasToScreen(canvas, in.screenWidth(), in.screenHeight());
}

UiFrame Canvas::rootFrame() const {
    UiFrame f;
    f.local = {0, 0, referenceResolution.x, referenceResolution.y};
    return f;
}

void Canvas::onUpdate() {
    if (object().parent()) return;  // a canvas inside another is laid out as a plain widget
    std::array<Canvas*, kMaxCanvases> list{};
    const int n = collectCanvases(engine(), list);
    const std::uint64_t frame = engine().frameCount();
    for (int i = 0; i < n; ++i)
        if (list[static_cast<std::size_t>(i)]->routedFrame_ == frame) return;
    for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)]->routedFrame_ = frame;
    TouchRouter::route(engine(), std::span<Canvas* const>(list.data(), static_cast<std::size_t>(n)));
}

namespace {

// Every active and enabled canvas of every engine in the program, in no order: the frame's lists
// come from here instead of a look at every object. Room for many is made once.
std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> list = [] {
        std::vector<Canvas*> v;
        v.reserve(256);
        return v;
    }();
    return list;
}

void forget(Canvas* canvas) {
    std::vector<Canvas*>& list = enabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), canvas), list.end());
}

} // namespace

Canvas::~Canvas() { forget(this); }

void Canvas::onEnable() {
    forget(this);
    enabledCanvases().push_back(this);
}

void Canvas::onDisable() {
    forget(this);
    TouchRouter::releaseAll(*this);
}

int collectCanvases(const Engine& engine, std::span<Canvas*> out) {
    int n = 0;
    for (Canvas* c : enabledCanvases()) {
        if (&c->engine() != &engine || c->object().parent() || !c->isActiveAndEnabled()) continue;
        // Canvases beyond the limit are neither drawn nor hit.
        if (static_cast<std::size_t>(n) < out.size()) out[static_cast<std::size_t>(n++)] = c;
    }
    // std::sort rather than stable_sort: the latter may allocate a buffer.
    std::sort(out.begin(), out.begin() + n, [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->object().handle().slot < b->object().handle().slot;
    });
    return n;
}

Canvas* canvasOf(const SceneObject& object) {
    const SceneObject* o = &object;
    while (o->parent()) o = o->parent();
    Canvas* c = o->getComponent<Canvas>();
    return c;
}

} // namespace rr::ui
