#pragma once
// Scripted input (--input FILE): one event per line, "FRAME tap [X Y]", "FRAME press PATH" or
// "FRAME key back". FRAME counts from 1; X and Y are canvas units (1080 x 1920, origin at the top
// left; without them the tap lands at the centre); PATH names a scene object by its names from the
// root, such as Canvas/TapToPlay. Blank lines and lines starting with '#' are skipped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace rr {

class Engine;

struct ScriptEvent {
    enum class Kind { Tap, Press, Back };
    std::uint64_t frame = 0;
    Kind kind = Kind::Tap;
    Vec2 canvasPoint{540, 960};
    std::string path;
};

class InputScript {
public:
    /// Parses the text; on the first bad line returns nothing and says which line and why.
    static std::optional<InputScript> parse(std::string_view text, std::string& error);
    static std::optional<InputScript> load(const std::string& file, std::string& error);

    /// Queues this frame's events; install with engine.setFrameStartHook.
    void apply(Engine& engine);
    const std::vector<ScriptEvent>& events() const { return events_; }

private:
    std::vector<ScriptEvent> events_;  ///< sorted by frame, file order within a frame
    std::size_t next_ = 0;
    bool backHeld_ = false;
};

/// A canvas point (1080 x 1920 reference, top left) in pixels of a screen of this size, the canvas
/// fitted inside and centred.
Vec2 canvasPointToScreen(Vec2 canvas, int screenW, int screenH);

} // namespace rr
