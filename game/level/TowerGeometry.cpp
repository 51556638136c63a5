/*
 * Turns a side, a piece and a distance along the side into places on the tower, and stage or floor
 * numbers into gem and difficulty choices, from the arguments alone. Heights add the side's base,
 * the ramp's rise and 0.4; a switch then maps the distance to x on sides 0 and 2 and to z on sides
 * 1 and 3, counting down on sides 2 and 3.
 */
#include "game/level/TowerGeometry.h"
#include "game/names/Stages.h"

#include <algorithm>

namespace rr {

float rampRise(float along) { return tower::kSideRise * std::min(std::max(along / tower::kWallLength, 0.0f), 1.0f); }

float sideBaseHeight(int side, int piece) { return static_cast<float>(5 * side + 20 * piece); }

namespace {

// Obstacles and bonus gems stand 0.4 above the point: its y above the ramp's surface at its x.
float pointHeight(int side, int piece, Vec2 point) {
    // Point (10, 2) on side 1 of piece 0 gives 2 + 5 + 2.5 + 0.4 = 9.9.
    return point.y + sideBaseHeight(side, piece) + rampRise(point.x) + 0.4f;
}

} // namespace

ObstaclePlacement obstaclePlacement(int side, int piece, Vec2 point) {
    float x = point.x;
    float h = pointHeight(side, piece, point);
    switch (side) {
    case 0: return {{x, h, -19.7f}, {90, 0, 0}, {false, false, true}};
    case 1: return {{19.7f, h, x - 20.0f}, {90, 0, 90}, {true, false, false}};
    case 2: return {{20.0f - x, h, -0.3f}, {90, 0, 0}, {false, false, true}};
    default: return {{0.3f, h, -x}, {90, 0, 90}, {true, false, false}};
    }
}

Vec3 bonusGemPosition(int side, int piece, Vec2 point) {
    float x = point.x;
    float h = pointHeight(side, piece, point);
    switch (side) {
    case 0: return {x, h, tower::kLineMinZ};
    case 1: return {tower::kLineMaxX, h, x - tower::kWallLength};
    case 2: return {tower::kWallLength - x, h, tower::kLineMaxZ};
    default: return {tower::kLineMinX, h, -x};
    }
}

// Tested from the highest limit down, because a height above 7 passes all three tests. The limits
// are strict: 5 gives child 0 and 3 keeps the main model.
int obstacleVariant(float y) {
    if (y > 7) return 2;
    if (y > 5) return 1;
    if (y > 3) return 0;
    return -1;
}

TowerTextPlacement towerTextPlacement(int side, int piece, float along, int rise) {
    float h = sideBaseHeight(side, piece) + static_cast<float>(rise) + rampRise(along) + 0.4f;
    switch (side) {
    case 0: return {{along, h, -20.01f}, {0, 0, 12.5f}};
    case 1: return {{20.01f, h, along - 20.0f}, {0, -90, 12.5f}};
    case 2: return {{20.0f - along, h, 0.01f}, {0, 180, 12.5f}};
    default: return {{-0.01f, h, -along}, {0, 90, 12.5f}};
    }
}

Vec3 towerTextIconPosition(int length) {
    float len = static_cast<float>(length);
    return {-0.2f * len - 3.9f, -0.015f * len + 0.64f, 0};
}

// Half width 3 and icon reach 4 give 4.5 to 16.5. With 10 and 12 the limits cross, 12.5 against
// 9.5, and both ends become 11.
Vec2 towerTextSpanOnWall(float textHalfWidth, float iconReach) {
    constexpr float kMargin = 0.5f;  // kept clear of the corner
    const float lo = kMargin + iconReach, hi = tower::kWallLength - kMargin - textHalfWidth;
    if (lo > hi) return {(lo + hi) * 0.5f, (lo + hi) * 0.5f};
    return {lo, hi};
}

float towerTextAlongOnWall(float along, float textHalfWidth, float iconReach) {
    const Vec2 span = towerTextSpanOnWall(textHalfWidth, iconReach);
    // std::clamp needs its low bound no higher than its high one, which the span ensures by
    // collapsing to one point when the limits cross.
    return std::clamp(along, span.x, span.y);
}

bool towerGemOn(int stage, int piece, int side) {
    if (stage == 0 || isBonusStage(stage)) return false;  // stage 0: a fresh save before its level setup
    enum Rule { Later, First, Always, Never };
    static constexpr Rule kRules[5][4] = {
        {Later, First, Later, First},    // below 40
        {First, Always, First, Later},   // 40 to 79
        {Never, First, Later, Always},   // 80 to 119
        {Never, Always, Later, First},   // 120 to 159
        {Later, Always, Never, First},   // 160 and above
    };
    int band = stage < 40 ? 0 : stage < 80 ? 1 : stage < 120 ? 2 : stage < 160 ? 3 : 4;
    // The mask keeps the column within 0 to 3. Stage 41, side 1 is Always, so its gem shows on
    // every piece.
    switch (kRules[band][side & 3]) {
    case Later: return piece >= 1;
    case First: return piece == 0;
    case Always: return true;
    case Never: return false;
    }
    return false;
}

int infiniteDifficulty(int n) {
    if (n < 2) return 1;
    if (n == 2) return 2;
    if (n == 3) return 3;
    if (n <= 6) return 4;
    if (n <= 9) return 5;
    // Caps the formula below at the last difficulty group: floor 50 would otherwise give 6 + 40 /
    // 5 = 14.
    if (n >= 45) return 13;
    return 6 + (n - 10) / 5;  // 10-14 -> 6, ..., 40-44 -> 12
}

} // namespace rr
