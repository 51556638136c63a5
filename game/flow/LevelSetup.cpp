// The level setup of every run: scene start, restart, next stage, revive and the debug inputs.

#include <array>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/base/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/names/Values.h"
#include "game/vehicle/CharacterControl.h"
#include "game/vehicle/SmoothFollow.h"

namespace rr {

using ui::Text;

namespace {

/// The level label's font effects, switched on together on bonus stages.
constexpr std::array<std::string_view, 7> kLabelEffects = {
    "GLOW", "MASK_HARD", "MASK_SOFT", "BEVEL", "MASK_TEXTURE", "RATIOS", "UNDERLAY",
};

// Follows the model at index carNumber to its child at index 5, so both indices depend on the
// scene's child order. A gap anywhere gives null, which the caller takes as no trail to switch.
// TapToPlayClick walks the same path and must change together with this one.
TrailRenderer* carTrail(SceneObject* carParent, int carNumber) {
    SceneObject* car = carParent ? carParent->child(carNumber) : nullptr;
    SceneObject* trail = car ? car->child(5) : nullptr;
    return trail ? trail->getComponent<TrailRenderer>() : nullptr;
}

} // namespace

// Works from isBonusStage() and game_stage, so both must be up to date before the call. The font
// material is made on first use and kept for later setups.
void GameController::setLevelLabel() {
    SceneObject* label = canvasChild(CanvasChild::Score);
    if (!label) return;
    Text* text = label->getComponent<Text>();
    // The text may sit on the label itself or on one of its children.
    if (!text) text = label->getComponentInChildren<Text>(true);
    if (!m_scoreFontMaterial) m_scoreFontMaterial = std::make_shared<Material>();
    if (isBonusStage()) {
        if (text) text->setText("BONUS STAGE");
        for (auto k : kLabelEffects) m_scoreFontMaterial->enableKeyword(k);
        if (auto* anim = label->getComponent<ui::Animation>(); anim && anim->hasClip(m_bonusLabelClip))
            anim->play(m_bonusLabelClip);
    } else {
        if (text) text->setText(intText(game_stage));
        // The material outlives the stage, so effects switched on by a bonus stage have to be
        // switched off here.
        for (auto k : kLabelEffects) m_scoreFontMaterial->disableKeyword(k);
    }
}

// Puts the game back to Ready and rebuilds the stage from the saved stage number. The order
// matters: pools are reset before tower pieces are created, and the steps that read floors or
// pooled objects come after that. IsRevived() decides what a revive keeps, namely the tower texts
// and the gem count.
void GameController::InitializeGame() {
    Engine& e = engine();
    KeyValueStore* s = store();

    adFree_->drawChance();
    // Read again at each setup because settling a clear moves the saved stage on.
    game_stage = s ? s->getInt(Values::stage) : 0;
    clearScreen_.reset();

    // Stopped before it is started, so that two sea loops never move the ocean in the same frame.
    stopRoutine("oceanWave");
    if (object().activeInHierarchy()) startRoutine("oceanWave", oceanWave());

    userGetCarList();

    if (SceneObject* ocean = live(OceanObject)) ocean->transform().setPosition({0, -2.5f, 0});
    if (SceneObject* wave = live(waterWave)) wave->transform().setLocalPosition({0, -4, 5.5f});

    boxes_->draw();

    m_gameState = GameState::Ready;

    gameOver_.close();
    clearScreen_.hidePanel();
    setCanvasChildActive(CanvasChild::TapToPlay, true);
    setCanvasChildActive(CanvasChild::Score, true);
    progressBar_.setShown(e, false);
    setCanvasChildActive(CanvasChild::NoAds, true);
    settings_->setShown(true);
    setCanvasChildActive(CanvasChild::Shop, true);
    setCanvasChildActive(CanvasChild::Gem, true);
    setCanvasChildActive(CanvasChild::Quit, false);
    adFree_->showChanceButton(true);

    // Saved stage 0 still plays row 0; the label shows at least 1.
    if (game_stage == 0) game_stage = 1;

    // The trail stays off while the game waits; TapToPlayClick switches it on.
    if (TrailRenderer* trail = carTrail(live(carParent), carNumber)) trail->setEnabled(false);

    setLevelLabel();
    UpdateGemUI();

    // takeObstacle hands out inactive objects only, so the last stage's obstacles must be switched
    // off before new pieces are placed, or the pool would grow instead.
    pools_->resetObstacles(car());
    bonus_->resetPool();
    if (!IsRevived()) pools_->resetTexts();

    if (Camera* cam = findMainCamera(e))
        if (auto* follow = cam->object().getComponent<SmoothFollow>()) follow->InitializeCamera();

    tower_->startStage(IsRevived());
    bonus_->startStage(IsRevived());
    m_frameCount = 0;

    // The row comes from the saved stage, not from game_stage, which was raised from 0 to 1 above.
    int row = StagePatternBuilder::rowForStage(s ? s->getInt(Values::stage) : 0,
                                               static_cast<int>(tower_->stagePatterns().size()));
    const auto& table = isBonusStage() ? bonus_->stageTable() : tower_->stagePatterns();
    // An empty table has no row to index, so the default floor count is used. With 8 floors the
    // bar then moves 0.125 per floor.
    std::size_t floorsPerStage = table.empty() ? kFloorsPerStage : table[static_cast<std::size_t>(row)].size();
    progressBar_.setFloorCount(floorsPerStage);

    CreateTowerPiece();
    CreateTowerPiece();

    if (!m_isInfiniteMode) tower_->makeFinish();

    m_adsPlayCount += 1;

    if (m_music && soundOn()) m_music->play();

    // Reads the tower's floors, so it has to follow both CreateTowerPiece calls.
    boxes_->keepFair(game_stage, tower_->floors());

    // Comes after the pieces are built, so that objects the pools gained meanwhile are in the
    // lists passed here.
    colors_->applyTheme(game_stage, pools_->obstacles(), pools_->texts());

    if (s) {
        // A revive goes on with the run: the gems picked up before the crash stay hidden on the
        // tower, so they stay counted too.
        if (!IsRevived()) s->setInt(Values::USER_GET_GEMS, 0);
        s->save();
    }
    publishState();
}

} // namespace rr
