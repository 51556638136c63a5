// The controller's single-instance rule and its small operations: gem counter, sounds, the
// main-screen car mark, canvas access, online analytics and the way to the shop.

#include "game/flow/GameController.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/Network.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/names/RunStats.h"
#include "game/names/SceneIndex.h"
#include "game/names/Values.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

using ui::Text;

// Being static, the count belongs to no single controller: it keeps its value when a new
// controller takes over, and playingFrames() returns the same number whichever one is asked.
int GameController::m_frameCount = 0;

// Builds the parts, then settles which controller is live. Tower is given references to the pools
// and the bonus gems, so both must be emplaced before it. The parts exist even in a controller
// that removes itself below, so its accessors never dereference an empty optional.
void GameController::onWake() {
    boxes_.emplace(engine());
    colors_.emplace(engine());
    adFree_.emplace(engine(), *this);
    bonus_.emplace(engine(), b_bonusPatternGroups);
    settings_.emplace(engine());
    social_.emplace(engine(), *this);
    pools_.emplace(engine());
    tower_.emplace(engine(), *pools_, *bonus_, *this);
    GameController* current = liveController(engine());
    if (current && current != this && !current->object().destroyPending()) {
        if (current->sceneLoad_ == engine().sceneLoads()) {
            // A second controller in the scene of the first removes itself.
            engine().destroy(&object());
            setEnabled(false);
            return;
        }
        // The live controller was kept from a game scene that has gone with this load: the objects
        // it refers to are gone too, so the new scene's controller takes over and the old one leaves.
        GameController* old = current;
        // Routines and per-frame work end here by hand, because a destroyed object can stay
        // pending for a while and the old controller must not drive the new scene meanwhile.
        old->stopAllRoutines();
        old->setEnabled(false);
        engine().destroy(&old->object());
    }
    // Registration must follow the old controller's destroy. If its onDestroy ran at once, the
    // service it cleared is set again here; if it runs later, it finds another controller
    // registered and leaves everything alone.
    engine().provide<GameController>(this);
    // Remembered for the comparison above: a later controller with the same load number is a
    // duplicate, one with a different number comes from a newer scene.
    sceneLoad_ = engine().sceneLoads();
    // The physics world moves only while a run is being played; in every other state it stands still.
    engine().setWorldStepCondition([this] { return m_gameState == GameState::Playing; });
    engine().setKeepScreenAwake(true);
    social_->initialize();
    engine().keepOnLoad(&object());
}

// Only the registered controller clears the service and the step condition. Without this check a
// duplicate or a replaced controller would take both away from its successor.
void GameController::onDestroy() {
    if (liveController(engine()) != this) return;
    engine().provide<GameController>(nullptr);
    engine().setWorldStepCondition({});  // its scene and every body of it go with it
}

KeyValueStore* GameController::store() const { return engine().service<KeyValueStore>(); }

SceneObject* GameController::live(ObjectHandle handle) const { return engine().resolve(handle); }

CharacterControl* GameController::car() const { return engine().resolve(charController); }


// Exactly one of the two counters advances, chosen by the stage. A negative stage that is not a
// bonus stage advances neither, and a null floor leaves the debug panel as it was. The floors
// behind are handled in every case.
void GameController::IncreaseFloor() {
    const BonusFloor* bonusFloor = nullptr;
    const Floor* floor = nullptr;
    if (isBonusStage())
        bonusFloor = bonus_->enterNextFloor();
    else if (game_stage >= 0)
        floor = tower_->enterNextFloor();
    if (bonusFloor) debugPanel_.showFloor(bonusFloor->patternDifficulty, bonusFloor->patternIndex);
    if (floor) debugPanel_.showFloor(floor->patternDifficulty, floor->patternIndex);
    tower_->leaveFloorsBehind();
}

Transform* GameController::canvas() const {
    SceneObject* c = live(m_canvas);
    return c ? &c->transform() : nullptr;
}

bool GameController::soundOn() const {
    KeyValueStore* s = store();
    return !s || s->getInt(Values::sound) == 0;
}

// Null when the canvas has gone, so callers test the result before using it.
SceneObject* GameController::canvasChild(int index) const {
    SceneObject* c = live(m_canvas);
    return c ? c->child(index) : nullptr;
}

void GameController::setCanvasChildActive(int index, bool active) {
    if (SceneObject* c = canvasChild(index)) c->setActive(active);
}

// RunStats holds a copy of the state's name that does not follow m_gameState by itself, so this
// has to be called after a change of state.
void GameController::publishState() {
    if (auto* stats = engine().service<RunStats>()) stats->state = gameStateName(m_gameState);
}

