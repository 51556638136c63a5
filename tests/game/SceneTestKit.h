#pragma once
// The game's real scenes run headless for the scene content tests, on the game fixture's runtime
// with an unreachable network and no analytics. Offscreen pictures of a frame on request.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/OffscreenContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawList.h"
#include "tests/game/GameFixture.h"

namespace rr::test {

struct SceneTestKit : GameFixture {
    static GameRuntimeDef sceneDef() {
        GameRuntimeDef def = defaultGameRuntimeDef();
        def.analytics = false;
        return def;
    }
    SceneTestKit() : GameFixture(sceneDef()) {}

    /// The current frame drawn offscreen at width x height with the interface on top; an empty
    /// picture (and a failure) when no GL context can be made.
    Image picture(int width, int height) {
        // One context for the whole test program: every new llvmpipe context starts its own
        // threads, and a dozen of them in one process trips the leak checker at exit.
        static OffscreenContext gl;
        Renderer renderer(log);
        std::string error;
        if ((gl.width() != width || gl.height() != height) && !gl.create(width, height, error)) {
            ADD_FAILURE() << "offscreen rendering unavailable: " << error;
            return {};
        }
        gl.bind();
        if (!renderer.init(error)) {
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
