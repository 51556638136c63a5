#pragma once
// The shop scene (build index 2): the twelve car models turning on a stand under a sky, the shop
// canvas over them, the shop controller, its sounds and the shop's rewarded videos.

#include "engine/core/SceneObject.h"

namespace rr {

class Engine;
class SceneArt;

/// Builds the shop scene; the handle of its "ShopLogic" object (the ShopController).
ObjectHandle buildShopScene(Engine& engine, SceneArt& art);

} // namespace rr
