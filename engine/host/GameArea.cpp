/*
 * Fits the game's rectangle into the drawable and converts between three coordinate systems:
 * window units, game pixels from the top left and GL pixels from the bottom left. makeGameArea()
 * gathers the sizes once, and the other functions only read the result. It must be made anew
 * whenever the window's size changes.
 */
#include "engine/host/GameArea.h"

#include <algorithm>
#include <cmath>

namespace rr {

PixelRect letterbox(int windowW, int windowH, int aspectW, int aspectH) {
    if (windowW <= 0 || windowH <= 0) return {};
    if (aspectW <= 0 || aspectH <= 0) {
        aspectW = 9;
        aspectH = 16;
    }
    // Cross-multiplying compares the aspects without division, and long long keeps the products
    // from overflowing. For 1920x1080 at 9:16, 30720 > 9720, so the width is (9720 + 8) / 16 = 608
    // and x is 656.
    long long wide = static_cast<long long>(windowW) * aspectH;
    long long tall = static_cast<long long>(windowH) * aspectW;
    PixelRect r;
    if (wide > tall) {  // wider than the game: bars left and right
        r.h = windowH;
        r.w = static_cast<int>(std::max(1LL, (tall + aspectH / 2) / aspectH));
        r.x = (windowW - r.w) / 2;
    } else {  // taller (or exact): bars top and bottom
        r.w = windowW;
        r.h = static_cast<int>(std::max(1LL, (wide + aspectW / 2) / aspectW));
        r.y = (windowH - r.h) / 2;
    }
    return r;
}

GameArea makeGameArea(int windowW, int windowH, int drawableW, int drawableH) {
    GameArea a;
    a.windowW = std::max(0, windowW);
    a.windowH = std::max(0, windowH);
    a.drawableW = drawableW > 0 ? drawableW : a.windowW;
    a.drawableH = drawableH > 0 ? drawableH : a.windowH;
    a.rect = letterbox(a.drawableW, a.drawableH);
    return a;
}

namespace {

Vec2 toRect(const GameArea& a, float windowX, float windowY) {
    float sx = a.windowW > 0 ? static_cast<float>(a.drawableW) / a.windowW : 1.0f;
    float sy = a.windowH > 0 ? static_cast<float>(a.drawableH) / a.windowH : 1.0f;
    // Scale first, then shift: the rectangle is in drawable pixels, not window units.
    return {windowX * sx - a.rect.x, windowY * sy - a.rect.y};
}

} // namespace

std::optional<Vec2> toGameArea(const GameArea& a, float windowX, float windowY) {
    if (a.rect.w <= 0 || a.rect.h <= 0 || std::isnan(windowX) || std::isnan(windowY)) return std::nullopt;
    Vec2 p = toRect(a, windowX, windowY);
    // The far edges are outside: a width of 608 accepts x below 608.
    if (p.x < 0 || p.y < 0 || p.x >= a.rect.w || p.y >= a.rect.h) return std::nullopt;
    return p;
}

Vec2 toGameAreaClamped(const GameArea& a, float windowX, float windowY) {
    // std::clamp would let NaN through, as every comparison with it is false.
    if (std::isnan(windowX) || std::isnan(windowY)) return {};
    Vec2 p = toRect(a, windowX, windowY);
    float maxX = static_cast<float>(std::max(0, a.rect.w - 1));
    float maxY = static_cast<float>(std::max(0, a.rect.h - 1));
    return {std::clamp(p.x, 0.0f, maxX), std::clamp(p.y, 0.0f, maxY)};
}

float pixelsPerPoint(const GameArea& a) {
    return a.windowW > 0 && a.drawableW > 0 ? static_cast<float>(a.drawableW) / static_cast<float>(a.windowW) : 1.0f;
}

PixelRect glViewportOf(const GameArea& a) {
    // Flips y: in a drawable 1000 high, y 100 and height 600 give 300.
    return {a.rect.x, a.drawableH - (a.rect.y + a.rect.h), a.rect.w, a.rect.h};
}

} // namespace rr
