#pragma once
// The real shop scene (build index 2) run headless on the game's fixture services, with the ad
// service of FakeAdService.h and a services configuration filled in here.

#include <string>

#include "engine/services/ServicesConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/DebugMode.h"
#include "game/shop/ShopController.h"
#include "tests/game/GameFixture.h"
#include "tests/shop/FakeAdService.h"

namespace rr::test {

struct ShopFixture : GameFixture {
    FakeAdService ads;
    ServicesConfig config;
    DebugMode debug;

    ShopFixture() {
        config.ads.rewardShop = "shop/0000000001";
        engine.provide<AdService>(&ads);
        engine.provide<ServicesConfig>(&config);
        engine.provide<DebugMode>(&debug);
    }
    ~ShopFixture() override {
        // These services go before the base fixture tears the scene down; whatever scene is
        // loaded then must not find them.
        engine.provide<AdService>(nullptr);
        engine.provide<ServicesConfig>(nullptr);
        engine.provide<DebugMode>(nullptr);
    }

    /// Loads the shop and runs its first frame (scene start and the first redraw).
    ShopController& openShop() {
        engine.loadSceneNow(kShopScene);
        frames(1);
        return *shop();
    }
    ShopController* shop() const { return liveShop(engine); }
    /// Runs frames until the preview swap has ended (at most five seconds).
    void finishSwap() {
        for (int i = 0; i < 300 && shop()->SELECT_STATUS != ShopController::SELECT::NONE; ++i) frames(1);
    }

    SceneObject* entry(int car) const { return shop()->entry(car); }
    SceneObject* part(int car, int child) const { return entry(car)->child(child); }
    /// Taps a car's entry and runs two frames: the swap takes the new car in the first, the
    /// buttons follow it in the second.
    void tapCar(int car) {
        ASSERT_TRUE(press(entry(car))) << "car " << car;
        frames(2);
    }

    int key(const std::string& k) const { return store->getInt(k); }
    void set(const std::string& k, int v) { store->setInt(k, v); }
    static std::string text(SceneObject* o) { return o->getComponent<ui::Text>()->text(); }
    static Color textColor(SceneObject* o) { return o->getComponent<ui::Text>()->color; }
    static const Image* sprite(SceneObject* o) { return o->getComponent<ui::Image>()->sprite; }
    bool purchaseShown() const { return shop()->purchaseBtn->activeSelf(); }
    bool videoShown() const { return shop()->adsBtn->activeSelf(); }
    bool playShown() const { return shop()->startPlayBtn->activeSelf(); }
};

} // namespace rr::test
