// On a 390 x 844 CSS px phone at 3 pixels per CSS px, every button of every screen can be pressed
// in an area at least 48 CSS px wide and tall: the real scenes, probed point by point through the
// real touch routing, so buttons that crowd each other or lie under something are caught too.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TapTargets.h"
#include "engine/ui/UiWalk.h"
#include "game/scenes/Scenes.h"
#include "tests/game/GameFixture.h"

namespace rr::test {
namespace {

constexpr float kPixelsPerPoint = 3;
constexpr int kWidth = 1170, kHeight = 2080;  // 390 CSS px wide; the page letterboxes to 9:16
constexpr float kThumb = 48;                   // CSS px

GameRuntimeDef phoneDef() {
    GameRuntimeDef def = defaultGameRuntimeDef();
    def.network = NetworkAnswer::Reachable;
    def.onlineServices = true;  // the shop's videos and the ads' own screens
    def.screenWidth = kWidth;
    def.screenHeight = kHeight;
    return def;
}

std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

struct TapAreas : GameFixture {
    TapAreas() : GameFixture(phoneDef()) { engine.input().setPixelsPerPoint(kPixelsPerPoint); }

    struct Area {
        std::string widget;
        float width = 0, height = 0;  // CSS px, through the middle of its drawing
        bool covered = false;          // the middle of its drawing presses something else (a dialog is up)
    };

    std::vector<ui::Canvas*> canvases() const {
        std::array<ui::Canvas*, ui::Canvas::kMaxCanvases> list{};
        const int n = ui::collectCanvases(engine, list);
        return {list.begin(), list.begin() + n};
    }

    ui::Selectable* pressedAt(const std::vector<ui::Canvas*>& list, Vec2 screen) const {
        return ui::touchTargetAt(list, screen, engine.input()).widget;
    }

    // How far from `from` along `dir` (screen pixels) touches still press the widget, to a hundredth
    // of a CSS px; the probe goes in CSS px steps, then halves the last one.
    float reach(const std::vector<ui::Canvas*>& list, ui::Selectable* w, Vec2 from, Vec2 dir) const {
        float in = 0, step = kPixelsPerPoint;
        while (in < 200 * kPixelsPerPoint && pressedAt(list, from + dir * (in + step)) == w) in += step;
        for (float s = step * 0.5f; s > 0.005f * kPixelsPerPoint; s *= 0.5f)
            if (pressedAt(list, from + dir * (in + s)) == w) in += s;
        return in;
    }

    /// Every widget a finger could press now, each measured through the middle of its largest
    /// touch-taking drawing.
    std::vector<Area> areas() const {
        const std::vector<ui::Canvas*> list = canvases();
        std::map<ui::Selectable*, std::pair<ui::Canvas*, ui::UiRect>> drawings;
        for (ui::Canvas* canvas : list)
            ui::walkCanvas(*canvas, [&](SceneObject& o, const ui::UiFrame& frame) {
                bool touchable = false;
                for (const auto& c : o.components())
                    if (auto* g = dynamic_cast<const ui::Graphic*>(c.get()); g && g->raycastTarget && g->isActiveAndEnabled())
                        touchable = true;
                ui::Selectable* widget = nullptr;
                for (SceneObject* p = &o; p && !widget; p = p->parent())
                    if (auto* s = p->getComponent<ui::Selectable>(); s && s->isActiveAndEnabled()) widget = s;
                const ui::UiRect r = frame.canvasRect();
                if (!touchable || !widget || widget->backdrop || !widget->interactable() || r.width() <= 0 || r.height() <= 0)
                    return;
                auto [at, added] = drawings.try_emplace(widget, canvas, r);
                if (!added && r.width() * r.height() > at->second.second.width() * at->second.second.height())
                    at->second = {canvas, r};
            });
        std::vector<Area> out;
        for (const auto& [widget, drawing] : drawings) {
            const Vec2 centre = drawing.first->canvasToScreen(drawing.second.centre());
            Area a{pathOf(widget->object())};
            a.covered = pressedAt(list, centre) != widget;
            if (!a.covered) {
                a.width = (reach(list, widget, centre, {1, 0}) + reach(list, widget, centre, {-1, 0})) / kPixelsPerPoint;
                a.height = (reach(list, widget, centre, {0, 1}) + reach(list, widget, centre, {0, -1})) / kPixelsPerPoint;
            }
            out.push_back(a);
        }
        return out;
    }

