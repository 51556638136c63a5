#include "app/GameRuntime.h"

#include <cstdio>

#include "engine/base/DateTime.h"
#include "engine/services/ServicesConfigFile.h"
#include "game/level/ContentPath.h"
#include "game/services/ServiceIds.h"

namespace rr {

namespace {
EngineSettings settingsFor(const Options& o) {
    EngineSettings s;
    s.seed = o.seed;
    return s;
}
// Text is baked once at a size that stays crisp on a 1080-wide canvas.
constexpr float kFontBakeHeight = 64.0f;

// The content's configuration, then the player's overrides in the data directory. A bad content
// file is an error; a bad override is reported and left out.
ServicesConfig readServicesConfig(const std::filesystem::path& dataDir, Log& log, std::string& error) {
    ServicesConfigLoad content = loadServicesConfigFile(contentFile("services.json"));
    if (!content.ok()) {
        error = content.error;
        return content.config;
    }
    const std::filesystem::path override = dataDir / "services.json";
    std::error_code ec;
    if (!std::filesystem::exists(override, ec)) return content.config;
    ServicesConfigLoad mine = loadServicesConfigFile(override, content.config);
    if (!mine.ok()) {
        log.write("SERVICES", mine.error + "; using the game's own settings");
        return content.config;
    }
    return mine.config;
}

// A source of its own, so the token leaves the game's draws as they are.
std::string pushToken(std::uint64_t seed) {
    Random random(seed ^ 0x9e3779b97f4a7c15ull);
    char buf[32];
    std::snprintf(buf, sizeof buf, "local-%08x%08x", random.nextU32(), random.nextU32());
    return buf;
}
} // namespace

GameRuntime::GameRuntime(const Options& options, const std::filesystem::path& dataDir, Log& l, KeyValueStore& s)
    : log(l), store(s), audio(l), physics(l), engine(l, settingsFor(options)), localClock(engine.clock()) {
    font = Font::load(Font::defaultPath(), kFontBakeHeight, log);
    services = readServicesConfig(dataDir, log, servicesError);
    for (std::string_view name : missingServiceIds(services))
        log.write("SERVICES", "no game-service identifier for " + std::string(name) + "; its name is used");
    if (options.offline || services.network == NetworkMode::Offline)
        network = std::make_unique<FixedNetwork>(false);
    else if (services.network == NetworkMode::Online)
        network = std::make_unique<FixedNetwork>(true);
    else
        network = std::make_unique<SystemNetwork>();
    debug.on = options.debug;
    if (!options.now.empty()) localClock.startAt(*parseDateTime(options.now));
    analytics = std::make_unique<LocalAnalytics>(dataDir / "analytics.jsonl", localClock, log);

    overlay = std::make_unique<ServiceOverlay>(engine);
    LocalAdService::Settings adSettings;
    adSettings.timing = services.adTiming;
    adSettings.testIds = services.adTestIds;
    adSettings.playOutByThemselves = options.headless || options.autoplay;
    adSettings.network = network.get();
    ads = std::make_unique<LocalAdService>(*overlay, adSettings);
    LocalGameService::Settings gameSettings;
    gameSettings.playerName = services.playerName;
    gameSettings.signInOnActivate = true;
    gameSettings.leaderboards = leaderboardTitles(services);
    gameSettings.achievements = achievementTitles(services);
    gameService = std::make_unique<LocalGameService>(*overlay, network.get(), dataDir / "gameservice.db",
                                                     std::move(gameSettings), log);
    push = std::make_unique<LocalPushMessaging>(pushToken(options.seed));
    overlay->addTick([p = push.get()](double) { p->tick(); });
    share = std::make_unique<LocalShareSheet>(*overlay, dataDir / "shared.txt", log);
    overlay->addTick([sh = share.get()](double dt) { sh->tick(dt); });

    engine.provide(&store);
    engine.provide(&audio);
    engine.provide(&physics);
    engine.provide(font.get());
    engine.provide<Network>(network.get());
    engine.provide<Analytics>(analytics.get());
    engine.provide(&localClock);
    engine.provide(&stats);
    engine.provide(&services);
    engine.provide(&debug);
    engine.provide<AdService>(ads.get());
    engine.provide<GameService>(gameService.get());
    engine.provide<PushMessaging>(push.get());
    engine.provide<ShareSheet>(share.get());
    engine.input().setScreenSize(options.width, options.height);
}

} // namespace rr
