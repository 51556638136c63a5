// The stand-in banner against the game's screens: it keeps to the room they leave (the bottom
// edge), away from the progress bar and its flag, the clear screen's buttons and gem counter and
// the game-over screen, and the game's dialogs draw over it.

#include <array>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/gameservices/ServicesFixture.h"

namespace rr::test {
namespace {

// A widget's rectangle in screen pixels, through its own canvas.
ui::UiRect onScreen(SceneObject* o) {
    const ui::UiRect r = o->getComponent<ui::RectTransform>()->rect();
    const ui::Canvas* canvas = ui::canvasOf(*o);
    const Vec2 a = canvas->canvasToScreen({r.x0, r.y0}), b = canvas->canvasToScreen({r.x1, r.y1});
    return {a.x, a.y, b.x, b.y};
}

bool overlap(const ui::UiRect& a, const ui::UiRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The game canvas's shown widgets that draw something (a picture or colour, a text) where the
// strip is; layers over the whole canvas (dialog shades, touch catchers) are not counted.
void widgetsUnder(SceneObject* o, const ui::UiRect& strip, std::vector<std::string>& out) {
    if (!o->activeSelf()) return;
    const auto* image = o->getComponent<ui::Image>();
    const auto* text = o->getComponent<ui::Text>();
    const bool draws = (image && image->enabled() && image->color.a > 0.02f) || (text && !text->plainText().empty());
    if (const auto* rt = o->getComponent<ui::RectTransform>(); draws && rt) {
        const ui::UiRect r = rt->rect();
        const bool wholeCanvas = r.width() >= 1079 && r.height() >= 1919;
        if (!wholeCanvas && overlap(onScreen(o), strip)) out.push_back(o->name());
    }
    for (int i = 0; i < o->childCount(); ++i) widgetsUnder(o->child(i), strip, out);
}

struct BannerLayout : ServicesFixture {
    GameController* game = nullptr;
    SceneObject* strip = nullptr;

    void SetUp() override {
        game = startGame();
        ASSERT_TRUE(game);
        seconds(1.1);  // the banner has loaded
        game->TapToPlayClick();
        frames(30);
    }
    // The banner is up, and what of the game's screen lies under it, at three screen shapes.
    void expectRoomFor(const char* screen) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(ads->bannerVisible());
        strip = engine.findAny("ServicesUnder/Banner");
        ASSERT_TRUE(strip && strip->activeInHierarchy());
        for (auto [w, h] : {std::pair{1080, 1920}, {720, 1600}, {1080, 1800}}) {
            engine.input().setScreenSize(w, h);
            std::vector<std::string> under;
            widgetsUnder(at("Canvas"), onScreen(strip), under);
            EXPECT_TRUE(under.empty()) << w << " x " << h << ": under the banner: " << ::testing::PrintToString(under);
        }
        engine.input().setScreenSize(1080, 1920);
    }
};

TEST_F(BannerLayout, TheEndOfAStageAndItsClearScreenLeaveTheBannerRoom) {
    game->GameEndSuccess();
    frames(20);
    ASSERT_TRUE(shown("Canvas/Slider"));
    expectRoomFor("end-of-stage animation, the progress bar and its flag up");
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Success/Claim"); }, 600));
    expectRoomFor("clear screen with its claim and double buttons");
    ASSERT_TRUE(press("Canvas/Success/Claim"));
    frames(40);
    expectRoomFor("clear screen, the gems flying into the counter");
}

TEST_F(BannerLayout, TheGameOverScreenLeavesTheBannerRoom) {
    game->GameEndFail();
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Fail/Restart"); }, 400));
    expectRoomFor("game over with its restart button and revive offer");
}

TEST_F(BannerLayout, TheQuitDialogDrawsOverTheBanner) {
    game->GameEndFail();
    frames(30);
    engine.input().queueBackDown();
    engine.input().queueBackUp();
    frames(1);
    ASSERT_TRUE(shown("Canvas/Quit"));
    ASSERT_TRUE(ads->bannerVisible());
    std::array<ui::Canvas*, 16> canvases{};
    const int n = ui::collectCanvases(engine, canvases);
    int banner = -1, gameCanvas = -1;
    for (int i = 0; i < n; ++i) {
        if (&canvases[static_cast<std::size_t>(i)]->object() == engine.findAny("ServicesUnder")) banner = i;
        if (&canvases[static_cast<std::size_t>(i)]->object() == engine.findAny("Canvas")) gameCanvas = i;
    }
    ASSERT_GE(banner, 0);
    ASSERT_GE(gameCanvas, 0);
    EXPECT_LT(banner, gameCanvas) << "drawn first, so the dialog's shade and box lie over it";
}

} // namespace
} // namespace rr::test
