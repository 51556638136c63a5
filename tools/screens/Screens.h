#pragma once
// The game's screens, each from a scripted headless run of the real game scene driven the way a
// player would: taps, presses of the real buttons, the built-in player, stored keys.

#include <span>
#include <string>

#include "engine/base/Image.h"

namespace rr {

class GameRuntime;

struct ScreenSettings {
    int width = 1080, height = 1920;
    int car = 0;  ///< the equipped car, 0 to 11
};

struct Screen {
    const char* name;         ///< also the file name without ".png"
    const char* description;  ///< one line for --help
    bool (*script)(GameRuntime&);
    int stage = 0;  ///< the saved "Stage" the run starts on; 0 leaves a fresh save
};

/// Every screen the writer knows, in the order it writes them.
std::span<const Screen> allScreens();

/// The screen of that name, or nullptr.
const Screen* findScreen(const std::string& name);

/// Runs the screen's script on a fresh game and draws its moment; false with a message when
/// rendering is unavailable or the run did not reach its moment.
bool shootScreen(const Screen& screen, const ScreenSettings& settings, Image& picture, std::string& error);

} // namespace rr
