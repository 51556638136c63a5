#pragma once
// The one controller of the game scene, a behaviour on the scene object "GameController": scene
// start-up, the level setup of every run, the run state machine, and the glue between the parts of
// a run (the tower, the pools, the screens), ads, analytics and settings. Its members are split over
// a few files by concern: start-up, level setup, main loop, the sea, the video offers.
//
// The scene sets the public fields marked "scene" before the first frame; everything else is filled
// at scene start. The live controller is an engine service: `liveController(engine)`.
//
// The controller is kept across scene loads, so it can outlive the scene it was made with (until
// the next game scene's controller takes over): it holds that scene's objects, its pools and their
// components by handle and resolves them where it uses them; a gone object is skipped.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/DateTime.h"
#include "engine/base/Math.h"
#include "engine/base/PrivateAccess.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/flow/AdFreeTimer.h"
#include "game/flow/BonusGems.h"
#include "game/flow/BoostSlowBoxes.h"
#include "game/flow/CanvasChild.h"
#include "game/flow/ClearScreen.h"
#include "game/flow/DebugPanel.h"
#include "game/flow/GameOver.h"
#include "game/flow/ObjectPools.h"
#include "game/flow/ProgressBar.h"
#include "game/flow/SocialFeatures.h"
#include "game/flow/SocialSettings.h"
#include "game/flow/StageClear.h"
#include "game/flow/Tower.h"
#include "game/flow/TowerColors.h"
#include "game/level/BonusFloor.h"
#include "game/level/ObstaclePattern.h"
#include "game/level/StagePatternBuilder.h"
#include "game/names/GameState.h"
#include "game/names/Stages.h"
#include "game/scenery/ColorGroup.h"
#include "game/services/AdRewards.h"
#include "game/vehicle/CarRun.h"

namespace rr {

class AudioSource;
class CharacterControl;
class KeyValueStore;
class Material;
class SceneObject;
class Transform;

class GameController : public Behaviour, public CarRun, public AdRewards {
public:
    // Wired by the scene though the controller itself reads it not: loadingPanel.

    // ---- data, in declaration order -------------------------------------------------------------
    ObjectHandle networkDialog{};                         ///< scene: network-error dialog
    ObjectHandle noVideoNotice{};                         ///< scene: "no video ready yet" notice
    int game_stage = 1;                                   ///< the stage being played, as the level label shows it
    ObjectHandle loadingPanel{};                         ///< scene
    ObjectHandle btnShop{};                               ///< scene
    ObjectHandle carParent{};                             ///< scene: the car models, one child per car index
    ObjectHandle OceanObject{};                           ///< scene: the sea, placed at every level setup
    ComponentHandle<CharacterControl> charController{};   ///< the car's controller (from m_character)
    ObjectHandle waterWave{};                             ///< scene: the wave surface
private:
    ObjectHandle m_canvas{};                              ///< "Canvas"
public:
    bool m_isInfiniteMode = false;                        ///< scene: an endless tower without stage end
    GameState m_gameState = GameState::Ready;
    ObjectHandle m_character{};                           ///< scene, then "Character": the car body
    std::vector<BonusGemsPatternGroup> b_bonusPatternGroups;  ///< scene: bonus gem patterns by group
    std::vector<ObstaclePatternGroup> m_obstaclePatternGroups;  ///< scene: obstacle patterns, groups 0 to 13
    static int m_frameCount;                              ///< frames ended while playing since the last level setup
    bool m_isTestingLevel = false, m_isTestingSecondAlso = false, m_isTestingCertainLevel = false;  ///< scene, debug
    int m_testingLevelDifficulty = 0, m_testingLevelIndex = 0;  ///< scene, debug: the pattern under test
    std::vector<Vec2> m_obstaclePatternTest;              ///< the test pattern (the tower copies the one under test in)
private:
    AudioSource* m_music = nullptr;
    AudioSource* m_soundPop = nullptr;
    AudioSource* m_soundJump = nullptr;
    AudioSource* m_soundStart = nullptr;
    AudioSource* m_soundGem = nullptr;
public:
    static constexpr int ADS_PLAY_COUNT_MAX = 0;
private:
    int m_adsPlayCount = 0;
public:
    static constexpr float ADS_PLAY_TIME_MAX = 0;
private:
    float m_adsPlayTime = 0;
    int carNumber = 0;                                    ///< the equipped car, saved "CharacterIndex"
    bool isBannerShowing = false;                         ///< the banner was last requested to show
public:
    ObjectHandle mainExclamationMark{};                   ///< scene: the mark that a new car is affordable
private:
    std::array<int, 12> carlist{};
    std::array<int, 10> priceSet{0, 70, 150, 180, 210, 200, 450, 700, 850, 1000};
    int userGem = 0;
public:
    AdFreeTimerParts adFreeParts;                         ///< scene: the chance button and the countdown
    SettingsParts settingsParts;                          ///< scene: the settings menu and the sound button
    ObjectHandle signingInPanel{};                        ///< scene: "SIGNING IN..." while sign-in is watched

