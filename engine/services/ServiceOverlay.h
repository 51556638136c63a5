#pragma once
// The screen the local services draw on: a canvas of their own above the game's ("Services"),
// kept across scene loads, with a behaviour that gives each service its per-frame tick, and one
// under the game's interface ("ServicesUnder") for what must not cover the game's screens. When
// a canvas is destroyed (the engine tearing every object down) it is made again on the next use.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"

namespace rr {

class Engine;

namespace ui {
class Text;
class Image;
class Button;
} // namespace ui

class ServiceOverlay {
public:
    /// Draws above every canvas of the game.
    static constexpr int kSortingOrder = 1000;
    /// Draws above the game's world and under its interface and dialogs.
    static constexpr int kUnderSortingOrder = -10;

    explicit ServiceOverlay(Engine& engine);
    ~ServiceOverlay();
    ServiceOverlay(const ServiceOverlay&) = delete;
    ServiceOverlay& operator=(const ServiceOverlay&) = delete;

    Engine& engine() const { return engine_; }

    /// Called once per frame with the frame time (game time), in the order added.
    void addTick(std::function<void(double dt)> tick);
    /// Runs the ticks; the overlay's behaviour calls it.
    void tick(double dt);

    /// The canvas object, made when missing.
    SceneObject* root();
    /// The canvas under the game's interface, made when missing (with root()).
    SceneObject* underRoot();
    /// Bumped each time the canvas is made again: widgets built on an older one are gone.
    int generation() const { return generation_; }

    // Widget helpers in canvas units (1080 x 1920, origin top left).
    /// A node placed at pos from the anchor, of the given size.
    SceneObject* node(SceneObject* parent, std::string_view name, Vec2 anchor, Vec2 pos, Vec2 size);
    /// A full-screen layer of the colour that stops every touch.
    SceneObject* layer(SceneObject* parent, std::string_view name, Color color);
    ui::Text* label(SceneObject* parent, std::string_view name, std::string_view text, Vec2 anchor, Vec2 pos,
                    Vec2 size, float fontSize, Color color = {1, 1, 1, 1});
    SceneObject* button(SceneObject* parent, std::string_view name, std::string_view caption, Vec2 anchor, Vec2 pos,
                        Vec2 size, Color face, std::function<void()> onClick);

private:
    Engine& engine_;
    ObjectHandle root_{};
    ObjectHandle underRoot_{};
    int generation_ = 0;
    std::vector<std::function<void(double)>> ticks_;
};

} // namespace rr
