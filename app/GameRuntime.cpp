#include "app/GameRuntime.h"

#include "engine/base/DateTime.h"

namespace rr {

namespace {
EngineSettings settingsFor(const Options& o) {
    EngineSettings s;
    s.seed = o.seed;
    return s;
}
// Text is baked once at a size that stays crisp on a 1080-wide canvas.
constexpr float kFontBakeHeight = 64.0f;
} // namespace

GameRuntime::GameRuntime(const Options& options, const std::filesystem::path& dataDir, Log& l, KeyValueStore& s)
    : log(l), store(s), audio(l), physics(l), engine(l, settingsFor(options)), localClock(engine.clock()) {
    font = Font::load(Font::defaultPath(), kFontBakeHeight, log);
    if (options.offline)
        network = std::make_unique<FixedNetwork>(false);
    else
        network = std::make_unique<SystemNetwork>();
    if (!options.now.empty()) localClock.startAt(*parseDateTime(options.now));
    analytics = std::make_unique<LocalAnalytics>(dataDir / "analytics.jsonl", localClock, log);

    engine.provide(&store);
    engine.provide(&audio);
    engine.provide(&physics);
    engine.provide(font.get());
    engine.provide<Network>(network.get());
    engine.provide<Analytics>(analytics.get());
    engine.provide(&localClock);
    engine.provide(&stats);
    debug.on = options.debug;
    engine.provide(&debug);
    engine.input().setScreenSize(options.width, options.height);
}

} // namespace rr
