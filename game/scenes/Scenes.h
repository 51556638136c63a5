#pragma once
// The three scenes of the game by build index, and the object templates they use.

namespace rr {

class Engine;

enum SceneIndex : int { kLoadingScene = 0, kGameScene = 1, kShopScene = 2 };

struct SceneSettings {
    /// False: the sea and the hills, which only move for the eye and touch nothing of a run, are
    /// switched off in the game scene (their waves are most of a headless frame's work).
    bool scenery = true;
};

/// Registers the builders of the loading, game and shop scenes.
void registerScenes(Engine& engine, SceneSettings settings = {});

} // namespace rr
