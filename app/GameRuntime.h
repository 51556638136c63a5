#pragma once
// Everything one run of the game owns, declared in the order they must outlive each other:
// services first, the engine (and so every scene object) after them, so scripts and bodies
// always find their services while they are torn down.

#include <memory>

#include "app/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/Network.h"
#include "engine/store/KeyValueStore.h"
#include "engine/text/Font.h"
#include "game/flow/RunStats.h"
#include "game/shop/DebugSwitch.h"

namespace rr {

struct GameRuntime {
    GameRuntime(const Options& options, const std::filesystem::path& dataDir, Log& log, KeyValueStore& store);

    Log& log;
    KeyValueStore& store;
    AudioDevice audio;
    PhysicsWorld physics;
    std::unique_ptr<Font> font;
    std::unique_ptr<Network> network;
    RunStats stats;
    DebugSwitch debug;
    Engine engine;
    LocalClock localClock;
    std::unique_ptr<LocalAnalytics> analytics;
};

} // namespace rr