void GameController::userGetCarList() {
    KeyValueStore* s = store();
    if (!s) return;
    userGem = s->getInt(Values::gem);
    bool due = false;
    // Car 0 is not considered. The upper bound is set by priceSet, whose last index is 9; carlist
    // is longer, so its size must not be used here.
    for (int i = 1; i <= 9; ++i) {
        carlist[static_cast<std::size_t>(i)] = s->getInt(numberedKey(Values::unlockCharacter, i));
        // With 160 gems, car 1 owned and car 2 (150) not, car 2 makes the mark due. A price equal
        // to the gem count also qualifies.
        if (carlist[static_cast<std::size_t>(i)] == 0 && priceSet[static_cast<std::size_t>(i)] <= userGem) due = true;
    }
    if (SceneObject* mark = live(mainExclamationMark); mark && mark->activeSelf() != due) mark->setActive(due);
}

// Reads the saved count rather than userGem, which is only as fresh as the last userGetCarList().
// If any link from the canvas to the label is gone, the text stays unchanged.
void GameController::UpdateGemUI() {
    KeyValueStore* s = store();
    SceneObject* counter = canvasChild(CanvasChild::Gem);
    SceneObject* label = counter ? counter->child(1) : nullptr;
    Text* text = label ? label->getComponent<Text>() : nullptr;
    if (!text || !s) return;
    text->setText(intText(s->getInt(Values::gem)));
}

void GameController::PlayGemSound() {
    if (m_soundGem && soundOn()) m_soundGem->play();
}

void GameController::SetCharacterIndex(int /*index*/) {
    if (KeyValueStore* s = store()) s->setInt(Values::characterIndex, 0);
}

// The flag is dropped first so that IsRevived() is already false while the level setup runs. The
// car is reset after the setup.
void GameController::setUpStageAgain() {
    gameOver_.forgetRevive();
    InitializeGame();
    if (CharacterControl* c = car()) c->InitializeCharacter();
}

void GameController::GameEndSuccess() {
    // A repeated call would begin the stage-clear sequence again from its start.
    if (m_gameState == GameState::EndSuccess) return;
    m_gameState = GameState::EndSuccess;
    stageClear_.begin();
    publishState();
}

void GameController::GameEndFail() {
    // A second obstacle touched in the same crash must not open the screen (and count the death) twice.
    if (m_gameState == GameState::EndFail) return;
    m_gameState = GameState::EndFail;
    gameOver_.open();
    publishState();
}

// With sound off the music is not paused either. Either source may be null and is then skipped.
void GameController::playOverMusic(AudioSource* sound) {
    if (!soundOn()) return;
    if (m_music) m_music->pause();
    if (sound) sound->play();
}

void GameController::hideScoreAndProgress() {
    setCanvasChildActive(CanvasChild::Score, false);
    progressBar_.setShown(engine(), false);
}

void GameController::TapToRestartClick() {
    // Both limits are 0, so the count test passes from 0 on and the time decides, since it must be
    // strictly greater. A time of 12.5 asks for the ad and resets both values; another tap with
    // the time still at 0 asks for none.
    if (m_adsPlayCount >= ADS_PLAY_COUNT_MAX && m_adsPlayTime > ADS_PLAY_TIME_MAX) {
        ShowInterstitialAd();
        m_adsPlayCount = 0;
        m_adsPlayTime = 0;
    }
    gameOver_.forgetRevive();

    if (CharacterControl* c = car()) {
        // Cleared before refilling, or every restart would append the pool's obstacles once more.
        // On a bonus stage the pool is not copied in; it is only made when still empty. The stage
        // tested is the one held before InitializeGame() runs.
        c->obstacleObject.clear();
        if (isBonusStage()) {
            if (pools_->obstacles().empty()) pools_->makeObstacles(c);
        } else {
            c->obstacleObject.insert(c->obstacleObject.end(), pools_->obstacles().begin(), pools_->obstacles().end());
        }
    }

    InitializeGame();
    if (CharacterControl* c = car()) c->InitializeCharacter();

    if (networkReachable(engine()))
        if (auto* analytics = engine().service<Analytics>()) analytics->logEvent("TapToRestartButton");
}

void GameController::CloseNetworkDialog() {
    if (SceneObject* dialog = live(networkDialog)) dialog->setActive(false);
}

void GameController::logOnline(std::string_view event) {
    // An event that comes while the network is unreachable is dropped, not queued.
    if (!networkReachable(engine())) return;
    if (Analytics* a = engine().service<Analytics>()) a->logEvent(event);
}

void GameController::gotoShop() {
    // The controller's object is kept across scene loads, so without an explicit destroy it would
    // live on in the shop. Its onDestroy also withdraws the service and the physics step
    // condition.
    if (SceneObject* self = engine().findAny("GameController")) engine().destroy(self);
    engine().loadScene(kShopScene);
}

} // namespace rr
