// The top banner against the game screen: the gem counter that the clear screen's gems fly into
// stays clear of the banner's strip.

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/gameservices/ServicesFixture.h"

namespace rr::test {
namespace {

using BannerLayout = ServicesFixture;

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

TEST_F(BannerLayout, TheClearScreensGemCounterIsNotUnderTheBanner) {
    GameController* game = startGame();
    ASSERT_TRUE(game);
    seconds(1.1);  // the banner has loaded
    game->TapToPlayClick();
    frames(2);
    game->GameEndSuccess();
    SceneObject* counter = at("Canvas/Gem");
    for (int i = 0; i < 300 && !counter->activeInHierarchy(); ++i) frames(1);  // the clear screen opens
    ASSERT_TRUE(ads->bannerVisible()) << "the banner is up from the end-of-stage animation on";
    SceneObject* strip = engine.findAny("Services/Banner");
    ASSERT_TRUE(counter->activeInHierarchy());
    ASSERT_TRUE(strip && strip->activeInHierarchy());
    for (auto [w, h] : {std::pair{1080, 1920}, {720, 1600}, {1080, 1800}}) {
        engine.input().setScreenSize(w, h);
        EXPECT_FALSE(overlap(onScreen(counter), onScreen(strip))) << w << " x " << h;
    }
}

} // namespace
} // namespace rr::test