    // Look of the level label on bonus stages: the label's shared font material (the scene may
    // share it with the label's text; one is made at scene start when it does not) and the clip
    // its animation plays.
    std::shared_ptr<Material> m_scoreFontMaterial;        ///< scene
    std::string m_bonusLabelClip = "BonusStage";          ///< scene: clip name of canvas child 1's animation

    // ---- engine entry points ----------------------------------------------------------------------
    /// Single-instance rule: a second controller destroys its own object and never starts.
    void onWake() override;
    /// Scene start: patterns, scene objects, the tower, boxes, pools, the first level setup, day counter.
    void onStart() override;
    /// Per-frame run state dispatch: progress bar, banner, end-of-run steps.
    void onLateUpdate() override;
    void onDestroy() override;

    // ---- start-up and level setup -------------------------------------------------------------------
    /// Level setup of a run: resets the run, the screen and the pools and builds all eight floors.
    void InitializeGame();
    /// Shows the main-screen mark when some car 1..9 not owned costs at most the saved "Gem".
    void userGetCarList();
    /// Gem counter text := saved "Gem" in decimal.
    void UpdateGemUI();
    /// Plays the gem sound when the saved "Sound" is 0.
    void PlayGemSound() override;
    /// The jump sound the car plays.
    AudioSource* GetSoundJump() const override { return m_soundJump; }
    /// Stores 0 under "CharacterIndex" without saving; the argument is not used.
    void SetCharacterIndex(int index);
    /// Hides the network-error dialog.
    void CloseNetworkDialog();

    // ---- main loop ----------------------------------------------------------------------------------
    /// The tap-to-play button: hides the main screen and starts the run.
    void TapToPlayClick();
    /// No caller; does nothing.
    void ResetClick();
    /// The quit dialog's no button: hides the dialog.
    void QuitNoButtonClick();
    /// The quit dialog's yes button: asks the platform to quit.
    void QuitYesButtonClick();
    /// End-of-frame routine: quit dialog on the back key; while playing the release sweep and the frame count.
    Routine fixedCoroutine();

    // ---- tower, floors and pools -------------------------------------------------------------------
    /// Builds the next tower piece's four floors of the current stage.
    void CreateTowerPiece() override { tower_->buildPiece(); }
    /// The car entered the next floor: advances the floor counter and restarts the release sweep.
    void IncreaseFloor() override;
    /// True when the car is on the stage's last floor (8).
    bool IsLastFloor() const override { return tower_->onLastFloor(); }
    int GetCurrentFloor() const override { return tower_->floorNumber(); }
    int GetCurrentBonusFloor() const override { return bonus_->currentFloor(); }

    // ---- bonus stages -------------------------------------------------------------------------------
    /// True when the car is on the bonus stage's last floor (8).
    bool isLastBonusFloor() const override { return bonus_->onLastFloor(); }

    // ---- stage clear and game over ------------------------------------------------------------------
    /// The car finished the last floor: the end-of-stage animation follows.
    void GameEndSuccess() override;
    /// The car hit an obstacle: the game-over screen opens.
    void GameEndFail() override;
    /// The restart button (and the clear screen's last step): interstitial decision, the same
    /// stage (or the next, already saved) set up again, the car at its start.
    void TapToRestartClick();
    bool IsRevived() const override { return gameOver_.revived(); }
    GameState runState() const override { return m_gameState; }
    bool infiniteMode() const override { return m_isInfiniteMode; }
    bool testingLevel() const override { return m_isTestingLevel; }
    bool testingSecondAlso() const override { return m_isTestingSecondAlso; }
    int playingFrames() const override { return m_frameCount; }

    // ---- ads, social, settings, scenery -------------------------------------------------------------
    /// The chance button: plays the main-chance video (the network dialog when none can play).
    void mainChanceAdsShow();
    /// Before a rewarded video of the placement ("MAIN_CHANCE", "DIE_CHANCE"): true when one has
    /// loaded. Otherwise says why: the network dialog without network; with network the
    /// no-video notice, and a failed request is made again at once.
    bool rewardedVideoReady(std::string_view target);
    void mainChanceRewarded() override { adFree_->chanceRewarded(); }
    void reviveRewarded() override { gameOver_.grantRevive(); }
    void doubleRewarded() override { clearScreen_.doubleGranted(); }
    bool adsInDebugMode() const override { return debugPanel_.shownAtStart(); }
    /// The restart's interstitial, unless an ad-free period runs or the network is unreachable.
    void ShowInterstitialAd();
    /// The shop button: removes this controller and loads the shop scene.
    void gotoShop();
    Routine oceanWave();

