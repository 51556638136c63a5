/*
 * Builds the two canvases the services draw on, on demand, and runs their per-frame ticks from a
 * behaviour placed on the upper one. Both canvases are held by handle and looked up at each use,
 * so one that was destroyed is replaced the next time it is asked for. The widget helpers all
 * build on node() or on a stretched RectTransform under a parent the caller gives.
 */
#include "engine/services/ServiceOverlay.h"

#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rr {

namespace {

class OverlayTicker : public Behaviour {
public:
    // Cleared by ~ServiceOverlay, since this behaviour can outlive the overlay until the engine
    // really removes its object.
    ServiceOverlay* overlay = nullptr;
    void onUpdate() override {
        if (overlay) overlay->tick(engine().deltaTime());
    }
};

} // namespace

ServiceOverlay::ServiceOverlay(Engine& engine) : engine_(engine) { ticks_.reserve(8); }

// Uses engine_, so the engine must outlive the overlay. The ticker is unhooked before its object
// is destroyed, or a late update would call into a dead overlay.
ServiceOverlay::~ServiceOverlay() {
    if (SceneObject* r = engine_.resolve(root_)) {
        if (auto* t = r->getComponent<OverlayTicker>()) t->overlay = nullptr;
        engine_.destroy(r);
    }
    if (SceneObject* r = engine_.resolve(underRoot_)) engine_.destroy(r);
}

void ServiceOverlay::addTick(std::function<void(double)> tick) { ticks_.push_back(std::move(tick)); }

void ServiceOverlay::tick(double dt) {
    for (std::size_t i = 0; i < ticks_.size(); ++i) ticks_[i](dt);
}

SceneObject* ServiceOverlay::root() {
    if (SceneObject* r = engine_.resolve(root_); r && !r->destroyPending()) return r;
    SceneObject* r = engine_.create("Services");
    auto* canvas = r->addComponent<ui::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    r->addComponent<OverlayTicker>()->overlay = this;
    engine_.keepOnLoad(r);
    root_ = r->handle();
    // Goes to 1 with the first canvas; a widget owner that remembers the number can tell that its
    // widgets went with an older one.
    ++generation_;
    return r;
}

SceneObject* ServiceOverlay::underRoot() {
    // The ticker sits on the upper canvas only, so a service that draws just down here still needs
    // that one made for its ticks to run.
    root();
    if (SceneObject* r = engine_.resolve(underRoot_); r && !r->destroyPending()) return r;
    SceneObject* r = engine_.create("ServicesUnder");
    r->addComponent<ui::Canvas>()->sortingOrder = kUnderSortingOrder;
    engine_.keepOnLoad(r);
    underRoot_ = r->handle();
    return r;
}

SceneObject* ServiceOverlay::node(SceneObject* parent, std::string_view name, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject* o = engine_.create(name, parent);
    o->addComponent<ui::RectTransform>()->place(anchor, pos, size);
    return o;
}

SceneObject* ServiceOverlay::layer(SceneObject* parent, std::string_view name, Color color) {
    SceneObject* o = engine_.create(name, parent);
    o->addComponent<ui::RectTransform>()->stretch();
    auto* img = o->addComponent<ui::Image>();
    img->color = color;
    img->raycastTarget = true;
    return o;
}

ui::Text* ServiceOverlay::label(SceneObject* parent, std::string_view name, std::string_view text, Vec2 anchor,
                                Vec2 pos, Vec2 size, float fontSize, Color color) {
    SceneObject* o = node(parent, name, anchor, pos, size);
    auto* t = o->addComponent<ui::Text>();
    t->setText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->hAlign = ui::HAlign::Centre;
    t->vAlign = ui::VAlign::Middle;
    return t;
}

SceneObject* ServiceOverlay::button(SceneObject* parent, std::string_view name, std::string_view caption, Vec2 anchor,
                                    Vec2 pos, Vec2 size, Color face, std::function<void()> onClick) {
    SceneObject* o = node(parent, name, anchor, pos, size);
    auto* img = o->addComponent<ui::Image>();
    img->color = face;
    auto* b = o->addComponent<ui::Button>();
    b->onClick.addListener(std::move(onClick));
    // The caption's font is half the button's height: a button 110 high gets size 55.
    label(o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.5f);
    return o;
}

} // namespace rr
