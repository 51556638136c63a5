#pragma once
// The pause screen: when the window or the page goes to the background the game stops, and it
// goes on only at the next tap, under a dim layer that says so. The screen draws above every
// scene's canvas and the ads, and is kept across scene loads.

namespace rr {

class Engine;

/// Name of the pause screen's root object.
inline constexpr const char* kPauseScreenName = "PauseScreen";

/// Holds the game until the next tap (Engine::holdUntilTap) and shows "PAUSED" and "tap to go on"
/// until then; the screen goes as the game goes on. Without the scenes' art (registerScenes
/// provides it) the game is held all the same.
void pauseUntilTap(Engine& engine);

} // namespace rr
