// Scene start of the game controller: scene objects, the tower's two pieces with their gems, the
// boxes and pools, the first level setup, settings, the day counter and the ad-free period.

#include <array>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/DayCounter.h"
#include "game/flow/GameController.h"
#include "game/flow/OwedClear.h"
#include "game/level/BonusPatternFile.h"
#include "game/level/ObstaclePatternFile.h"
#include "game/names/Values.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

// Patterns the scene handed over are checked; without them they are read from their file.
template <class Groups, class Load, class Validate>
std::string takePatterns(Groups& groups, Load load, Validate validate) {
    if (!groups.empty()) return validate(groups);
    auto loaded = load();
    if (loaded.ok()) groups = std::move(loaded.groups);
    return loaded.error;
}

DateTime localTime(const Engine& engine) {
    if (const auto* clock = engine.service<LocalClock>()) return clock->now();
    return localNow();
}

} // namespace

void GameController::takeSceneReferences() {
    Engine& e = engine();
    m_canvas = handleOf(e.findAny(Values::canvas));
    adFree_->setParts(adFreeParts);
    settings_->setParts(settingsParts);
    social_->setSigningInPanel(signingInPanel);
    if (SceneObject* car = e.findAny(Values::character)) m_character = car->handle();

    std::vector<AudioSource*> sources;
    object().getComponents(sources);
    AudioSource** slots[] = {&m_music, &m_soundPop, &m_soundJump, &gameOver_.failSound,
                             &stageClear_.successSound, &m_soundStart, &m_soundGem};
    for (std::size_t i = 0; i < std::size(slots); ++i) *slots[i] = i < sources.size() ? sources[i] : nullptr;
    settings_->setMusic(handleOf(m_music));
}

void GameController::onStart() {
    Engine& e = engine();
    // The scene may hand over its patterns; otherwise they come from the content files.
    std::string patternError = takePatterns(
        m_obstaclePatternGroups, [] { return loadObstaclePatternFile(obstaclePatternFile()); },
        [](const auto& groups) { return validateObstaclePatterns(groups); });
    if (patternError.empty())
        patternError = takePatterns(
            b_bonusPatternGroups, [] { return loadBonusPatternFile(bonusPatternFile()); },
            [](const auto& groups) { return validateBonusPatterns(groups); });
    if (patternError.empty()) patternError = colors_->loadThemes();
    if (!patternError.empty()) {
        // Without patterns or themes no stage can be built: stop with the reason instead of a broken tower.
        e.log().write("GAME", "cannot build the tower: " + patternError);
        e.quit();
        setEnabled(false);
        return;
    }

    startRoutine("fixedCoroutine", fixedCoroutine());

    KeyValueStore* s = store();
    if (s && hasOwedClear(*s)) {
        // The last session ended on the clear screen: its clear is paid its collected gems, once.
        const int gems = s->getInt(Values::OWED_GEM);
        e.log().write("GAME", "the last session ended on a cleared stage: paid its " + intText(gems) +
                                  " gems and moved on to stage " + intText(s->getInt(Values::OWED_STAGE)));
        social_->addEarnedGems(gems);
        settleOwedClear(*s, gems);
    }
    game_stage = s ? s->getInt(Values::stage) : 0;
    carNumber = s ? s->getInt(Values::characterIndex) : 0;
    SceneObject* body = live(m_character);
    charController = handleOf(body ? body->getComponent<CharacterControl>() : nullptr);
    takeSceneReferences();
    // The scene may leave m_character to the name lookup; the car's controller then comes from there.
    body = live(m_character);
    if (!car() && body) charController = handleOf(body->getComponent<CharacterControl>());

    const std::array<ObjectHandle, 2> pieces = tower_->start();
    bonus_->start();
    colors_->setParts({tower_->pillar(), handleOf(e.findAny(Values::plane)), handleOf(e.findAny(Values::backgroundTowers)),
                       {pieces[0], pieces[1]}});

    boxes_->make();

    if (isBonusStage())
        bonus_->makePool();
    else
        pools_->makeObstacles(car());
    pools_->makeTexts();

    InitializeGame();

    settings_->applySaved();

    // The analytics dependency check has no work here.
    settings_->registerPushHandlers();

    debugPanel_.noteShownAtStart();

    social_->signInSoonIfRemembered();
    runDayCounter();
    adFree_->restore();
}

void GameController::runDayCounter() {
    KeyValueStore* s = store();
    if (!s) return;
    countDays(*s, localTime(engine()), engine().service<Analytics>(), engine().log());
}

} // namespace rr
