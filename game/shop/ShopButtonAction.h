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
    /// Seconds between the play press and the scene change.
    static constexpr double kPlayDelay = 1.5;

    SceneObject* shopLogicObject = nullptr;   ///< scene: holds the ShopController
    std::array<int, 10> priceSet = kCarPrices;

    /// A car entry: the car number is the entry's name.
    void itemSelect();
    void itemPurchased();
    void itemEquip();
    void showRewardVideo();
    void openNormalCanvas();
    void openSportsCanvas();
    void openSpecialCanvas();
    void allCanvasHide();
    void closeNetworkDialog();
    void playGameScene();
    Routine startSound();
    void gotoGameScene();
    void addGem21();
    void addGem350();
    void resetButton();
    void debugButtonUnlock();

private:
    ShopController* controller();
    KeyValueStore* store() const;
    void openCategory(CarCategory category);
    ShopController* shop_ = nullptr;  // looked up again by every handler
};

} // namespace rr
