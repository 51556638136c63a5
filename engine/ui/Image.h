#pragma once
// A coloured rectangle, optionally showing a picture, optionally only partly filled (progress
// rings, timers, bars).

#include "engine/base/Image.h"
#include "engine/ui/Graphic.h"

namespace rr::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// Where the fill starts. Horizontal: Left / Right. Vertical: Top / Bottom.
/// Radial360: Top / Right / Bottom / Left (the angle the sweep starts from).
enum class FillOrigin { Left = 0, Right = 1, Top = 0, Bottom = 1, RadialTop = 0, RadialRight = 1, RadialBottom = 2, RadialLeft = 3 };

class Image : public Graphic {
public:
    const rr::Image* sprite = nullptr;  ///< null: plain colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;               ///< 0..1, clamped when drawn
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;          ///< radial fills only

    /// Columns a radial fill is cut into (more is smoother).
    static constexpr int kRadialColumns = 48;

    void appendQuads(const UiDrawContext& ctx, UiDrawList& out) override;
};

/// Shows any picture (a video frame, a render target) with a chosen part of it.
class RawImage : public Graphic {
public:
    const rr::Image* texture = nullptr;  ///< null: plain colour
    UiRect uvRect{0, 0, 1, 1};           ///< part of the texture shown, 0..1, v down

    void appendQuads(const UiDrawContext& ctx, UiDrawList& out) override;
};

} // namespace rr::ui
