#pragma once
// The game scene run headless with every service it uses (a save in a temporary folder, a muted
// audio device, physics, the system font, a fixed clock, no network) and drawn offscreen on
// request, for the screen writer and the look benchmark.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/Network.h"
#include "engine/store/KeyValueStore.h"
#include "engine/text/Font.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawList.h"
#include "game/flow/GameController.h"
#include "game/flow/RunStats.h"
#include "game/scenes/Scenes.h"

namespace rr {

struct HeadlessGame {
    std::filesystem::path folder;
    Log log;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Font> font;
    AudioDevice audio{log};
    PhysicsWorld physics{log};
    FixedNetwork network{false};
    RunStats stats;
    Engine engine{log};
    LocalClock clock{engine.clock()};
    std::unique_ptr<LocalAnalytics> analytics;
    GameController* game = nullptr;

    explicit HeadlessGame(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        log.setEcho(false);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store = KeyValueStore::open(folder / "save.db", log);
        font = Font::load(Font::defaultPath(), 64, log);
        audio.openMuted();
        clock.startAt(DateTime::fromParts(2026, 12, 23, 9, 30, 0));
        analytics = std::make_unique<LocalAnalytics>(folder / "analytics.jsonl", clock, log);
        engine.provide(store.get());
        engine.provide(&audio);
        engine.provide(&physics);
        engine.provide(&clock);
        engine.provide<Analytics>(analytics.get());
        engine.provide<Network>(&network);
        engine.provide(&stats);
        if (font) engine.provide<Font>(font.get());
        engine.input().setScreenSize(1080, 1920);
        registerScenes(engine);
    }
    ~HeadlessGame() {
        engine.forEachObject([&](SceneObject& o) {
            if (!o.parent()) engine.destroy(&o);
        });
        engine.frame(0);
        engine.provide<PhysicsWorld>(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
    }

    /// Loads the game scene and runs its first frame; false without a controller.
    bool start() {
        engine.loadSceneNow(kGameScene);
        engine.frame(1.0 / 60.0);
        game = GameController::_instance;
        return game != nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
};

/// Draws the game's frames offscreen with the interface on top.
struct OffscreenView {
    int width, height;
    OffscreenContext gl;
    std::unique_ptr<Renderer> renderer;
    UiDrawList ui;
    std::string error;

    OffscreenView(Log& log, int w, int h) : width(w), height(h), renderer(std::make_unique<Renderer>(log)) {
        if (!gl.create(w, h, error) || !renderer->init(error)) renderer.reset();
    }
    ~OffscreenView() {
        if (renderer) renderer->shutdown();
    }
    bool ok() const { return renderer != nullptr; }
    /// Draws the engine's current frame and waits until it is finished.
    void draw(Engine& engine) {
        if (!renderer) return;
        ui.clear();
        ui::buildDrawList(engine, width, height, ui);
        gl.bind();
        renderer->render(engine, width, height, &ui);
        std::uint8_t pixel[4];
        gl.readPixel(width / 2, height / 2, pixel);
    }
    Image picture() { return gl.readPixels(); }
};

} // namespace rr
