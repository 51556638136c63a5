#pragma once
// A headless engine with one portrait canvas and helpers to build widgets and tap them.

#include <memory>
#include <string>

#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/core/EngineFixture.h"

namespace rr::test {

struct UiFixture : EngineFixture {
    ui::Canvas* canvas = nullptr;

    void SetUp() override {
        engine.input().setScreenSize(1080, 1920);
        canvas = makeCanvas("Canvas", 0);
    }

    ui::Canvas* makeCanvas(const std::string& name, int sortingOrder) {
        SceneObject* root = engine.create(name);
        auto* c = root->addComponent<ui::Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    /// A widget of a fixed size whose centre sits at a canvas point of the parent's top left.
    SceneObject* widget(SceneObject* parent, const std::string& name, Vec2 centre, Vec2 size) {
        SceneObject* o = engine.create(name, parent);
        auto* rt = o->addComponent<ui::RectTransform>();
        rt->place({0, 0}, centre, size);
        rt->pivot = {0.5f, 0.5f};
        return o;
    }
    SceneObject* root() const { return &canvas->object(); }

    /// A button with an image, counting its clicks.
    struct CountedButton {
        SceneObject* object;
        ui::Button* button;
        ui::Image* image;
        int clicks = 0;
    };
    std::unique_ptr<CountedButton> button(SceneObject* parent, const std::string& name, Vec2 centre, Vec2 size) {
        auto b = std::make_unique<CountedButton>();
        b->object = widget(parent, name, centre, size);
        b->image = b->object->addComponent<ui::Image>();
        b->button = b->object->addComponent<ui::Button>();
        b->button->onClick.addListener([p = b.get()] { ++p->clicks; });
        return b;
    }

    /// Queues a tap at a point of the main canvas (converted to screen pixels).
    void tapCanvas(Vec2 canvasPoint) { engine.input().queueTap(canvas->canvasToScreen(canvasPoint)); }
    /// A tap spans two frames: Began, then Ended.
    void tapAndSettle(Vec2 canvasPoint) {
        tapCanvas(canvasPoint);
        frames(2);
    }

    /// The system font, loaded once for the whole program.
    static Font* systemFont() {
        static Log quiet;
        static std::unique_ptr<Font> font = [] {
            quiet.setEcho(false);
            return Font::load(Font::defaultPath(), 48, quiet);
        }();
        return font.get();
    }
};

} // namespace rr::test
