/*
 * Runs the end of a cleared stage as a small state machine, advanced by calls to animationStep()
 * until it returns true. Move and Effect hand the work to two timed routines and park the machine
 * in Wait; pullIntoPortal() leaves Wait by setting Effect, and collapsePortal() by setting Done.
 * step_ is the link between them, and reset() has to return it and the shrunken car to rest before
 * another clear. begin() records the reward up front, while openPanel() does the reporting
 * afterwards.
 */
#include "game/flow/StageClear.h"

#include <array>
#include <string>

#include "engine/base/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Analytics.h"
#include "engine/services/Network.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/ClearRules.h"
#include "game/flow/GameController.h"
#include "game/flow/OwedClear.h"
#include "game/flow/Widgets.h"
#include "game/names/RunStats.h"
#include "game/names/Values.h"

namespace rr {

namespace {

constexpr double kAnimationStep = 0.03;
constexpr Vec3 kSpinStep{30, 0, 30};
// From a scale of 1, steps of 0.03 reach the limit of 0.1 after about 30 rounds; at 0.03 s a round
// the pull lasts about 0.9 s.
constexpr float kShrinkStep = 0.03f;
// The car covers a tenth of the remaining distance per step, so it slows as it nears the portal:
// 10 units away becomes 9, then 8.1, and about 4 percent is left after 30 steps.
constexpr float kPullShare = 0.1f;
constexpr float kSmallEnough = 0.1f;
// The portal's effects at rest, and where their collapse starts from.
constexpr std::array<float, 4> kPortalRestSizes{6, 5, 2, 1};
constexpr std::array<float, 4> kPortalCollapseFrom{8, 5, 2, 1};
// The first size needs 16 steps of 0.5 to fall from 8 to 0, which makes the collapse last about
// half a second.
constexpr float kCollapseStep = 0.5f;

// The finish object's child 0, child 0: the portal with its four effects.
SceneObject* portalOf(SceneObject* finish) { return childOf(childOf(finish, 0), 0); }

void setPortalSize(SceneObject* portal, int i, float size) {
    if (auto* fx = childOf(portal, i) ? childOf(portal, i)->getComponent<ParticleSystem>() : nullptr) fx->startSize = size;
}

} // namespace

void StageClear::begin() {
    Engine& e = game_.engine();
    if (auto* s = e.service<KeyValueStore>()) recordOwedClear(*s, stageAfterClear(game_.game_stage), s->getInt(Values::USER_GET_GEMS));
    if (auto* stats = e.service<RunStats>()) ++stats->stagesCleared;
}

void StageClear::reset() {
    Engine& e = game_.engine();
    // The car's scale must be back at 1 before the next clear: pullIntoPortal() ends at 0.1 or
    // less, so a car left small would skip the whole pull.
    if (SceneObject* models = e.resolve(game_.carParent)) models->transform().setLocalScale({1, 1, 1});
    if (SceneObject* effect = e.resolve(warp)) effect->transform().setLocalScale({1, 1, 1});
    step_ = Step::Init;
    SceneObject* portal = portalOf(game_.tower().finish());
    for (int i = 0; i < 4; ++i) setPortalSize(portal, i, kPortalRestSizes[static_cast<std::size_t>(i)]);
}

bool StageClear::animationStep() {
    Engine& e = game_.engine();
    switch (step_) {
    case Step::Init:
        game_.stopRoutine("oceanWave");
        step_ = Step::Move;
        break;
    case Step::Move:
        game_.startRoutine("clearEndMoveAndSmall", pullIntoPortal());
        step_ = Step::Wait;
        break;
    // Nothing here leads out of this step; the running routine changes step_ when it is done.
    case Step::Wait:
        break;
    case Step::Effect:
        // The warp is moved to the car now because collapsePortal() plays it later, at the end of
        // the collapse.
        if (SceneObject *effect = e.resolve(warp), *body = e.resolve(game_.m_character); effect && body)
            effect->transform().setPosition(body->transform().position());
        game_.startRoutine("portalSmallAction", collapsePortal());
        step_ = Step::Wait;
        break;
    case Step::Done:
        return true;
    }
    return false;
}

Routine StageClear::pullIntoPortal() {
    Engine& e = game_.engine();
    for (;;) {
        SceneObject* models = e.resolve(game_.carParent);
        // A missing model counts as fully shrunk. Without that the routine would never set Effect
        // and the animation would stay in Wait.
        if (!models || models->transform().localScale().x <= kSmallEnough) {
            step_ = Step::Effect;
            co_return;
        }
        SceneObject* aim = childOf(portalOf(game_.tower().finish()), 0);
        if (SceneObject* carBody = e.resolve(game_.m_character); carBody && aim) {
            const Vec3 at = lerp(carBody->transform().position(), aim->transform().position(), kPullShare);
            if (auto* body = carBody->getComponent<RigidBody>())
                body->setPosition(at);
            else
                carBody->transform().setPosition(at);
        }
        Transform& model = models->transform();
        model.rotate(kSpinStep, Space::Self);
        model.setLocalScale(model.localScale() - Vec3{kShrinkStep, kShrinkStep, kShrinkStep});
        co_await seconds(kAnimationStep);
    }
}

Routine StageClear::collapsePortal() {
    std::array<float, 4> sizes = kPortalCollapseFrom;
    for (;;) {
        // The first size alone decides when the collapse ends, as it starts out the largest of the
        // four.
        if (sizes[0] <= kSmallEnough) {
            SceneObject* effect = game_.engine().resolve(warp);
            if (auto* particles = effect ? effect->getComponent<ParticleSystem>() : nullptr) particles->play();
            step_ = Step::Done;
            co_return;
        }
        SceneObject* portal = portalOf(game_.tower().finish());
        for (int i = 0; i < 4; ++i) {
            float& size = sizes[static_cast<std::size_t>(i)];
            size -= kCollapseStep;
            setPortalSize(portal, i, size);
        }
        co_await seconds(kAnimationStep);
    }
}

void StageClear::logStageClear() {
    Engine& e = game_.engine();
    const Network* network = e.service<Network>();
    auto* analytics = e.service<Analytics>();
    KeyValueStore* s = e.service<KeyValueStore>();
    if (!network || !network->reachable() || !analytics || !s) return;
    const int day = s->getInt(Values::day);
    const int stage = s->getInt(Values::stage);
    // The extra event is for the first days and for sampled stages: day 1 and stage 5, if sampled,
    // give "D1_5". The "Success" event below is sent in either case.
    if (day <= 1 && sampledStageEvent(stage)) {
        // Built by appending: g++ 12 gives a false -Wrestrict warning on "D" + std::string.
        std::string event = "D";
        event.append(intText(day)).append("_").append(intText(stage));
        analytics->logEvent(event);
    }
    analytics->logEvent("Success", "Level", stage);
}

void StageClear::openPanel() {
    game_.playOverMusic(successSound);
    game_.hideScoreAndProgress();
    ClearScreen& screen = game_.clearScreen();
    // A test level returns before the leaderboard, achievement and analytics calls, so test runs
    // do not show up in them.
    if (game_.m_isTestingLevel) {
        screen.showPanel();
        screen.setTexts("", "TAP TO PLAY!");
        return;
    }

    game_.social().reportLevel();
    game_.social().reportAchievements();
    KeyValueStore* s = game_.engine().service<KeyValueStore>();
    const int stage = s ? s->getInt(Values::stage) : 0;
    game_.social().reportStageAchievement(stage);
    logStageClear();
    // The size is cast before 1 is taken off, since an unsigned 0 would wrap to a huge number.
    // With 3 stage patterns the texts change from a saved stage of 2 upwards.
    if (stage >= static_cast<int>(game_.tower().stagePatterns().size()) - 1)
        screen.setTexts("MORE LEVEL COMING SOON!", "TAP TO PLAY AGAIN!");
}

} // namespace rr
