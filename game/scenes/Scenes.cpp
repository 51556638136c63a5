#include "game/scenes/Scenes.h"

#include "engine/core/Engine.h"

namespace rr {

void registerScenes(Engine& engine) {
    // Each scene starts with its root object; the scenes' contents are added to these builders.
    engine.registerScene(kLoadingScene, "Loading", [](Engine& e) { e.create("Loading"); });
    engine.registerScene(kGameScene, "Game", [](Engine& e) { e.create("Game"); });
    engine.registerScene(kShopScene, "Shop", [](Engine& e) { e.create("Shop"); });
}

} // namespace rr
