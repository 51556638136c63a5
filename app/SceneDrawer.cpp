#include "app/SceneDrawer.h"

#include "engine/ui/UiDraw.h"

namespace rr {

namespace {
// Enough for every screen of the game, so steady frames allocate nothing.
constexpr std::size_t kInterfaceQuads = 4096;
} // namespace

SceneDrawer::SceneDrawer(Log& log) : renderer_(log) { ui_.quads.reserve(kInterfaceQuads); }

void SceneDrawer::draw(Engine& engine, int width, int height) {
    ui_.clear();
    buildDrawList(engine, width, height, ui_);
    renderer_.render(engine, width, height, &ui_);
}

void SceneDrawer::prepare(Engine& engine, int width, int height) {
    ui_.clear();
    buildDrawList(engine, width, height, ui_);
    renderer_.prepare(engine, width, height, &ui_);
}

} // namespace rr
