#pragma once
// Everything one run of the game owns, declared in the order they must outlive each other:
// services first, the engine (and so every scene object) after them, so scripts and bodies
// always find their services while they are torn down. The local online services draw on the
// engine's objects, so they come after it.

#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalGameService.h"
#include "engine/services/Network.h"
#include "engine/services/PushMessaging.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/ServicesConfig.h"
#include "engine/services/ShareSheet.h"
#include "engine/store/KeyValueStore.h"
#include "engine/text/Font.h"
#include "game/flow/RunStats.h"
#include "game/services/DebugMode.h"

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
    ServicesConfig services;
    std::string servicesError;  ///< the content's services configuration could not be read
    DebugMode debug;
    Engine engine;
    LocalClock localClock;
    std::unique_ptr<LocalAnalytics> analytics;
    std::unique_ptr<ServiceOverlay> overlay;
    std::unique_ptr<LocalAdService> ads;
    std::unique_ptr<LocalGameService> gameService;
    std::unique_ptr<LocalPushMessaging> push;
    std::unique_ptr<LocalShareSheet> share;
};

} // namespace rr
