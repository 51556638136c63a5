#pragma once
// The three scenes of the game by build index, and the handles the scene builders leave for tools
// and tests.

#include "engine/core/SceneObject.h"

namespace rr {

enum SceneIndex : int { kLoadingScene = 0, kGameScene = 1, kShopScene = 2 };

/// What tools and tests reach in the scenes built last, as handles (they resolve to nothing once
/// the object is gone). The builders provide it as an engine service.
struct SceneHandles {
    ObjectHandle shopLogic{};  ///< the shop scene's object with the ShopController
};

} // namespace rr
