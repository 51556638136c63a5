#pragma once
// The real shop scene (build index 2) run headless on the game's fixture services, with the ad
// service of FakeAdService.h and a services configuration filled in here.

#include <string>
#include <string_view>

#include "engine/services/ServicesConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/DebugMode.h"
#include "game/shop/Catalogue.h"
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
        for (int i = 0; i < 300 && shop()->swapState != ShopController::Swap::None; ++i) frames(1);
    }

    /// A car's list entry, found by its path on the screen.
    SceneObject* entry(int car) const {
        const char* list = car <= kNormalLimitNumber ? "NormalList" : car <= kUniqueLimitNumber ? "UniqueList" : "SpecialList";
        return at("ShopCanvas/Lists/" + std::string(list) + "/Viewport/Content/" + std::to_string(car));
    }
    /// A widget of a car's entry by its path below the entry ("Status", "PriceRow/Price").
    SceneObject* part(int car, std::string_view path) const { return at(entry(car), path); }
    /// A category list: "NormalList", "UniqueList", "SpecialList".
    SceneObject* list(std::string_view name) const { return at("ShopCanvas/Lists/" + std::string(name)); }
    /// A category tab ("Normal", "Unique", "Special") and its badge.
    SceneObject* tab(std::string_view name) const { return at("ShopCanvas/Tabs/" + std::string(name)); }
    SceneObject* tabBadge(std::string_view name) const { return at(tab(name), "Badge"); }
    /// A bottom button: "Purchase", "WatchVideo", "Play", "Equip".
    SceneObject* button(std::string_view name) const { return at("ShopCanvas/Buttons/" + std::string(name)); }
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
    bool purchaseShown() const { return button("Purchase")->activeSelf(); }
    bool videoShown() const { return button("WatchVideo")->activeSelf(); }
    bool playShown() const { return button("Play")->activeSelf(); }
};

} // namespace rr::test
