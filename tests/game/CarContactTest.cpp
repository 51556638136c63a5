// What the car does on contact, on the real scene: boxes start timed buffs, landings turn the
// lights and praise jumps over obstacles, an obstacle ends the run.

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/vehicle/CarController.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

// Some tests drive the car into things through the physics; others set the car's state by hand and
// call onContactBegin themselves. The second way tests one contact in isolation, with no frames
// run in between.
struct CarContact : CarFixture {
    /// The road of the lower piece's Back side: a real "Stairs" object.
    SceneObject* road() { return engine.findAny("TowerPiece/Ramp0/Road"); }
    ui::Text* praise() { return car->jumpTextObject; }
    TrailRenderer* trail() { return at(live(game->carParent), "Car0/Trail")->getComponent<TrailRenderer>(); }

    /// Puts a pooled obstacle on the Back side, popped out, `behind` units behind the car.
    SceneObject* obstacleBehind(float behind, bool popped = true) {
        // Takes the first pooled obstacle on each call, so calling this again moves the same
        // obstacle instead of adding another.
        SceneObject* o = live(game->pools().obstacles().front());
        o->setActive(true);
        auto* pop = o->getComponent<ObstacleController>();
        pop->m_section = Section::Back;
        pop->m_isPopped = popped;
        const Vec3 c = body->position();
        // The Back side is driven towards larger x, so behind means a smaller x. A negative
        // `behind` puts the obstacle ahead: -2 places it at c.x + 2.
        o->transform().setPosition({c.x - behind, c.y, -20.5f});
        return o;
    }
    /// A landing on the road after a jump; true when it showed a praise.
    bool landWithPraise(JumpState before = JumpState::FirstJumping) {
        // Hidden first, so that an active text afterwards can only come from this landing.
        praise()->object().setActive(false);
        // A landing puts the state back to Ground, so a jump has to be set again before each call.
        car->m_jumpState = before;
        car->onContactBegin(*road());
        return praise()->object().activeSelf();
    }
};

TEST_F(CarContact, BoxesOnTheRoadStartBuffsThatEndOnTime) {
    ASSERT_TRUE(start());
    struct Case {
        bool boost;
        // `cap` is the body's highest angular velocity while the buff runs, and `mirror` is the
        // value CornerBuffState must take along with DEBUFF.
        float cap;
        DebuffState debuff;
        CornerState mirror;
        double seconds;
    };
    for (Case c : {Case{true, 50, DebuffState::BOOST, CornerState::BOOST_BUFF, 3.0},
                   Case{false, 5, DebuffState::SLOW_DEBUFFED, CornerState::SLOW_BUFF, 1.0}}) {
        // The scene is started once for both cases, so the second pass must reset the game and the
        // car that the first pass left in the middle of a run.
        game->InitializeGame();
        car->InitializeCharacter();
        clearObstacles();
        // The Forward spot's box of this kind, put on the first ramp at the car's height.
        SceneObject* box = live((c.boost ? game->boxes().boosts() : game->boxes().slows())[1]);
        box->setActive(true);
        // At x 6 the ramp has risen 6 * 0.25 = 1.5, so the box's centre is at y 2, close to that
        // of a rolling car.
        box->transform().setPosition({6, 6 * 0.25f + 0.5f, -20.5f});
        play();
        ASSERT_TRUE(runUntil([&] { return car->DEBUFF != DebuffState::NONE; }, 200)) << "boost " << c.boost;
        const double taken = engine.time();
        EXPECT_EQ(car->DEBUFF, c.debuff);
        EXPECT_EQ(car->CornerBuffState, c.mirror);
        EXPECT_FALSE(box->activeSelf());
        EXPECT_EQ(body->maxAngularVelocity(), c.cap);
        EXPECT_EQ(car->SlowEffectObject->activeSelf(), !c.boost);
        EXPECT_EQ(car->BoostEffectObject->activeSelf(), c.boost);
        ASSERT_TRUE(runUntil([&] { return car->DEBUFF == DebuffState::NONE; }, 300));
        // The slack is 1.5 / 60 = 0.025 s, because the end of the buff is noticed a frame at a
        // time. A 3 s boost may measure 2.975 to 3.025 s.
        EXPECT_NEAR(engine.time() - taken, c.seconds, 1.5 / 60) << "boost " << c.boost;
        EXPECT_EQ(car->CornerBuffState, CornerState::NONE_BUFF);
        // Both buffs must lead back to the same cap of 25, whether it was raised to 50 or lowered
        // to 5.
        EXPECT_EQ(body->maxAngularVelocity(), 25);
        EXPECT_FALSE(car->SlowEffectObject->activeSelf());
        EXPECT_FALSE(car->BoostEffectObject->activeSelf());
        // After a buff the trail fades in and out in red.
        const Color mid = trail()->colorGradient.evaluate(0.5f);
        EXPECT_FLOAT_EQ(mid.r, 1);
        EXPECT_FLOAT_EQ(mid.g, 0);
        EXPECT_FLOAT_EQ(mid.a, 1);
        EXPECT_FLOAT_EQ(trail()->colorGradient.evaluate(0).a, 0);
    }
}

