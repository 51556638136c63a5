#pragma once
// The builders of the game's three scenes.

#include "game/names/SceneIndex.h"

namespace rr {

class Engine;

struct SceneSettings {
    /// False: the sea and the hills, which only move for the eye and touch nothing of a run, are
    /// switched off in the game scene (their waves are most of a headless frame's work).
    bool scenery = true;
};

/// Registers the builders of the loading, game and shop scenes.
void registerScenes(Engine& engine, SceneSettings settings = {});

} // namespace rr
