#pragma once
// The handlers of the shop's buttons. Every button carries its own instance and the scene binds
// its click to one handler. A handler writes the saved data and a few fields of the ShopController
// it finds on shopLogicObject; the controller's next frame redraws the screen.

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/shop/Catalogue.h"

namespace rr {

class KeyValueStore;
class SceneObject;
class ShopController;

class ShopButtonAction : public Behaviour {
public:
    // Named by the game's rules and kept, though nothing reads them: nomalOffset, uniqueOffset,
    // adsOffset.

    /// Seconds between the play press and the scene change.
    static constexpr double kPlayDelay = 1.5;

    SceneObject* shopLogicObject = nullptr;   ///< scene: holds the ShopController
    ShopController* shopControl = nullptr;    ///< looked up again by every handler
    int productNumber = 0;                    ///< car of the last accepted selection
    float nomalOffset = 0, uniqueOffset = 0.5f, adsOffset = 1;
    std::array<int, 10> priceSet = kCarPrices;

    /// A car entry: the car number is the entry's name.
    void itemSelect();
    void itemPurchased();
    void itemEquip();
    void showRewardvideo();
    void openNormalCanvas();
    void openSportsCanvas();
    void openVVIPCanvas();
    void allCanvasHide();
    void CloseNetworkDialog();
    void playGameScene();
    Routine startSound();
    void gotoGameScene();
    void addGem21();
    void DebugButton();
    void resetButton();
    void debugButtonUnlock();

private:
    ShopController* controller();
    KeyValueStore* store() const;
    void openCategory(CarCategory category);
};

} // namespace rr
