// The tower's colours on the real scene: the pillar hue cycle, the background towers' material,
// the colour theme each block of stages wears, and the checks on the theme file.

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/flow/TowerColors.h"
#include "game/scenery/ColorThemeFile.h"
#include "game/vehicle/CharacterControl.h"
#include "tests/game/GameFixture.h"

namespace rr::test {
namespace {

using TowerColor = GameFixture;

// Runs the real game scene and compares the colours found on its objects with what the hue cycle
// or the loaded themes predict. Two tests build their own TowerColors on the game's objects and
// call it directly; the others go through startGame, a tap and whole frames. The stage is picked
// by writing the store's "Stage" key, which must happen before the game initializes, since the
// theme is chosen then. The theme parser is tested on plain text, and once through a broken file
// on disk that has to stop the game.
void expectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}

// Precondition: the object exists and has a MeshRenderer with a material set.
Color colorOf(SceneObject* o) { return o->getComponent<MeshRenderer>()->sharedMaterial()->color; }

TEST_F(TowerColor, ThePillarHueCyclesBetweenItsBoundsAndIsWrittenEverySixthCall) {
    ASSERT_TRUE(startGame());
    SceneObject* pillar = at("Pillar/Body");
    // Colours of their own on the game's pillar, before any theme sets the hue.
    TowerColors colors(engine);
    // Only the pillar is handed over, so the other parts stay empty; stepping the hue does not
    // need them.
    colors.setParts({.pillar = handleOf(engine.findAny("Pillar"))});
    colors.stepPillarHue();
    // The colour is written before the hue moves on: hue 0 at saturation 0.4 and value 1 is (1,
    // 0.6, 0.6), while the stored hue already stands at 0.0015.
    expectColor(colorOf(pillar), {1, 0.6f, 0.6f, 1}, "the first call writes hue 0");
    EXPECT_FLOAT_EQ(colors.pillarHue(), 0.0015f);

    // Written again on the sixth call after it, not before.
    pillar->getComponent<MeshRenderer>()->material().color = {0, 0, 0, 1};
    // Black is a marker here. Call 1 wrote the pillar, so calls 2 to 6 must leave the black alone
    // and call 7 must replace it, which shows as red returning to nearly 1.
    for (int i = 0; i < 5; ++i) colors.stepPillarHue();
    expectColor(colorOf(pillar), {0, 0, 0, 1}, "five calls leave it");
    colors.stepPillarHue();
    EXPECT_GT(colorOf(pillar).r, 0.99f);

    // Calls made so far: the first one, the five that wrote nothing and the one that wrote again.
    int calls = 7;
    // At 0.0015 a call the bound of 0.25 is passed at about call 167 (167 x 0.0015 = 0.2505). The
    // cap of 400 ends the loop if the hue never gets there.
    while (colors.pillarHue() <= 0.25f && calls < 400) {
        EXPECT_GT(colors.pillarHueChangeRate(), 0);
        colors.stepPillarHue();
        ++calls;
    }
    EXPECT_NEAR(calls, 168, 2) << "about 168 calls up";
    const float top = colors.pillarHue();
    // The hue may stand one step above the bound. The turn comes on the following call, which
    // flips the rate and already moves the hue down.
    colors.stepPillarHue();
    EXPECT_FLOAT_EQ(colors.pillarHueChangeRate(), -0.0015f);
    EXPECT_LT(colors.pillarHue(), top);
}

TEST_F(TowerColor, ARunningStageCyclesThePillarHue) {
    GameController* game = startGame();
    ASSERT_TRUE(game);
    // Read rather than taken as 0, because the theme sets the starting hue. Ten frames then add
    // 0.015, which holds only while the cycle does not turn within them.
    const float start = game->towerColors().pillarHue();
    ASSERT_TRUE(press("Canvas/TapToPlay"));
    frames(10);
    EXPECT_NEAR(game->towerColors().pillarHue(), start + 10 * 0.0015f, 1e-5f) << "once per frame while playing";
}

TEST_F(TowerColor, BackgroundTowersAllTakeTheOneMaterial) {
    ASSERT_TRUE(startGame());
    SceneObject* towers = engine.findAny("Background Towers");
    TowerColors colors(engine);
    colors.setParts({.backgroundTowers = handleOf(towers)});
    auto fog = std::make_shared<Material>();
    colors.setBackgroundTowerColor(fog);
    // Without a minimum count the loop below would pass on an empty parent. The loop compares
    // pointers, so a copy with equal colours would fail.
    ASSERT_GE(towers->childCount(), 3);
    for (int i = 0; i < towers->childCount(); ++i)
        EXPECT_EQ(towers->child(i)->getComponent<MeshRenderer>()->sharedMaterial(), fog) << "tower " << i;
}

TEST_F(TowerColor, EachBlockOfStagesWearsItsThemeFromTheContentFile) {
    GameController* game = startGame();
    ASSERT_TRUE(game);
    ASSERT_GE(game->towerColors().themes().size(), 2u);
    EXPECT_EQ(game->towerColors().appliedTheme(), 0);
    // With five stages to a theme, stages 1 to 5 give theme 0 and 6 to 10 give theme 1, so the
    // pairs sit on both sides of each change. The theme count is passed as 5, independent of how
    // many the file holds.
    for (auto [stage, theme] : {std::pair{1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}}) {
        EXPECT_EQ(colorThemeForStage(stage, game->towerColors().stagesPerTheme(), 5), theme) << "stage " << stage;
    }
    // Stage 26 is the first after 5 x 5 = 25 stages, so it wraps to theme 0.
    EXPECT_EQ(colorThemeForStage(26, 5, 5), 0) << "after the last theme the list starts over";

    // Stage 6 is the first to wear theme 1. The running game takes up the new value only through
    // InitializeGame.
    store->setInt("Stage", 6);
    game->InitializeGame();
    const ColorGroup& lagoon = game->towerColors().themes()[1];
    EXPECT_EQ(game->towerColors().appliedTheme(), 1);
    expectColor(at("Pillar/Body")->getComponent<MeshRenderer>()->sharedMaterial()->color, lagoon.Pillar, "pillar");
    expectColor(colorOf(engine.findAny("Plane")), lagoon.Plane, "island");
    expectColor(findMainCamera(engine)->skyTop, lagoon.SkyBox->color, "sky");
    SceneObject* ramp = at("TowerPiece/Ramp1");
    expectColor(colorOf(at(ramp, "Surface")), lagoon.Stair, "road surface");
    expectColor(colorOf(at(live(game->pools().obstacles().front()), "Block")), lagoon.Obstacle, "obstacle block");
    expectColor(live(game->pools().texts().front())->getComponent<TextMesh>()->color, lagoon.Text, "tower text");
    // The colliding road slab keeps its unassigned colour and draws nothing.
    expectColor(colorOf(at(ramp, "Road")), {0, 0, 0, 0}, "road slab");
    EXPECT_TRUE(at(ramp, "Road")->getComponent<MeshRenderer>()->sharedMaterial()->transparent);
    // The cycle goes on from the theme's own pillar colour.
    float hue = 0, sat = 0, val = 0;
    // The theme stores the pillar as RGB, so its hue has to be worked out before it can be
    // compared with the cycle's position.
    rgbToHsv(lagoon.Pillar, hue, sat, val);
    EXPECT_NEAR(game->towerColors().pillarHue(), hue, 1e-4f);
}

TEST_F(TowerColor, EveryThemesPillarColourIsOneItsCycleDraws) {
    GameController* game = startGame();
    ASSERT_TRUE(game);
    for (const ColorGroup& theme : game->towerColors().themes()) {
        float hue = 0, sat = 0, val = 0;
        rgbToHsv(theme.Pillar, hue, sat, val);
        // The cycle draws at saturation 0.4 and value 1 and changes only the hue. A theme colour
        // outside that would jump at the first write of the cycle. The margins leave room for the
        // rounding of 8-bit colour channels.
        EXPECT_GE(hue, theme.PillarChangeMin - 1e-3f);
        EXPECT_LE(hue, theme.PillarChangeMax + 1e-3f);
        EXPECT_NEAR(sat, 0.4f, 0.01f);
        EXPECT_NEAR(val, 1.0f, 0.01f);
    }
}

TEST_F(TowerColor, NoColourJumpsWhenARunStarts) {
    // The first stage of each block of five, so five different themes are started in turn.
    for (int stage : {1, 6, 11, 16, 21}) {
        store->setInt("Stage", stage);
        GameController* game = startGame();
        ASSERT_TRUE(game);
        SceneObject* pillar = at("Pillar/Body");
        SceneObject* plane = engine.findAny("Plane");
        const Color before = colorOf(pillar), ground = colorOf(plane);
        const DirectionalLight* sun =
            live(game->m_character)->getComponent<CharacterControl>()->gameLight_1->getComponentInChildren<DirectionalLight>();
        ASSERT_TRUE(sun);
        Vec3 light = sun->direction();
        ASSERT_TRUE(press("Canvas/TapToPlay"));
        for (int f = 0; f < 40; ++f) {
            frames(1);
            // The first landing turns the scene light: the sun follows without a jump.
            EXPECT_GT(dot(sun->direction(), light), std::cos(deg2rad(3.0f))) << "stage " << stage << " frame " << f;
            light = sun->direction();
            // The pillar is compared with its colour before the tap, so its drift adds up. One
            // step of 0.0015 shifts a channel by 0.0015 x 6 x 0.4 = 0.0036, and 20 frames by at
            // most 0.072, under the 0.1 limit; after 28 frames the normal cycle would exceed it.
            // The light is still followed for all 40 frames.
            if (f >= 20) continue;
            const Color now = colorOf(pillar);
            const float step = std::abs(now.r - before.r) + std::abs(now.g - before.g) + std::abs(now.b - before.b);
            EXPECT_LT(step, 0.1f) << "stage " << stage << " frame " << f;
            expectColor(colorOf(plane), ground, "the ground keeps its colour");
        }
        // Restarted: the pillar shows where its cycle stands, so the next run's start matches too.
        game->TapToRestartClick();
        // Taken after the restart, so it is the colour on show in Ready that the next run's first
        // frame must match.
        const Color ready = colorOf(pillar);
        ASSERT_TRUE(press("Canvas/TapToPlay"));
        frames(1);
        const Color now = colorOf(pillar);
        EXPECT_LT(std::abs(now.r - ready.r) + std::abs(now.g - ready.g) + std::abs(now.b - ready.b), 0.02f) << stage;
    }
}

TEST(ColorThemeFile, BadThemesAreNamedWithTheirPlace) {
    // Everything a theme needs except its name and "pillarHue", so each case can add a right,
    // wrong or absent hue range.
    const std::string good = R"("pillar": "#f3d9a8", "plane": "#7cc45a", "obstacle": "#ff5a3c", "stair": "#565d7a",
        "text": "#2a2440", "character": "#ff4d4d", "finish": "#c14dff", "skyTop": "#4f9fe8",
        "skyHorizon": "#ffd9b8", "backgroundTower": "#c9b3e080")";
    // The head lands before the "themes" key and the tail inside the theme object, so both must
    // bring their own commas.
    const auto file = [&](const std::string& themeTail, const std::string& head = "") {
        return "{" + head + "\"themes\": [{\"name\": \"Sun\", " + good + themeTail + "}]}";
    };
    const ColorThemeLoad ok = parseColorThemes(file(", \"pillarHue\": [0, 0.25]", "\"stagesPerTheme\": 3, "), "t.json");
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.stagesPerTheme, 3);
    ASSERT_EQ(ok.themes.size(), 1u);
    // The last two digits of #c9b3e080 are the alpha: hex 80 is 128 of 255.
    EXPECT_NEAR(ok.themes[0].BackgroundTower->color.a, 128 / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ok.themes[0].PillarChangeMax, 0.25f);

    // The last case has a pillar colour but no name, so the message gives the index alone and
    // complains about the next colour, "plane".
    const struct {
        std::string text, message;
    } bad[] = {
        {"{oops", "t.json: not valid JSON"},
        {"{\"themes\": []}", "t.json: expected an object with a non-empty \"themes\" list"},
        {file(", \"pillarHue\": [0, 0.25]", "\"stagesPerTheme\": 0, "), "t.json: \"stagesPerTheme\" must be a whole number from 1 to 1000, found 0"},
        {file(""), "t.json: theme 0 (Sun): \"pillarHue\" must be [low, high] with two numbers"},
        {file(", \"pillarHue\": [0.5, 0.2]"), "t.json: theme 0 (Sun): \"pillarHue\" must rise within 0 to 1, found [0.5,0.2]"},
        {"{\"themes\": [{\"name\": \"Sun\", \"pillar\": \"red\"}]}", "t.json: theme 0 (Sun): \"pillar\" must be a colour \"#rrggbb\" or \"#rrggbbaa\", found \"red\""},
        {"{\"themes\": [{\"pillar\": \"#ffffff\"}]}", "t.json: theme 0: has no \"plane\" colour"},
    };
    for (const auto& b : bad) {
        const ColorThemeLoad load = parseColorThemes(b.text, "t.json");
        // rfind from position 0 tests for a prefix, so the parser may add details after the
        // expected words.
        EXPECT_EQ(load.error.rfind(b.message, 0), 0u) << load.error;
        EXPECT_TRUE(load.themes.empty());
    }
}

TEST_F(TowerColor, ABadThemeFileStopsTheGameWithItsReason) {
    std::filesystem::create_directories(dir / "content");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game reads it. Five hex digits fit neither the six nor the eight digit form.
    std::ofstream(dir / "content" / "color_themes.json") << "{\"themes\": [{\"pillar\": \"#12345\"}]}";
    ::setenv("RAMPART_CONTENT_DIR", (dir / "content").c_str(), 1);
    // The variable is set for this call only, so later tests in the same process do not read the
    // broken file.
    GameController* g = startGame();
    ::unsetenv("RAMPART_CONTENT_DIR");
    ASSERT_TRUE(g);
    frames(2);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(log.contains("cannot build the tower: " + (dir / "content" / "color_themes.json").string() +
                             ": theme 0: \"pillar\" must be a colour"));
    // The controller still exists after the failure, but no floor was built from the rejected
    // themes.
    EXPECT_TRUE(g->tower().floors().empty());
}

} // namespace
} // namespace rr::test
