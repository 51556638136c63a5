#pragma once
// The loading scene (build index 0): the game's title on a sky gradient and a progress bar that
// fills while the loading controller waits before the game scene.

namespace rr {

class Engine;
class SceneArt;

void buildLoadingScene(Engine& engine, SceneArt& art);

} // namespace rr
