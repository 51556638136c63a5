#pragma once
// The root of a screen of widgets. Layout happens on a portrait reference canvas (1080 x 1920
// units by default) that is scaled uniformly to fit the screen and centred on it. The canvas also
// delivers this frame's touches to its widgets (see UiInput.h).

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace rr::ui {

/// screen pixel = offset + scale * canvas unit.
struct CanvasScaling {
    float scale = 1;
    Vec2 offset{0, 0};
};

class Canvas : public Behaviour {
public:
    /// The most canvases taken into account at once (drawing and touches).
    static constexpr int kMaxCanvases = 16;

    Vec2 referenceResolution{1080, 1920};  ///< canvas units
    int sortingOrder = 0;                  ///< higher draws later (on top) and is hit first

    /// The fit of the canvas on a screen of that many pixels: scale = min(w / 1080, h / 1920),
    /// centred. A zero-sized screen gives scale 0.
    CanvasScaling scaling(int screenW, int screenH) const;
    /// Screen pixels (origin top left) to canvas units, and back.
    Vec2 screenToCanvas(Vec2 screen, int screenW, int screenH) const;
    Vec2 canvasToScreen(Vec2 canvas, int screenW, int screenH) const;
    /// The same for the screen size that engine.input() reports.
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvas) const;

    /// The canvas rectangle (0, 0) to referenceResolution.
    UiFrame rootFrame() const;

    ~Canvas() override;
    /// Routes the frame's touches of every canvas (once per frame, by whichever canvas runs first).
    void onUpdate() override;
    /// An active, enabled canvas is on the program's list of canvases that collectCanvases reads.
    void onEnable() override;
    void onDisable() override;

private:
    friend class TouchRouter;
    friend class InputField;
    struct Press {
        int fingerId = 0;
        ObjectHandle target{};
        bool used = false;
    };
    std::array<Press, Input::kMaxTouches> presses_{};
    ObjectHandle focused_{};  ///< the input field being edited, if it lies on this canvas
    std::uint64_t routedFrame_ = UINT64_MAX;
};

/// The active root canvases in drawing order (sortingOrder ascending, then creation slot).
/// Returns how many were written (at most out.size()).
int collectCanvases(const Engine& engine, std::span<Canvas*> out);

/// The root canvas above (or on) an object, or null when the object is not under one.
Canvas* canvasOf(const SceneObject& object);

} // namespace rr::ui
