#pragma once
// One run of the game with every service it uses, headless until a host shows it: the program,
// the tests, the benchmarks and the tools all make the game this way. Fill a definition from
// defaultGameRuntimeDef(), change what differs, create:
//
//     GameRuntimeDef def = defaultGameRuntimeDef();
//     def.network = NetworkAnswer::Reachable;
//     GameRuntime rt(def);
//     rt.loadScene(kGameScene);
//     rt.press("Canvas/TapToPlay");
//     rt.runFrames(60);
//
// The members are declared in the order they must outlive each other: services first, the engine
// (and so every scene object) after them; the local online services draw on the engine's objects,
// so they come after it. The destructor takes the scene down first, while every service it used
// still exists.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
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
#include "engine/services/SaveNotice.h"
#include "engine/store/KeyValueStore.h"
#include "engine/text/Font.h"
#include "engine/text/FontCache.h"
#include "game/names/RunStats.h"
#include "game/services/DebugMode.h"

namespace rr {

class GameController;

/// What the game hears when it asks whether the network is reachable.
enum class NetworkAnswer {
    Unreachable,   ///< never (--offline); tests may change it through fixedNetwork
    Reachable,     ///< always; tests may change it through fixedNetwork
    AsConfigured,  ///< the services configuration's answer, else the machine's own
};

struct GameRuntimeDef {
    /// Where the save, analytics, game-service records and shared texts live; empty: a fresh
    /// scratch folder of the runtime's own, removed with it.
    std::filesystem::path dataDir;
    /// Log lines go here; null: a quiet log of the runtime's own.
    Log* log = nullptr;
    /// The save store; null: a fresh one in dataDir/save.db, owned by the runtime.
    KeyValueStore* store = nullptr;
    std::uint64_t seed = 1;                  ///< the engine's random source
    int screenWidth = 1080;                  ///< pixels
    int screenHeight = 1920;                 ///< pixels
    bool font = true;                        ///< the system font (loaded once per program)
    /// Where baked fonts are kept between starts; empty: they are baked at every start.
    std::filesystem::path fontCacheDir;
    bool scenery = true;                     ///< false: the sea and the hills stand still (off)
    bool mutedAudio = true;                  ///< opens the audio device muted; false leaves it to the host
    bool analytics = true;                   ///< events to dataDir/analytics.jsonl
    NetworkAnswer network = NetworkAnswer::Unreachable;
    /// The local date and time start here and advance with game time; none: the machine's clock.
    std::optional<DateTime> clockStart = DateTime::fromParts(2026, 12, 23, 9, 30, 0);
    /// The local ads, game service, push messages, share sheet, the services configuration (the
    /// content's services.json, then the data folder's) and the debug switch; off: none of them.
    bool onlineServices = false;
    bool debug = false;                      ///< with online services: the debug panel and test ads
    bool adsPlayOut = true;                  ///< with online services: ads end by themselves
};

/// Quiet, headless, a scratch data folder, an unreachable network and a fixed date.
GameRuntimeDef defaultGameRuntimeDef();

class GameRuntime {
public:
    explicit GameRuntime(const GameRuntimeDef& def = defaultGameRuntimeDef());
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    /// The fixed frame time of every headless frame: 1/60 s.
    static constexpr double kFrameTime = 1.0 / 60.0;

    /// Loads a scene by build index now and runs its first frame (scene start and, in the game
    /// scene, the first level setup).
    void loadScene(int index);
    /// The live game controller, or null.
    GameController* game() const;

    // The driver: scripted play by the paths `--input press` uses, such as "Canvas/TapToPlay".
    /// Presses the button at the path as a finger would; false when it is missing, hidden or not
    /// interactable.
    bool press(std::string_view path);
    /// A tap on open ground (the middle of the screen, five eighths down), or at this screen point.
    void tap();
    void tap(Vec2 screenPoint);
    /// Runs n frames of kFrameTime.
    void runFrames(int n);
    /// Runs frames until done() holds, at most limit of them; whether it holds.
    bool runUntil(const std::function<bool()>& done, int limit);
    /// The object at the path is active in the scene.
    bool shown(std::string_view path) const;
    /// The object at the path, active or not, or null.
    SceneObject* at(std::string_view path) const;

    /// The events of the analytics file, one JSON line each.
    std::vector<std::string> analyticsLines() const;

private:
    GameRuntimeDef def_;
    std::unique_ptr<Log> ownLog_;
    bool scratch_ = false;

public:
    std::filesystem::path dataDir;

private:
    std::unique_ptr<KeyValueStore> ownStore_;

public:
    Log& log;
    KeyValueStore& store;
    AudioDevice audio;
    std::unique_ptr<PhysicsWorld> physics;  ///< a tool may give the engine a fresh one
    FontCache fontCache;
    Font* font = nullptr;
    FixedNetwork fixedNetwork{false};
    SystemNetwork systemNetwork;
    Network* network = nullptr;  ///< fixedNetwork or systemNetwork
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
    /// Says on screen when progress cannot be saved.
    std::unique_ptr<SaveNotice> saveNotice;
};

} // namespace rr
