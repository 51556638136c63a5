/*
 * Checks how ui::Animation moves a widget through the keys of a clip: offset, scale and alpha
 * between keys, the end of a clip, restarting, stopping, looping and fading graphics. Every test
 * starts from a menu widget that already has an opening and a closing clip. A test calls play(),
 * lets game time pass with frames() at 60 frames a second, then reads the values back from the
 * RectTransform or the image.
 */
#include <gtest/gtest.h>

#include "engine/ui/Animation.h"
#include "tests/ui/UiFixture.h"

namespace rr::test {
namespace {

struct AnimationTest : UiFixture {
    SceneObject* menu = nullptr;
    ui::RectTransform* rt = nullptr;
    ui::Animation* anim = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        menu = widget(root(), "Settings", {540, 960}, {200, 200});
        rt = menu->getComponent<ui::RectTransform>();
        anim = menu->addComponent<ui::Animation>();
        // A key holds time, offset, scale and alpha. Opening slides 400 units down while growing
        // from half size and fading in over 0.5 s; closing runs the same way back in 0.25 s.
        ui::AnimationClip open{"Settings.Open", {{0, {0, 0}, {0.5f, 0.5f}, 0}, {0.5f, {0, 400}, {1, 1}, 1}}};
        ui::AnimationClip close{"Settings.Close", {{0, {0, 400}, {1, 1}, 1}, {0.25f, {0, 0}, {0.5f, 0.5f}, 0}}};
        anim->addClip(open);
        anim->addClip(close);
        frames(1);
    }
};

TEST_F(AnimationTest, ClipPlaysOverGameTimeAndEndsOnItsLastKey) {
    EXPECT_FALSE(anim->isPlaying());
    ASSERT_TRUE(anim->play("Settings.Open"));
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(anim->isPlaying("Settings.Open"));
    EXPECT_FALSE(anim->isPlaying("Settings.Close"));
    // No frame has run since play(), so these values can only come from play() itself.
    EXPECT_FLOAT_EQ(rt->alpha, 0) << "the first key applies at once";
    EXPECT_FLOAT_EQ(rt->scale.x, 0.5f);

    frames(15);  // 0.25 s
    EXPECT_TRUE(anim->isPlaying("Settings.Open"));
    // Halfway between the keys, each value is the plain mean: offset 200, alpha 0.5 and scale
    // 0.75, which makes the 200 wide menu 150 wide.
    EXPECT_NEAR(rt->offset.y, 200, 1e-2f);
    EXPECT_NEAR(rt->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(rt->rect().width(), 150, 1e-2f) << "scale 0.75 about the centre";
    // The resting centre at 960 plus the offset of 200; scaling leaves the centre where it is.
    EXPECT_NEAR(rt->rect().centre().y, 1160, 1e-2f);

    frames(15);  // 0.5 s: the last key
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(rt->offset.y, 400);
    EXPECT_FLOAT_EQ(rt->alpha, 1);
    // A finished clip keeps its last key rather than falling back to the resting pose.
    frames(5);
    EXPECT_FLOAT_EQ(rt->offset.y, 400);
}

TEST_F(AnimationTest, PlayRestartsStopHoldsUnknownClipsAreRefused) {
    anim->play("Settings.Open");
    frames(6);
    anim->play("Settings.Close");
    EXPECT_TRUE(anim->isPlaying("Settings.Close"));
    // Opening had only reached 400 * 0.1 / 0.5 = 80, so 400 shows that the new clip jumps to its
    // own first key and does not blend from the old pose.
    EXPECT_FLOAT_EQ(rt->offset.y, 400);
    frames(6);  // 0.1 of 0.25 s
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    const float held = rt->offset.y;
    // 0.1 of 0.25 s is 0.4 of the way from 400 to 0, which leaves 400 * 0.6 = 240.
    EXPECT_NEAR(held, 240, 1e-2f);
    frames(10);
    EXPECT_FLOAT_EQ(rt->offset.y, held);

    EXPECT_FALSE(anim->play("Settings.Spin"));
    EXPECT_TRUE(log.contains("no animation clip 'Settings.Spin'"));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, ClipStartedByAClickBeginsFromItsFirstKey) {
    // The canvas routes touches in its update, before the menu's animation updates in that frame.
    auto settings = button(root(), "SettingsButton", {100, 100}, {100, 100});
    settings->button->onClick.addListener([this] {
        if (!anim->isPlaying()) anim->play("Settings.Open");
    });
    tapAndSettle({100, 100});
    EXPECT_TRUE(anim->isPlaying("Settings.Open"));
    // Still 0 after the tap: the update that follows the click in the same frame must not advance
    // the clip, or its first key would never be shown.
    EXPECT_FLOAT_EQ(anim->time(), 0);
    EXPECT_FLOAT_EQ(rt->offset.y, 0);
    frames(3);
    EXPECT_NEAR(anim->time(), 3.0f / 60, 1e-5f);
}

TEST_F(AnimationTest, LoopingClipsKeepPlayingAndGraphicsAlphaFadesIconsIn) {
    // The trailing true makes the clip loop. Its first and last keys are equal, so the wrap causes
    // no jump.
    ui::AnimationClip pulse{"Pulse", {{0, {0, 0}, {1, 1}, 1}, {0.5f, {0, 0}, {1.2f, 1.2f}, 1}, {1, {0, 0}, {1, 1}, 1}}, true};
    anim->addClip(pulse);
    anim->play("Pulse");
    frames(90);  // 1.5 s
    EXPECT_TRUE(anim->isPlaying("Pulse"));
    // 1.5 s into a 1 s loop is 0.5 s into the second round, where the middle key peaks at 1.2.
    EXPECT_NEAR(rt->scale.x, 1.2f, 1e-3f);

    // Icons set to alpha 0 by the game are faded back in by a clip that writes graphic alpha.
    SceneObject* icon = widget(menu, "Icon", {100, 100}, {50, 50});
    auto* image = icon->addComponent<ui::Image>();
    image->color = {1, 1, 1, 0};
    anim->addClip({"FadeIn", {{0, {}, {1, 1}, 0}, {0.2f, {}, {1, 1}, 1}}, false, ui::AlphaTarget::Graphics});
    anim->play("FadeIn");
    frames(6);
    // 0.1 of 0.2 s gives half alpha, written to the image of a child of the animated menu.
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
    frames(10);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    // The fade goes into the colours of the graphics and leaves the transform's own alpha alone.
    EXPECT_FLOAT_EQ(rt->alpha, 1);
}

} // namespace
} // namespace rr::test
