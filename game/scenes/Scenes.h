#pragma once
// The three scenes of the game by build index, and the object templates they use.

#include "engine/core/SceneObject.h"

namespace rr {

class Engine;
class ShopController;

enum SceneIndex : int { kLoadingScene = 0, kGameScene = 1, kShopScene = 2 };

struct SceneSettings {
    /// False: the sea and the hills, which only move for the eye and touch nothing of a run, are
    /// switched off in the game scene (their waves are most of a headless frame's work).
    bool scenery = true;
};

/// What tools and tests reach in the scenes built last, as handles (they resolve to nothing once
/// the object is gone). The builders provide it as an engine service.
struct SceneHandles {
    ObjectHandle shopLogic{};  ///< the shop scene's object with the ShopController
};

/// Registers the builders of the loading, game and shop scenes.
void registerScenes(Engine& engine, SceneSettings settings = {});

/// The live shop's controller, or null when no shop scene is up.
ShopController* liveShop(const Engine& engine);

} // namespace rr
