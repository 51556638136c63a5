#pragma once
// Base of everything on a canvas that draws: a colour, whether it takes touches, and the tint a
// button or toggle on the same object puts on it.

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UiDrawContext.h"

namespace rr::ui {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    /// Whether touches stop at this graphic (and go to the button or other widget above it).
    bool raycastTarget = true;

    /// Appends this graphic's quads (screen pixels) to out.
    virtual void appendQuads(const UiDrawContext& ctx, UiDrawList& out) = 0;

    /// The state tint of a selectable on this object (white when none).
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }

protected:
    /// colour x tint, alpha also times the group alpha of the frame.
    Color finalColor(Color base, const UiFrame& frame) const {
        Color c = base * tint_;
        c.a *= frame.alpha;
        return c;
    }

private:
    Color tint_{1, 1, 1, 1};
};

} // namespace rr::ui
