#pragma once
// The shop scene (build index 2): the twelve car models turning on a stand under a sky, the shop
// canvas over them, the shop controller, its sounds and the shop's rewarded videos.

namespace rr {

class Engine;
class SceneArt;

void buildShopScene(Engine& engine, SceneArt& art);

} // namespace rr
