#pragma once
// Small presentation behaviours of the game's screens: outlined text, widgets that fade with
// another widget, a sub-menu that stops catching touches while it is invisible, a looping pulse.

#include <array>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace rr {

/// Draws the Text on the same object again, offset and in one colour, before the text itself: an
/// outline or a drop shadow. Must be added before the Text so it draws underneath.
class TextEffect : public ui::Graphic {
public:
    static constexpr int kMaxOffsets = 8;
    std::array<Vec2, kMaxOffsets> offsets{};  ///< canvas units
    int offsetCount = 0;

    TextEffect() { raycastTarget = false; }
    /// An outline of this width (canvas units) drawn in eight directions.
    void setOutline(float width);
    /// A drop shadow offset by (dx, dy) canvas units.
    void setShadow(Vec2 offset);

    void appendQuads(const ui::UiDrawContext& ctx, UiDrawList& out) override;
};

/// Fades its object's group alpha in while another object is active and out while it is not
/// (the title follows the tap-to-play panel). The watched object is found by its handle each frame.
class FadeWithObject : public Behaviour {
public:
    ObjectHandle watched{};
    float fadeSeconds = 0.2f;

    void onLateUpdate() override;
};

/// Keeps a menu that has been faded out from catching touches: while every graphic below it is
/// (nearly) transparent and no clip plays, its height is folded to zero. The opening clip unfolds it.
class FoldWhenHidden : public Behaviour {
public:
    void onLateUpdate() override;
};

/// Shrinks the Text on its object while its one line is wider than the object's rectangle, so a
/// long title stays on the screen; a text that fits keeps its full size.
class FitTextWidth : public Behaviour {
public:
    float fullSize = 0;  ///< the text's size when it fits; 0 takes the size it has at first

    void onLateUpdate() override;
};

/// Scales its widget up and down in a loop (the tap-to-play prompt, the level label).
class Pulse : public Behaviour {
public:
    float amount = 0.06f;     ///< scale change at the peak
    float period = 1.2f;      ///< seconds per cycle

    void onUpdate() override;
};

/// Hides its object a set time after it was shown (a short notice).
class HideAfter : public Behaviour {
public:
    float seconds = 2.5f;

    void onEnable() override;
    void onUpdate() override;

private:
    float shown_ = 0;
};

/// Turns its object smoothly after its parent's world rotation: a light whose holder the rules
/// turn at once (the car's landing turns the scene light) moves over a moment, without a jump.
class EaseToParentRotation : public Behaviour {
public:
    float rate = 2.5f;  ///< per second: the share of the way left that is covered, as 1 - e^(-rate t)

    void onLateUpdate() override;

private:
    bool started_ = false;
    Quat eased_{};
};

/// Keeps its object at another object's world position (effects that follow the car without
/// being its children).
class FollowPosition : public Behaviour {
public:
    ObjectHandle target{};
    Vec3 offset{};

    void onLateUpdate() override;
    void onPhysicsStep() override;
};

/// Turns its object at a constant rate (degrees per second about each local axis).
class Spin : public Behaviour {
public:
    Vec3 degreesPerSecond{0, 90, 0};

    void onUpdate() override;

private:
    // Frames of the same length turn by the same amount: the turn is worked out once for them.
    Vec3 stepDegrees_{};
    Quat step_{};
};

} // namespace rr