TEST_F(CarContact, ASlowBoxDuringABoostEndsTheBuffOneSecondLater) {
    ASSERT_TRUE(start());
    clearObstacles();
    play();
    ASSERT_TRUE(runUntil([&] { return car->isReadyToRoll(); }, 60));
    // The contact is reported by hand, so it does not matter where this box stands.
    car->onContactBegin(*live(game->boxes().boosts()[1]));
    ASSERT_EQ(car->DEBUFF, DebuffState::BOOST);
    // While boosted the trail scrolls a rainbow.
    frames(3);
    const Color head = trail()->colorGradient.evaluate(0);
    EXPECT_FLOAT_EQ(head.r, 1);
    EXPECT_FLOAT_EQ(head.g, 0);
    EXPECT_GT(trail()->colorGradient.colorKeys().size(), 3u);
    // The second colour key's place along the trail is remembered; if the rainbow scrolls, it has
    // moved three frames later.
    const float before = trail()->colorGradient.colorKeys()[1].time;
    frames(3);
    EXPECT_NE(trail()->colorGradient.colorKeys()[1].time, before) << "the rainbow stands still";

    const double boosted = engine.time();
    // The slow box comes more than 1.5 s into the 3 s boost, when less than 1.5 s of it is left.
    // The buff must then last 1 s from the slow contact, so an end timed by the boost would miss
    // the 0.025 s slack below.
    ASSERT_TRUE(runUntil([&] { return engine.time() >= boosted + 1.5; }, 200));
    car->onContactBegin(*live(game->boxes().slows()[1]));
    const double slowed = engine.time();
    EXPECT_EQ(car->DEBUFF, DebuffState::SLOW_DEBUFFED);
    EXPECT_EQ(body->maxAngularVelocity(), 5);
    const Color blue = trail()->colorGradient.evaluate(0.5f);
    EXPECT_FLOAT_EQ(blue.b, 1);
    EXPECT_FLOAT_EQ(blue.r, 0);
    ASSERT_TRUE(runUntil([&] { return car->DEBUFF == DebuffState::NONE; }, 200));
    EXPECT_NEAR(engine.time() - slowed, 1.0, 1.5 / 60);
}

TEST_F(CarContact, ALandingPraisesAJumpOverAnObstacleHalfAUnitToSevenAndAHalfBehind) {
    ASSERT_TRUE(start());
    car->m_section = Section::Back;
    struct Case {
        float behind;
        bool popped;
        bool praised;
    };
    // The cases sit on both sides of each limit: 0.5 and 7.5 still count, 0.4 and 7.6 do not. The
    // last two fail for other reasons, an obstacle ahead of the car and one that has not popped
    // out.
    for (Case c : {Case{0.4f, true, false}, Case{0.5f, true, true}, Case{3, true, true}, Case{7.5f, true, true},
                   Case{7.6f, true, false}, Case{-2, true, false}, Case{3, false, false}}) {
        SceneObject* o = obstacleBehind(c.behind, c.popped);
        EXPECT_EQ(landWithPraise(), c.praised) << c.behind << " behind, popped " << c.popped;
        EXPECT_EQ(car->m_jumpState, JumpState::Ground);
        o->setActive(false);
    }
    // Landing without a jump, or with the obstacle on another side, praises nothing.
    obstacleBehind(3);
    // The table above shows that an obstacle 3 behind is praised after a jump, so here the missing
    // jump alone prevents it. Two lines on, the jump is back and only the side differs.
    EXPECT_FALSE(landWithPraise(JumpState::Ground));
    car->m_section = Section::Right;
    EXPECT_FALSE(landWithPraise());
}

