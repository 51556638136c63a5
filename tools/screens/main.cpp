// Writes the game's screens as PNG pictures from scripted headless runs:
//   ready.png     the ready screen of stage 1
//   airborne.png  a run in the air, the trail behind the car and the praise for the jump before
//   boost.png     the car on a boost: flames, boost effect and streaks
//   scenery.png   the tower from afar: island, sea waves, hills, buoys, windmill, clouds
//
// usage: screens [--out DIR] [--size WxH] [--car N]   (defaults: ./screens, 1080x1920, car 0)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/PngFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/vehicle/CharacterControl.h"
#include "game/vehicle/SmoothFollow.h"
#include "tools/screens/HeadlessGame.h"

namespace rr {
namespace {

struct Options {
    std::string out = "screens";
    int width = 1080, height = 1920;
    int car = 0;
};

bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16 ||
                o.width > 4096 || o.height > 4096) {
                error = "--size wants WxH between 16 and 4096, got " + std::string(argv[i]);
                return false;
            }
        } else if (a == "--car" && hasValue) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 0 || n > 11) {
                error = "--car wants a car number 0 to 11, got " + std::string(argv[i]);
                return false;
            }
            o.car = static_cast<int>(n);
        } else {
            error = "unknown or incomplete option " + a;
            return false;
        }
    }
    return true;
}

struct Shooter {
    const Options& options;
    int failures = 0;

    void save(OffscreenView& view, HeadlessGame& run, const char* name) {
        view.draw(run.engine);
        const std::filesystem::path path = std::filesystem::path(options.out) / name;
        std::string error;
        if (writePng(view.picture(), path, error)) {
            std::printf("wrote %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "screens: %s: %s\n", path.c_str(), error.c_str());
            ++failures;
        }
    }
};

CharacterControl* carOf(HeadlessGame& run) {
    return run.game->m_character ? run.game->m_character->getComponent<CharacterControl>() : nullptr;
}

void press(HeadlessGame& run, const char* path) {
    SceneObject* o = run.engine.find(path);
    if (auto* button = o ? o->getComponent<ui::Button>() : nullptr) button->press();
}

void tap(HeadlessGame& run) { run.engine.input().queueTap({540, 1200}); }

template <class Done>
bool runUntil(HeadlessGame& run, Done&& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) run.frames(1);
    return done();
}

// Jumps the first obstacle of floor 1, waits for the praise on landing, jumps again at once and
// stops high in the air.
bool airborne(HeadlessGame& run) {
    CharacterControl* car = carOf(run);
    if (!car || run.game->floors().empty() || run.game->floors().front().Obstacles.empty()) return false;
    const float obstacleAt = run.game->floors().front().Obstacles.front().posX;
    press(run, "Canvas/TapToPlay");
    if (!runUntil(run, [&] { return car->IsReadyToRoll() && 20 - car->GetRemainingDistance() > obstacleAt - 3.2f; }, 600))
        return false;
    tap(run);
    run.frames(10);
    tap(run);
    const auto praised = [&] { return car->jumpTextObject && car->jumpTextObject->object().activeInHierarchy(); };
    if (!runUntil(run, [&] { return praised() || run.game->m_gameState != GameState::Playing; }, 240) || !praised()) return false;
    tap(run);
    run.frames(12);
    return run.game->m_gameState == GameState::Playing;
}

// Drives into a boost box and stops a little later, flames on.
bool boosted(HeadlessGame& run) {
    CharacterControl* car = carOf(run);
    if (!car || run.game->boostBoxList.empty()) return false;
    for (SceneObject* o : run.game->obstaclePool()) o->setActive(false);
    press(run, "Canvas/TapToPlay");
    run.frames(50);
    car->onContactBegin(*run.game->boostBoxList.front());
    run.frames(20);
    return run.game->m_gameState == GameState::Playing;
}

// The camera pulled far back over the sea, the interface hidden, after the props have moved a while.
bool scenery(HeadlessGame& run) {
    run.frames(90);
    if (SceneObject* canvas = run.engine.findAny("Canvas")) canvas->setActive(false);
    SceneObject* cam = run.engine.find("Main Camera");
    if (!cam) return false;
    if (auto* follow = cam->getComponent<SmoothFollow>()) follow->setEnabled(false);
    cam->transform().setPosition({-62, 34, -78});
    cam->transform().lookAt({14, 4, -6});
    run.frames(1);
    return true;
}

int run(const Options& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    Shooter shooter{options};
    const struct {
        const char* file;
        bool (*script)(HeadlessGame&);
    } screens[] = {
        {"ready.png", [](HeadlessGame& r) { r.frames(30); return true; }},
        {"airborne.png", airborne},
        {"boost.png", boosted},
        {"scenery.png", scenery},
    };
    for (const auto& s : screens) {
        HeadlessGame game("rampart-screens");
        game.store->setInt("CharacterIndex", options.car);
        if (!game.start()) {
            std::fprintf(stderr, "screens: the game scene has no controller\n");
            return 1;
        }
        OffscreenView view(game.log, options.width, options.height);
        if (!view.ok()) {
            std::fprintf(stderr, "screens: offscreen rendering unavailable: %s\n", view.error.c_str());
            return 1;
        }
        if (!s.script(game)) {
            std::fprintf(stderr, "screens: %s: the scripted run did not reach its moment\n", s.file);
            ++shooter.failures;
            continue;
        }
        shooter.save(view, game, s.file);
    }
    return shooter.failures == 0 ? 0 : 1;
}

} // namespace
} // namespace rr

int main(int argc, char** argv) {
    rr::Options options;
    std::string error;
    if (!rr::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "screens: %s\nusage: screens [--out DIR] [--size WxH] [--car N]\n", error.c_str());
        return 2;
    }
    return rr::run(options);
}
