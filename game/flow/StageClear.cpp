// The end of a cleared stage: the car spins and shrinks into the finish portal, the portal
// collapses and the warp fires, then the clear panel opens with its texts, analytics and sound.
// The reward screen that follows is in ClearScreen.cpp.

#include <array>
#include <string>

#include "engine/audio/AudioSource.h"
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
constexpr float kShrinkStep = 0.03f;
constexpr float kPullShare = 0.1f;
constexpr float kSmallEnough = 0.1f;
// The portal's effects at rest, and where their collapse starts from.
constexpr std::array<float, 4> kPortalRestSizes{6, 5, 2, 1};
constexpr std::array<float, 4> kPortalCollapseFrom{8, 5, 2, 1};
constexpr float kCollapseStep = 0.5f;

// Children of the clear panel.
constexpr int kTitle = 0;
constexpr int kClaimButton = 1;

// The finish object's child 0, child 0: the portal with its four effects.
SceneObject* portalOf(SceneObject* finish) { return childOf(childOf(finish, 0), 0); }

void setPortalSize(SceneObject* portal, int i, float size) {
    if (auto* fx = childOf(portal, i) ? childOf(portal, i)->getComponent<ParticleSystem>() : nullptr) fx->startSize = size;
}

} // namespace

void GameController::GameEndSuccess() {
    if (m_gameState == GameState::EndSuccess) return;
    m_gameState = GameState::EndSuccess;
    if (KeyValueStore* s = store()) recordOwedClear(*s, stageAfterClear(game_stage), s->getInt(Values::USER_GET_GEMS));
    if (auto* stats = engine().service<RunStats>()) ++stats->stagesCleared;
    publishState();
}

void GameController::PlaySuccessSound() {
    if (!soundOn()) return;
    if (m_music) m_music->pause();
    if (m_soundSuccess) m_soundSuccess->play();
}

void GameController::objectResetOption() {
    if (SceneObject* models = live(carParent)) models->transform().setLocalScale({1, 1, 1});
    if (SceneObject* warp = live(warpParticle)) warp->transform().setLocalScale({1, 1, 1});
    CLEAR_END = CLEAR_END_SEQ::INIT;
    SceneObject* portal = portalOf(live(finishObject));
    for (int i = 0; i < 4; ++i) setPortalSize(portal, i, kPortalRestSizes[static_cast<std::size_t>(i)]);
}

void GameController::ClearEndSequenceStep() {
    switch (CLEAR_END) {
    case CLEAR_END_SEQ::INIT:
        stopRoutine("oceanWave");
        CLEAR_END = CLEAR_END_SEQ::MOVE;
        break;
    case CLEAR_END_SEQ::MOVE:
        startRoutine("clearEndMoveAndSmall", clearEndMoveAndSmall());
        CLEAR_END = CLEAR_END_SEQ::WAIT;
        break;
    case CLEAR_END_SEQ::WAIT:
        break;
    case CLEAR_END_SEQ::EFFECT:
        if (SceneObject *warp = live(warpParticle), *body = live(m_character); warp && body)
            warp->transform().setPosition(body->transform().position());
        startRoutine("portalSmallAction", portalSmallAction());
        CLEAR_END = CLEAR_END_SEQ::WAIT;
        break;
    case CLEAR_END_SEQ::DONE:
        m_gameState = GameState::SHOW_CLEAR_UI;
        break;
    }
}

Routine GameController::clearEndMoveAndSmall() {
    for (;;) {
        SceneObject* models = live(carParent);
        if (!models || models->transform().localScale().x <= kSmallEnough) {
            CLEAR_END = CLEAR_END_SEQ::EFFECT;
            co_return;
        }
        SceneObject* aim = childOf(portalOf(live(finishObject)), 0);
        if (SceneObject* carBody = live(m_character); carBody && aim) {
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

Routine GameController::portalSmallAction() {
    std::array<float, 4> sizes = kPortalCollapseFrom;
    for (;;) {
        if (sizes[0] <= kSmallEnough) {
            SceneObject* effect = live(warpParticle);
            if (auto* warp = effect ? effect->getComponent<ParticleSystem>() : nullptr) warp->play();
            CLEAR_END = CLEAR_END_SEQ::DONE;
            co_return;
        }
        SceneObject* portal = portalOf(live(finishObject));
        for (int i = 0; i < 4; ++i) {
            float& size = sizes[static_cast<std::size_t>(i)];
            size -= kCollapseStep;
            setPortalSize(portal, i, size);
        }
        co_await seconds(kAnimationStep);
    }
}

void GameController::logStageClear() {
    const Network* network = engine().service<Network>();
    auto* analytics = engine().service<Analytics>();
    KeyValueStore* s = store();
    if (!network || !network->reachable() || !analytics || !s) return;
    const int day = s->getInt(Values::day);
    const int stage = s->getInt(Values::stage);
    if (day <= 1 && sampledStageEvent(stage)) {
        // Built by appending: g++ 12 gives a false -Wrestrict warning on "D" + std::string.
        std::string event = "D";
        event.append(intText(day)).append("_").append(intText(stage));
        analytics->logEvent(event);
    }
    analytics->logEvent("Success", "Level", stage);
}

void GameController::ShowClearDialogs() {
    PlaySuccessSound();
    setCanvasChildActive(CanvasChild::Score, false);
    setCanvasChildActive(CanvasChild::Slider, false);
    SceneObject* panel = canvasChild(CanvasChild::Success);
    ui::Text* title = textOf(childOf(panel, kTitle));
    ui::Text* claim = textOf(childOf(panel, kClaimButton));

    if (m_isTestingLevel) {
        switchActive(panel, true);
        if (title) title->setText("");
        if (claim) claim->setText("TAP TO PLAY!");
        return;
    }

    LeaderboardUpdate();
    AchievementUpdate();
    KeyValueStore* s = store();
    const int stage = s ? s->getInt(Values::stage) : 0;
    reportStageAchievement(stage);
    logStageClear();
    if (stage >= static_cast<int>(m_stagePatterns.size()) - 1) {
        if (title) title->setText("MORE LEVEL COMING SOON!");
        if (claim) claim->setText("TAP TO PLAY AGAIN!");
    }
}

} // namespace rr