    /// Checks every pressable widget of the screen as it stands; the listing names them all.
    void checkScreen(const std::string& screen, const std::vector<std::string>& mustList = {}) {
        const std::vector<Area> found = areas();
        std::ostringstream listing;
        for (const Area& a : found)
            listing << "  " << a.widget << ": " << (a.covered ? std::string("covered") : std::to_string(a.width) + " x " +
                                                    std::to_string(a.height) + " CSS px") << "\n";
        SCOPED_TRACE(screen + ":\n" + listing.str());
        for (const Area& a : found) {
            if (a.covered) continue;
            EXPECT_GE(a.width, kThumb - 0.02f) << screen << ": " << a.widget << " is too narrow to press";
            EXPECT_GE(a.height, kThumb - 0.02f) << screen << ": " << a.widget << " is too short to press";
        }
        for (const std::string& want : mustList)
            EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const Area& a) { return !a.covered && a.widget.ends_with(want); }))
                << screen << ": " << want << " is not among the widgets a finger can press";
    }
};

TEST_F(TapAreas, EveryButtonOfTheGameScreensIsAThumbWide) {
    GameController* game = startGame();
    ASSERT_NE(game, nullptr);
    frames(90);
    checkScreen("ready", {"Canvas/Settings", "Canvas/Sound", "Canvas/NoAds", "Canvas/Shop", "Canvas/ChanceButton"});

    ASSERT_TRUE(press("Canvas/Settings"));
    frames(40);
    checkScreen("settings open", {"Submenu/SoundSwitch", "Submenu/Leaderboard", "Submenu/Achievements",
                                  "Submenu/NotificationSwitch", "Submenu/Share", "Submenu/Close"});
    ASSERT_TRUE(press("Canvas/Settings/Submenu/Close"));
    frames(40);

    ASSERT_TRUE(press("Canvas/NoAds"));
    frames(2);
    checkScreen("no-ads info", {"NoAdsInfo/Dialog/Close"});
    ASSERT_TRUE(press("Canvas/NoAdsInfo/Dialog/Close"));
    frames(2);

    engine.input().queueBackDown();
    engine.input().queueBackUp();
    frames(30);
    checkScreen("quit question", {"Quit/Dialog/Yes", "Quit/Dialog/No"});
    ASSERT_TRUE(press("Canvas/Quit/Dialog/No"));
    frames(30);

    network.setReachable(false);
    ASSERT_TRUE(press("Canvas/ChanceButton"));
    frames(2);
    checkScreen("no connection", {"NetworkDialog/Dialog/Close"});
    ASSERT_TRUE(press("Canvas/NetworkDialog/Dialog/Close"));
    network.setReachable(true);
    frames(2);

    ASSERT_TRUE(press("Canvas/TapToPlay"));
    frames(30);
    checkScreen("playing");
    game->GameEndFail();
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Fail/Restart"); }, 600));
    frames(30);
    checkScreen("game over", {"Fail/Restart"});
    ASSERT_TRUE(press("Canvas/Fail/Restart"));
    frames(60);

    ASSERT_TRUE(press("Canvas/TapToPlay"));
    frames(2);
    store->setInt("GET_GEM", 5);
    game->GameEndSuccess();
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Success/Claim"); }, 1200));
    frames(30);
    checkScreen("stage clear", {"Success/Claim"});
}

TEST_F(TapAreas, EveryButtonOfTheShopIsAThumbWide) {
    store->setInt("Gem", 500);  // the first priced cars can be bought
    engine.loadSceneNow(kShopScene);
    frames(60);
    checkScreen("shop", {"ShopCanvas/Home", "Tabs/Normal", "Tabs/Unique", "Tabs/Special", "Buttons/Play"});

    for (const char* tab : {"Unique", "Special", "Normal"}) {
        ASSERT_TRUE(press(engine.find(std::string("ShopCanvas/Tabs/") + tab)));
        frames(60);
        checkScreen(std::string(tab) + " tab", {"Buttons/Play"});
    }
    ASSERT_TRUE(press(engine.find("ShopCanvas/Lists/NormalList/Viewport/Content/1")));
    frames(60);
    checkScreen("a car to buy", {"Buttons/Purchase"});
    ASSERT_TRUE(press(engine.find("ShopCanvas/Tabs/Special")));
    frames(60);
    ASSERT_TRUE(press(engine.find("ShopCanvas/Lists/SpecialList/Viewport/Content/10")));
    frames(60);
    network.setReachable(false);
    ASSERT_TRUE(press(engine.find("ShopCanvas/Buttons/WatchVideo")));
    frames(2);
    checkScreen("no connection", {"NetworkDialog/Dialog/Close"});
}

} // namespace
} // namespace rr::test
