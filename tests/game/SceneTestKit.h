#pragma once
// The game's real scenes run headless for the scene content tests: a fresh save in a temporary
// folder, a muted audio device, a physics world, the system font, a fixed local clock and an
// unreachable network, provided before a scene loads. Offscreen pictures of a frame on request.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/services/Network.h"
#include "engine/store/KeyValueStore.h"
#include "engine/text/Font.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawList.h"
#include "game/flow/RunStats.h"
#include "game/scenes/Scenes.h"

namespace rr::test {

struct SceneTestKit : ::testing::Test {
    Log log;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("rampart-scene-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Font> font;
    Engine engine{quiet(log)};
    AudioDevice audio{log};
    PhysicsWorld physics{log};
    LocalClock clock{engine.clock()};
    FixedNetwork network{false};
    RunStats stats;

    static Log& quiet(Log& l) {
        l.setEcho(false);
        return l;
    }

    SceneTestKit() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = KeyValueStore::open(dir / "save.db", log);
        font = Font::load(Font::defaultPath(), 64, log);
        audio.openMuted();
        clock.startAt(DateTime::fromParts(2026, 12, 23, 9, 30, 0));
        engine.provide<KeyValueStore>(store.get());
        engine.provide<AudioDevice>(&audio);
        engine.provide<PhysicsWorld>(&physics);
        engine.provide<LocalClock>(&clock);
        engine.provide<Network>(&network);
        engine.provide<RunStats>(&stats);
        if (font) engine.provide<Font>(font.get());
        engine.input().setScreenSize(1080, 1920);
        registerScenes(engine);
    }
    ~SceneTestKit() override {
        // The scene goes first, while every service it used still exists.
        engine.forEachObject([&](SceneObject& o) {
            if (!o.parent()) engine.destroy(&o);
        });
        engine.frame(0);
        engine.provide<PhysicsWorld>(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }

    /// The current frame drawn offscreen at width x height with the interface on top; an empty
    /// picture (and a failure) when no GL context can be made.
    Image picture(int width, int height) {
        OffscreenContext gl;
        Renderer renderer(log);
        std::string error;
        if (!gl.create(width, height, error) || !renderer.init(error)) {
            ADD_FAILURE() << "offscreen rendering unavailable: " << error;
            return {};
        }
        UiDrawList ui;
        ui::buildDrawList(engine, width, height, ui);
        gl.bind();
        renderer.render(engine, width, height, &ui);
        Image image = gl.readPixels();
        renderer.shutdown();
        return image;
    }

    /// Writes the picture as a PNG into RAMPART_SHOT_DIR when it is set (for looking at), else
    /// into the test's own temporary folder.
    std::filesystem::path save(const Image& image, const std::string& name) {
        const char* where = std::getenv("RAMPART_SHOT_DIR");
        std::filesystem::path path = (where && *where ? std::filesystem::path(where) : dir) / name;
        std::string error;
        EXPECT_TRUE(writePng(image, path, error)) << error;
        return path;
    }
};

} // namespace rr::test
