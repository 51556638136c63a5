#pragma once
// The shop screen: the canvas "ShopCanvas" with the gem counter, the three category tabs with
// their badges, the three car lists of entries, the purchase, watch-video, play and equip buttons,
// the debug buttons and the network dialog. The upper third is left clear for the 3D preview.

#include <array>

#include "game/shop/Catalogue.h"
#include "game/shop/ShopParts.h"

namespace rr {

struct Image;
class SceneArt;
class SceneObject;
struct UiKit;

struct ShopCanvasParts {
    SceneObject* canvas = nullptr;
    SceneObject* gemText = nullptr;                ///< the gem counter's number
    std::array<ShopTabParts, 3> tabs{};            ///< category tabs: normal, unique, special
    SceneObject* lists = nullptr;                  ///< parent of the three lists
    std::array<SceneObject*, 3> list{};            ///< normal, unique, special
    std::array<ShopEntryParts, kShopCarCount> entries{};  ///< the list entry of every car
    SceneObject* buttons = nullptr;                ///< parent of the bottom buttons
    SceneObject* purchase = nullptr;
    SceneObject* purchaseCaption = nullptr;
    SceneObject* purchaseShine = nullptr;          ///< shown while the car is affordable
    SceneObject* watchVideo = nullptr;
    SceneObject* play = nullptr;
    SceneObject* equip = nullptr;
    SceneObject* debug = nullptr;                  ///< the debug buttons' panel
    SceneObject* networkDialog = nullptr;
};

/// Size of a list entry in canvas units.
inline constexpr float kEntryWidth = 320, kEntryHeight = 330;

/// Backgrounds of a list entry: [0] owned or equipped, [1] locked.
std::array<const Image*, 2> entryBackgrounds(SceneArt& art);

/// Builds the shop canvas; every button's ShopButtonAction finds the controller on shopLogic.
/// The debug buttons call the ShopAdManager on adManager for the two video rewards.
ShopCanvasParts buildShopCanvas(UiKit& kit, SceneObject* shopLogic, SceneObject* adManager);

} // namespace rr
