#pragma once
// Child indices of the game screen's canvas (the scene object "Canvas").

namespace rr {

enum class CanvasChild : int {
    TapToPlay = 0,           ///< tap-to-play panel; its button starts the run
    Score = 1,               ///< level label (rich text, shared font material, animation)
    Fail = 2,                ///< game-over panel (its widgets: GameOverParts)
    Success = 3,             ///< stage-clear panel (its widgets: ClearScreenParts)
    Slider = 4,              ///< stage progress bar (handed to ProgressBar)
    Debug = 5,               ///< debug panel (its widgets: DebugPanelParts)
    Sound = 6,               ///< sound button: child 0 on icon, child 1 off icon
    NoAds = 7,               ///< main-screen button, shown at every level setup
    Title = 8,               ///< title; not touched
    Settings = 9,            ///< settings menu with an animation; child 0 the sub-menu
    Shop = 10,               ///< shop button
    Cross = 11,              ///< not touched
    Gem = 12,                ///< gem counter: child 1 the balance text
    Quit = 13,               ///< quit dialog
    ShopPanel = 14,          ///< not touched
    SocialLoadingPanel = 15, ///< shown while the sign-in watcher runs
};

/// The canvas's children; the last is the no-video notice (25).
inline constexpr int kCanvasChildCount = 26;

} // namespace rr