TEST_F(CarContact, OneObstacleIsOnePraiseAndTwoAreTwo) {
    ASSERT_TRUE(start());
    car->m_section = Section::Back;
    // Pooled obstacles that are placed sit in the car's list twice.
    SceneObject* first = live(game->tower().floors()[0].Obstacles[0].gameObject);
    // This double entry is the point of the first half: counting list entries instead of obstacles
    // would give two praises for one jump.
    ASSERT_EQ(std::count(car->obstacleObject.begin(), car->obstacleObject.end(), first->handle()), 2);
    const auto behind = [&](SceneObject* o, float d) {
        o->getComponent<ObstacleController>()->m_isPopped = true;
        o->getComponent<ObstacleController>()->m_section = Section::Back;
        o->transform().setPosition(body->position() - Vec3{d, 0, 0});
    };
    // With all the pooled obstacles hidden, just those switched on below can be counted.
    for (ObjectHandle h : game->pools().obstacles()) live(h)->setActive(false);
    first->setActive(true);
    behind(first, 2);
    const int c0 = car->jumpCounter();
    landWithPraise();
    // The counter runs from 1 to 4 and starts over, so 4 is followed by 1. Two praises from 3 also
    // end on 1.
    const auto next = [](int c) { return c >= 4 ? 1 : c + 1; };
    EXPECT_EQ(car->jumpCounter(), next(c0));
    SceneObject* second = live(game->pools().obstacles()[5]);
    second->setActive(true);
    // The first obstacle still stands 2 behind, as no frame has run since. Both are now within the
    // praised range, and one landing must move the counter on twice.
    behind(second, 4);
    const int c1 = car->jumpCounter();
    landWithPraise();
    EXPECT_EQ(car->jumpCounter(), next(next(c1)));
}

TEST_F(CarContact, PraiseIsNeverShownOnBonusStages) {
    ASSERT_TRUE(start());
    car->m_section = Section::Back;
    obstacleBehind(3);
    // Stored stages 5 and 10 get no praise. Stage 0 is listed because it is a multiple of 5 too,
    // yet is praised.
    for (auto [stage, praised] : {std::pair{0, true}, {4, true}, {5, false}, {10, false}, {11, true}}) {
        store->setInt("Stage", stage);
        EXPECT_EQ(landWithPraise(), praised) << "stage " << stage;
    }
}

TEST_F(CarContact, PraiseWordsComeFourCoolsThenGreatOnTheLeftOrAwesomeOnTheRight) {
    ASSERT_TRUE(start());
    ui::Text* text = praise();
    auto* rect = text->object().getComponent<ui::RectTransform>();
    ASSERT_TRUE(rect);
    for (int i = 1; i <= 13; ++i) {
        car->effectAction();
        // The first big word follows four Cools, the later ones three: 5, then 9, then 13.
        const bool big = i == 5 || i == 9 || i == 13;
        const std::string& word = car->jumpDialog();
        if (!big) {
            EXPECT_EQ(word, "Cool") << "praise " << i;
        } else {
            ASSERT_TRUE(word == "Great" || word == "Awesome") << "praise " << i << ": " << word;
            // Either big word may come up, but the word fixes the side: Great at -500, Awesome at
            // 500. A Cool may be on either side, so below only its distance is checked.
            EXPECT_EQ(rect->anchoredPosition.x, word == "Great" ? -500 : 500);
        }
        EXPECT_EQ(text->text(), word);
        EXPECT_EQ(std::abs(rect->anchoredPosition.x), 500);
        EXPECT_TRUE(text->object().activeSelf());
        // No frame runs between these praises, so 44 on each pass also shows that a new praise
        // starts the growth over.
        EXPECT_EQ(text->fontSize, 44) << "the pop starts at 40 and grows at once";
    }
    // It grows by 4 every 0.03 s up to 72 and is then hidden, back at size 50.
    frames(6);
    EXPECT_GT(text->fontSize, 48);
    EXPECT_LE(text->fontSize, 72);
    frames(12);
    EXPECT_FALSE(text->object().activeSelf());
    EXPECT_EQ(text->fontSize, 50);
}

