#pragma once
// The three scenes of the game by build index, and the object templates they use.

namespace rr {

class Engine;

enum SceneIndex : int { kLoadingScene = 0, kGameScene = 1, kShopScene = 2 };

/// Registers the builders of the loading, game and shop scenes.
void registerScenes(Engine& engine);

} // namespace rr
