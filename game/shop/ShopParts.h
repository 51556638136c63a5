#pragma once
// The widgets of the shop screen that its controller and buttons change. The screen's builder
// fills them in as it makes the widgets; code reaches a widget by its part, never by its place
// among its parent's children.

#include <array>

namespace rr {

class SceneObject;

/// One car's list entry.
struct ShopEntryParts {
    SceneObject* entry = nullptr;             ///< background and select button; named by its car number
    SceneObject* picture = nullptr;           ///< the car's picture
    SceneObject* statusIcon = nullptr;        ///< equipped, owned or locked
    SceneObject* newCarBadge = nullptr;       ///< special cars, until first tapped; hidden on the others
    SceneObject* priceTag = nullptr;          ///< priced cars: the gem tag behind the price
    SceneObject* price = nullptr;             ///< priced cars: the price
    SceneObject* videoCount = nullptr;        ///< special cars: the videos watched so far
    SceneObject* videosNeeded = nullptr;      ///< special cars: "/N"
    SceneObject* videoIcon = nullptr;         ///< special cars
    SceneObject* purchaseEffect = nullptr;    ///< the ring that widens when the car is bought
    std::array<SceneObject*, 4> sparks{};     ///< the stars that fly out with it
    SceneObject* highlight = nullptr;         ///< frame of the selected car
    SceneObject* affordableMarker = nullptr;  ///< priced cars: shown while the balance covers the price
    SceneObject* videoHint = nullptr;         ///< special cars: hidden once owned
};

/// A category tab (normal, unique, special) and its badge.
struct ShopTabParts {
    SceneObject* button = nullptr;
    SceneObject* badge = nullptr;  ///< a car to afford (normal, unique); not opened yet (special)
};

} // namespace rr