TEST_F(CarContact, LandingsTurnTheLightsToTheSide) {
    ASSERT_TRUE(start());
    struct Case {
        Section side;
        float sceneYaw, carYaw;
    };
    // The car's light turns a full 90 degrees per side. The scene's light turns 60 at the first
    // corner and 90 at the later ones.
    for (Case c : {Case{Section::Back, 0, 0}, Case{Section::Right, -60, -90}, Case{Section::Forward, -150, -180},
                   Case{Section::Left, -240, -270}}) {
        car->m_section = c.side;
        car->onContactBegin(*road());
        const Vec3 sceneLight = car->gameLight_1->transform().forward();
        const Vec3 carLight = car->characterLight->transform().forward();
        // Directions are compared instead of angles, so that -270 and 90 degrees count as the same
        // heading. A dot product within 1e-4 of 1 allows a difference of about 0.8 degrees.
        const Vec3 wantScene = fromEuler({0, c.sceneYaw, 0}) * Vec3{0, 0, 1};
        const Vec3 wantCar = fromEuler({45, c.carYaw, 0}) * Vec3{0, 0, 1};
        EXPECT_NEAR(dot(sceneLight, wantScene), 1, 1e-4f) << "side " << int(c.side);
        EXPECT_NEAR(dot(carLight, wantCar), 1, 1e-4f) << "side " << int(c.side);
    }
}

TEST_F(CarContact, HittingAnObstacleEndsTheRunWhereTheCarIs) {
    ASSERT_TRUE(start());
    play();
    // Nothing was cleared, so the obstacle that start() puts at 12 by default is still in the way
    // and the untapped car runs into it.
    ASSERT_TRUE(runUntil([&] { return !playing(); }, 300));
    EXPECT_EQ(game->m_gameState, GameState::EndFail);
    EXPECT_EQ(stats.runsFailed, 1);
    EXPECT_EQ(stats.state, "EndFail");
    EXPECT_TRUE(car->explosionParent->activeSelf());
    EXPECT_FALSE(car->BoostEffectObject->activeSelf());
    // The car stopped short of the floor's obstacle (at 12) and stays where it hit.
    const Vec3 at = body->position();
    EXPECT_LT(at.x, 12);
    EXPECT_GT(at.x, 8);
    frames(30);
    EXPECT_EQ(body->position(), at);
    EXPECT_EQ(stats.runsFailed, 1) << "one crash is one failed run";
}

TEST_F(CarContact, ABoostedCarThatRunsIntoAnObstacleOnTheRoadCrashesInsteadOfShovingIt) {
    // At twice the speed the car's contact with the obstacle keeps a gap on every tick of the shove.
    for (float at : {12.0f, 16.0f}) {
        ASSERT_TRUE(start({{at, 0}}));
        // All boxes are hidden before one boost is placed, so no other box can change the speed on
        // the way.
        for (SceneObject* o : live(game->boxes().slows())) o->setActive(false);
        for (SceneObject* o : live(game->boxes().boosts())) o->setActive(false);
        SceneObject* box = live(game->boxes().boosts()[1]);
        box->setActive(true);
        // At x 4 the road is 1 high, which puts the box at y 1.5. The car is boosted 8 units
        // before the obstacle at 12, or 12 units before the one at 16.
        box->transform().setPosition({4, 4 * 0.25f + 0.5f, -20.5f});
        play();
        bool boosted = false;
        for (int f = 0; f < 300 && playing(); ++f) {
            frames(1);
            boosted = boosted || car->DEBUFF == DebuffState::BOOST;
        }
        EXPECT_TRUE(boosted) << "obstacle at " << at;
        EXPECT_EQ(game->m_gameState, GameState::EndFail) << "obstacle at " << at;
        EXPECT_EQ(car->m_section, Section::Back) << "the crash is on the obstacle's side, obstacle at " << at;
        int popped = 0;
        for (SceneObject* o : live(game->pools().obstacles())) {
            const auto* pop = o->getComponent<ObstacleController>();
            // Skips obstacles that are inactive, not popped out or on another side, which leaves
            // those the car can meet on the Back side.
            if (!o->activeSelf() || !pop->m_isPopped || pop->m_section != Section::Back) continue;
            ++popped;
            EXPECT_LT(o->transform().position().x, at + 1) << "not shoved up the road";
        }
        // Exactly one must be found; with none, the position check in the loop would never have
        // run.
        EXPECT_EQ(popped, 1) << "obstacle at " << at;
        EXPECT_LT(body->position().x, at);
    }
}

} // namespace
} // namespace rr::test
