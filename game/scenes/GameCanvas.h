#pragma once
// The game screen: the canvas "Canvas" with its widgets in the child order the game controller
// relies on (game/flow/CanvasChild.h, kCanvasChildCount of them), wired to the controller's handlers.

#include <memory>

#include "engine/core/SceneObject.h"
#include "game/flow/ClearScreen.h"
#include "game/flow/DebugPanel.h"
#include "game/flow/GameOver.h"
#include "game/flow/SocialSettings.h"

namespace rr {

class Material;
class ReviveOffer;
class SceneObject;
struct UiKit;

namespace ui {
class Image;
class Slider;
class Text;
} // namespace ui

/// Widgets other scene objects and the controller are given.
struct GameCanvasParts {
    SceneObject* canvas = nullptr;
    ui::Text* jumpText = nullptr;          ///< child 16: the jump praise
    SceneObject* noAdsTimer = nullptr;     ///< child 17: the ad-free countdown
    ui::Image* noAdsRing = nullptr;        ///< the countdown's ring
    ui::Text* noAdsTime = nullptr;         ///< the countdown's time left
    SceneObject* networkDialog = nullptr;  ///< child 18
    SceneObject* newCarMark = nullptr;     ///< child 19
    SceneObject* loadingPanel = nullptr;   ///< child 21
    SceneObject* chanceButton = nullptr;   ///< child 24
    ui::Text* chanceText = nullptr;        ///< the chance button's offer
    SceneObject* noVideoNotice = nullptr;  ///< child 25: no rewarded video has loaded yet
    SceneObject* shopButton = nullptr;     ///< child 10
    ReviveOffer* reviveOffer = nullptr;    ///< runs the game-over panel's continue button
    GameOverParts gameOver;                ///< child 2
    ClearScreenParts clearScreen;          ///< child 3, the gem counter (12) and the gem images (20)
    ComponentHandle<ui::Slider> progressBar;  ///< child 4: the stage progress bar
    DebugPanelParts debugPanel;            ///< child 5
    std::shared_ptr<Material> scoreFontMaterial;  ///< the level label's font effects
    SettingsParts settings;                        ///< the settings menu and the sound button
    SceneObject* signingInPanel = nullptr;         ///< child 15: shown while sign-in is watched
};

/// Flying gem images kept under the gem storage: enough for the largest doubled reward (a late
/// bonus stage gives up to 209 gems).
inline constexpr int kGemImageCount = 420;

/// Builds the game canvas and its widgets.
GameCanvasParts buildGameCanvas(UiKit& kit);

} // namespace rr
