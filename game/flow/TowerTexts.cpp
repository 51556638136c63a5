// The name labels on a tower wall: one to three random names from the text pool, each with its
// icon, kept on their own wall and clear of each other.

#include "game/flow/TowerTexts.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Utf8.h"
#include "game/flow/ObjectPools.h"
#include "game/level/TowerGeometry.h"
#include "game/level/TowerTextLayout.h"
#include "game/level/TowerTextIcons.h"
#include "game/scenery/RandomName.h"

namespace rr {

namespace {

struct TowerTextSpot {
    int side, piece;
    float along;  ///< where the label was drawn, already on its wall
    int rise;     ///< 1 or 2 above the ramp
};

// A label's outline where it stands: its text box and its icon (label units), with a gap around.
WallOutline towerTextOutline(const Transform& t, int side, Vec2 textSize, Vec3 iconAt) {
    constexpr float kGap = 0.3f;  // label units: 0.15 of the world at the labels' scale
    const float half = kTowerTextIconHalfWidth;
    const float left = std::min(-0.5f * textSize.x, iconAt.x - half) - kGap;
    const float right = std::max(0.5f * textSize.x, iconAt.x + half) + kGap;
    const float bottom = std::min(-0.5f * textSize.y, iconAt.y - half) - kGap;
    const float top = std::max(0.5f * textSize.y, iconAt.y + half) + kGap;
    const Vec3 corners[4] = {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
    WallOutline outline;
    for (std::size_t i = 0; i < outline.size(); ++i) outline[i] = wallCoordinates(side, t.transformPoint(corners[i]));
    return outline;
}

// Puts the label up where it was drawn if no other label of the wall is there, else at its other
// height, else at the nearest free place along the wall (either height); false when the wall has
// no room left for it.
bool putUpTowerText(SceneObject& label, TowerTextWall& wall, TowerTextSpot drawn, Vec2 span, Vec2 textSize,
                    Vec3 iconAt) {
    constexpr float kStep = 0.25f;
    const int steps = static_cast<int>((span.y - span.x) / kStep) + 1;
    for (int k = 0; k <= steps; ++k)
        for (const float direction : {1.0f, -1.0f}) {
            if (k == 0 && direction < 0) continue;
            const float along = drawn.along + direction * kStep * static_cast<float>(k);
            if (along < span.x || along > span.y) continue;
            for (const int rise : {drawn.rise, 3 - drawn.rise}) {
                const TowerTextPlacement place = towerTextPlacement(drawn.side, drawn.piece, along, rise);
                label.transform().setPosition(place.position);
                label.transform().setEulerAngles(place.euler);
                const WallOutline outline = towerTextOutline(label.transform(), drawn.side, textSize, iconAt);
                if (!wall.isFree(outline)) continue;
                wall.add(outline);
                return true;
            }
        }
    return false;
}

} // namespace

void placeTowerTexts(Engine& engine, ObjectPools& pools, int side, int piece) {
    Random& random = engine.random();
    TowerTextWall wall;
    int count = random.range(1, 4);
    for (int t = 0; t < count; ++t) {
        float along = random.range(14.0f, 23.5f);
        int rise = random.range(1, 3);
        SceneObject* label = pools.takeText();
        if (!label) continue;

        std::string_view name = RandomName::GetRandomName(random);
        auto* text = label->getComponent<TextMesh>();
        if (text) text->setText(name);
        const Vec3 iconAt = towerTextIconPosition(static_cast<int>(countCodePoints(name)));
        SceneObject* icon = label->child(0);
        if (icon) icon->transform().setLocalPosition(iconAt);

        // The drawn place can reach past the tower's corner, where the name would hang in the sky
        // and read mirrored from the next side: it is moved onto its own wall.
        const float scale = label->transform().lossyScale().x;
        const Vec2 textSize = text ? text->size() : Vec2{};
        const float textHalf = 0.5f * textSize.x * scale;
        const float iconReach = (-iconAt.x + kTowerTextIconHalfWidth) * scale;
        along = towerTextAlongOnWall(along, textHalf, iconReach);
        const Vec2 span = towerTextSpanOnWall(textHalf, iconReach);
        label->setActive(putUpTowerText(*label, wall, TowerTextSpot{side, piece, along, rise}, span, textSize, iconAt));
        // Drawn whether or not the label found room, so the draws that follow stay the same.
        int digit = random.range(0, 10);
        // Parts of one sheet: the icons along the tower draw together.
        if (auto* sprite = icon ? icon->getComponent<SpriteRenderer>() : nullptr) {
            TowerTextIconPart part = towerTextIconPart(engine, digit);
            sprite->sprite = std::move(part.sheet);
            std::copy(std::begin(part.region), std::end(part.region), sprite->region);
        }
    }
}

} // namespace rr