    // ---- read access for the level dump, the car and tests ------------------------------------------
    /// The tower's pieces, gems, floors and release sweep (made at the first wake).
    const Tower& tower() const { return *tower_; }
    /// The boost and slow boxes of the lower piece (made at the first wake).
    const BoostSlowBoxes& boxes() const { return *boxes_; }
    /// The pillar hue cycle and the colour themes (made at the first wake).
    const TowerColors& towerColors() const { return *colors_; }
    /// The chance button's offer and the ad-free period (made at the first wake).
    const AdFreeTimer& adFreeTimer() const { return *adFree_; }
    /// The settings menu and its switches (made at the first wake); the buttons call it.
    SocialSettings& settings() { return *settings_; }
    const SocialSettings& settings() const { return *settings_; }
    /// Sign-in, the leaderboard and the achievements (made at the first wake).
    SocialFeatures& social() { return *social_; }
    const SocialFeatures& social() const { return *social_; }
    /// The bonus stages' floors, gems and pool (made at the first wake).
    const BonusGems& bonusGems() const { return *bonus_; }
    /// The obstacle and tower text pools (made at the first wake).
    const ObjectPools& pools() const { return *pools_; }
    bool bannerShowing() const { return isBannerShowing; }
    Transform* canvas() const;
    bool isBonusStage() const { return rr::isBonusStage(game_stage); }

    // ---- the screens of a run -----------------------------------------------------------------------
    DebugPanel& debugPanel() { return debugPanel_; }
    const DebugPanel& debugPanel() const { return debugPanel_; }
    StageClear& stageClear() { return stageClear_; }
    const StageClear& stageClear() const { return stageClear_; }
    ClearScreen& clearScreen() { return clearScreen_; }
    const ClearScreen& clearScreen() const { return clearScreen_; }
    GameOver& gameOver() { return gameOver_; }
    const GameOver& gameOver() const { return gameOver_; }
    ProgressBar& progressBar() { return progressBar_; }
    const ProgressBar& progressBar() const { return progressBar_; }
    /// The level label and the progress bar hide (the run has ended).
    void hideScoreAndProgress();
    /// True while the saved "Sound" is 0 (or there is no store).
    bool soundOn() const;
    /// Pauses the music and plays `sound` instead while the saved "Sound" is 0.
    void playOverMusic(AudioSource* sound);
    /// The car's controller, or null once the car has gone.
    CharacterControl* car() const;
    /// The revive forgotten, the stage set up again and the car at its start.
    void setUpStageAgain();

private:
    template <class>
    friend struct PrivateAccess;       // checks from outside (engine/base/PrivateAccess.h)

    KeyValueStore* store() const;
    /// The object, or null once it has gone (with the scene it was made in, for one).
    SceneObject* live(ObjectHandle handle) const;
    SceneObject* canvasChild(int index) const;
    SceneObject* canvasChild(CanvasChild c) const { return canvasChild(static_cast<int>(c)); }
    void setCanvasChildActive(int index, bool active);
    void setCanvasChildActive(CanvasChild c, bool active) { setCanvasChildActive(static_cast<int>(c), active); }
    void takeSceneReferences();
    void runDayCounter();
    /// An analytics event that is logged only while the network is reachable.
    void logOnline(std::string_view event);
    void setLevelLabel();
    void updateProgressBar();
    void requestBanner(bool show);
    void publishState();
    int sceneLoad_ = 0;  ///< the engine's scene load this controller was made with

    std::optional<BoostSlowBoxes> boxes_;
    std::optional<TowerColors> colors_;
    std::optional<AdFreeTimer> adFree_;
    std::optional<BonusGems> bonus_;
    std::optional<SocialSettings> settings_;
    std::optional<SocialFeatures> social_;
    std::optional<ObjectPools> pools_;
    std::optional<Tower> tower_;

    DebugPanel debugPanel_{*this};
    StageClear stageClear_{*this};
    ClearScreen clearScreen_{*this};
    GameOver gameOver_{*this};
    ProgressBar progressBar_;
};

/// The engine's live game controller (the one that took over last), or null.
inline GameController* liveController(const Engine& engine) { return engine.service<GameController>(); }

} // namespace rr
