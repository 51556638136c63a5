/*
 * Puts together one run of the game from a definition: log, data folder, store, network, clock,
 * engine and, if asked for, the local online services. The constructor settles the configuration
 * and the network first, then hands the services to the engine and registers the scenes last.
 * Scripted play then goes through the engine's input and frames of fixed length. The destructor
 * empties the scene before the members it used are destroyed.
 */
#include "app/GameRuntime.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "app/DataDir.h"
#include "engine/services/ServicesConfigFile.h"
#include "engine/ui/Button.h"
#include "game/flow/GameController.h"
#include "game/names/ContentPath.h"
#include "game/scenes/Scenes.h"
#include "game/services/ServiceIds.h"

namespace rr {

namespace {

// Text is baked once at a size that stays crisp on a 1080-wide canvas.
constexpr float kFontBakeHeight = 64.0f;

std::unique_ptr<Log> quietLog() {
    auto log = std::make_unique<Log>();
    log->setEcho(false);
    return log;
}

// The font is read and baked once per program (or read from the first runtime's kept bake):
// every runtime after the first shares it.
Font* sharedFont(const FontCache& cache, Log& log) {
    // Initialised on the first call only: the cache and log of later calls are not used, and a
    // null result is kept as well.
    static std::unique_ptr<Font> font = cache.load(Font::defaultPath(), kFontBakeHeight, log);
    return font.get();
}

// The content's configuration, then the player's overrides in the data directory. A bad content
// file is an error; a bad override is reported and left out.
ServicesConfig readServicesConfig(const std::filesystem::path& dataDir, Log& log, std::string& error) {
    ServicesConfigLoad content = loadServicesConfigFile(contentFile("services.json"));
    if (!content.ok()) {
        error = content.error;
        // The configuration is returned even on failure, so callers must look at error to tell.
        return content.config;
    }
    const std::filesystem::path override = dataDir / "services.json";
    std::error_code ec;
    // With an error code this does not throw; a folder that cannot be looked into counts as having
    // no override.
    if (!std::filesystem::exists(override, ec)) return content.config;
    ServicesConfigLoad mine = loadServicesConfigFile(override, content.config);
    if (!mine.ok()) {
        log.write("SERVICES", mine.error + "; using the game's own settings");
        return content.config;
    }
    // Used only when the whole override was read without an error, so a bad file changes no
    // setting.
    return mine.config;
}

// A source of its own, so the token leaves the game's draws as they are.
std::string pushToken(std::uint64_t seed) {
    // The engine is seeded with def.seed itself. XOR with a nonzero constant gives a different
    // seed, so this source does not start from the same state as the engine's.
    Random random(seed ^ 0x9e3779b97f4a7c15ull);
    // The text is 6 characters and 16 hex digits, 22 in all, which fits with its terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "local-%08x%08x", random.nextU32(), random.nextU32());
    return buf;
}

EngineSettings engineSettings(const GameRuntimeDef& def) {
    EngineSettings s;
    s.seed = def.seed;
    return s;
}

} // namespace

GameRuntimeDef defaultGameRuntimeDef() { return GameRuntimeDef{}; }

// Members are initialised in the order of their declaration, whatever the order here. The store
// needs dataDir and a log, so ownLog_, scratch_ and dataDir are declared before it. Its
// initialiser tests def.log because the log reference is not bound yet at that point.
GameRuntime::GameRuntime(const GameRuntimeDef& def)
    : def_(def),
      ownLog_(def.log ? nullptr : quietLog()),
      scratch_(def.dataDir.empty()),
      dataDir(scratch_ ? makeScratchDir() : def.dataDir),
      ownStore_(def.store ? nullptr : KeyValueStore::open(dataDir / "save.db", def.log ? *def.log : *ownLog_)),
      log(def.log ? *def.log : *ownLog_),
      store(def.store ? *def.store : *ownStore_),
      audio(log),
      physics(std::make_unique<PhysicsWorld>(log)),
      fontCache(def.fontCacheDir),
      engine(log, engineSettings(def)),
      localClock(engine.clock()) {
    if (def.font) font = sharedFont(fontCache, log);
    if (def.mutedAudio) audio.openMuted();
    if (def.onlineServices) {
        // Must come before the network is settled below, which reads services.network. Without
        // online services the configuration keeps its defaults.
        services = readServicesConfig(dataDir, log, servicesError);
        for (std::string_view name : missingServiceIds(services))
            log.write("SERVICES", "no game-service identifier for " + std::string(name) + "; its name is used");
    }
    NetworkAnswer answer = def.network;
    // An explicit answer in the definition wins; the configuration only fills in AsConfigured. For
    // example, AsConfigured with an Offline configuration becomes Unreachable and uses
    // fixedNetwork. If neither decides, the answer stays AsConfigured and the machine's own
    // network is asked.
    if (answer == NetworkAnswer::AsConfigured && services.network == NetworkMode::Offline) answer = NetworkAnswer::Unreachable;
    if (answer == NetworkAnswer::AsConfigured && services.network == NetworkMode::Online) answer = NetworkAnswer::Reachable;
    fixedNetwork.setReachable(answer == NetworkAnswer::Reachable);
    network = answer == NetworkAnswer::AsConfigured ? static_cast<Network*>(&systemNetwork) : &fixedNetwork;
    // Set before analytics and the engine are given the clock, so they do not see the machine's
    // time first.
    if (def.clockStart) localClock.startAt(*def.clockStart);
    if (def.analytics) analytics = std::make_unique<LocalAnalytics>(dataDir / "analytics.jsonl", localClock, log);

    engine.provide(&store);
    engine.provide(&audio);
    engine.provide(physics.get());
    engine.setWorld(physics.get());
    // Left out when the font was not asked for or could not be loaded, so users of the font must
    // cope without one.
    if (font) engine.provide(font);
    engine.provide(&fontCache);
    engine.provide<Network>(network);
    if (analytics) engine.provide<Analytics>(analytics.get());
    engine.provide(&localClock);
    engine.provide(&stats);

    if (def.onlineServices) {
        debug.on = def.debug;
        // Made before the ads, game service, share sheet and save notice, which are each given a
        // reference to it.
        overlay = std::make_unique<ServiceOverlay>(engine);
        LocalAdService::Settings adSettings;
        adSettings.timing = services.adTiming;
        adSettings.testIds = services.adTestIds;
        adSettings.playOutByThemselves = def.adsPlayOut;
        adSettings.network = network;
        ads = std::make_unique<LocalAdService>(*overlay, adSettings);
        LocalGameService::Settings gameSettings;
        gameSettings.playerName = services.playerName;
        gameSettings.signInOnActivate = true;
        gameSettings.leaderboards = leaderboardTitles(services);
        gameSettings.achievements = achievementTitles(services);
        gameService = std::make_unique<LocalGameService>(*overlay, network, dataDir / "gameservice.db",
                                                         std::move(gameSettings), log);
        push = std::make_unique<LocalPushMessaging>(pushToken(def.seed));
        // The ticks hold plain pointers to members. That holds because the last frame runs in the
        // destructor's body, before members are destroyed.
        overlay->addTick([p = push.get()](double) { p->tick(); });
        share = std::make_unique<LocalShareSheet>(*overlay, dataDir / "shared.txt", log);
        overlay->addTick([sh = share.get()](double dt) { sh->tick(dt); });
        saveNotice = std::make_unique<SaveNotice>(*overlay, store);
        overlay->addTick([n = saveNotice.get()](double dt) { n->tick(dt); });
        engine.provide(&services);
        engine.provide(&debug);
        engine.provide<AdService>(ads.get());
        engine.provide<GameService>(gameService.get());
        engine.provide<PushMessaging>(push.get());
        engine.provide<ShareSheet>(share.get());
    }
    engine.input().setScreenSize(def.screenWidth, def.screenHeight);
    SceneSettings scenes;
    scenes.scenery = def.scenery;
    // Comes after the services are provided, so a scene finds them when it is built.
    registerScenes(engine, scenes);
}

// The hooks are cleared before the last frame below, because they may refer to objects of a host
// that has already gone.
GameRuntime::~GameRuntime() {
    // The scene goes first, while every service it used still exists.
    engine.setFrameStartHook({});
    engine.setRenderHook({});
    engine.forEachObject([&](SceneObject& o) {
        // Only roots are destroyed here; their children go with them.
        if (!o.parent()) engine.destroy(&o);
    });
    // A frame of zero length lets the engine carry out the destruction without advancing game
    // time.
    engine.frame(0);
    if (scratch_) {
        // Closes save.db before its folder is deleted. The store reference must not be used after
        // this. A folder given by the caller is left in place.
        ownStore_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
}

void GameRuntime::loadScene(int index) {
    engine.loadSceneNow(index);
    engine.frame(kFrameTime);
}

GameController* GameRuntime::game() const { return liveController(engine); }

bool GameRuntime::press(std::string_view path) { return ui::pressButton(engine, path); }

void GameRuntime::tap() {
    const Input& in = engine.input();
    // On a 1080 x 1920 screen this is the point (540, 1200).
    tap({static_cast<float>(in.screenWidth()) * 0.5f, static_cast<float>(in.screenHeight()) * 0.625f});
}

void GameRuntime::tap(Vec2 screenPoint) { engine.input().queueTap(screenPoint); }

void GameRuntime::runFrames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrameTime);
}

bool GameRuntime::runUntil(const std::function<bool()>& done, int limit) {
    // The condition is tested before each frame, so none runs if it already holds. The test after
    // the loop counts a condition met by the last frame; done is called repeatedly and should have
    // no side effects.
    for (int i = 0; i < limit && !done(); ++i) engine.frame(kFrameTime);
    return done();
}

bool GameRuntime::shown(std::string_view path) const {
    SceneObject* o = engine.find(path);
    return o && o->activeInHierarchy();
}

SceneObject* GameRuntime::at(std::string_view path) const { return engine.findAny(path); }

std::vector<std::string> GameRuntime::analyticsLines() const {
    // A file that cannot be opened gives an empty list, as the first getline fails.
    std::ifstream in(dataDir / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

} // namespace rr
