/*
 * Reads a text of timed input events and plays them into the engine. Parsing checks every line
 * before anything is played and stops at the first bad one, then sorts the events by frame.
 * apply() must run once at the start of each frame: it moves a cursor through the sorted list, so
 * each event is handled at most once. Tap positions are written in canvas units and are converted
 * to the screen size in force when they are played.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/base/RegularFile.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace rr {

namespace {

constexpr float kCanvasW = 1080, kCanvasH = 1920;

// The words are views into the line, so they are valid only as long as the script text is.
// Treating '\r' as a blank lets files with Windows line ends parse the same way.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of a line leave start at the line's end, which adds no empty word.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

template <class T>
bool number(std::string_view w, T& out) {
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    // The whole word must be used up: "12x" is refused, though from_chars reads the 12.
    return ec == std::errc{} && p == w.data() + w.size();
}

} // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
    InputScript script;
    int lineNo = 0;
    while (!text.empty()) {
        auto nl = text.find('\n');
        // Without a further newline the count is npos and substr takes the rest, so a last line
        // needs no line end.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Blank lines and comments count too, so the number in a message matches the one an editor
        // shows.
        ++lineNo;
        auto w = words(line);
        if (w.empty() || w[0].front() == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + std::string(line) + "\")";
            return std::nullopt;
        };
        ScriptEvent e;
        if (!number(w[0], e.frame) || e.frame == 0) return fail("the frame must be a whole number from 1");
        if (w.size() < 2) return fail("expected tap, press or key after the frame");
        if (w[1] == "tap") {
            e.kind = ScriptEvent::Kind::Tap;
            if (w.size() == 4) {
                float x = 0, y = 0;
                for (const auto& [word, out] : {std::pair{w[2], &x}, std::pair{w[3], &y}}) {
                    const auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), *out);
                    if (ec == std::errc::result_out_of_range)
                        return fail("tap X Y: \"" + std::string(word) + "\" is beyond what a float holds (too large, or so close to 0 that it reads as 0: write 0)");
                    // from_chars accepts "inf" and "nan" as floats, hence the separate test for
                    // finite values.
                    if (ec != std::errc{} || p != word.data() + word.size() || !std::isfinite(*out))
                        return fail("tap X Y must be finite numbers, got \"" + std::string(word) + "\"");
                }
                // The edges belong to the canvas: 1080 and 1920 themselves are accepted.
                if (x < 0 || y < 0 || x > kCanvasW || y > kCanvasH)
                    return fail("tap X Y must be canvas units within 1080 x 1920");
                e.canvasPoint = {x, y};
            } else if (w.size() != 2) {
                return fail("tap takes either no position or X and Y");
            }
        } else if (w[1] == "press") {
            if (w.size() != 3) return fail("press takes one object path such as Canvas/TapToPlay");
            e.kind = ScriptEvent::Kind::Press;
            e.path = std::string(w[2]);
        } else if (w[1] == "key") {
            if (w.size() != 3 || w[2] != "back") return fail("the only key is back");
            e.kind = ScriptEvent::Kind::Back;
        } else {
            return fail("unknown event \"" + std::string(w[1]) + "\"");
        }
        script.events_.push_back(std::move(e));
    }
    // apply() stops at the first event that is still to come, so it needs ascending frames. The
    // stable sort keeps events of the same frame in the order of their lines.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& file, std::string& error) {
    std::string text;
    if (!readRegularFile(file, kContentFileLimit, text, error)) return std::nullopt;
    auto script = parse(text, error);
    if (!script) error = file + ": " + error;
    return script;
}

// Fits the canvas into the screen at one scale and centres it, leaving equal bars on both sides.
// On a 1920 x 1080 screen the scale is min(1.78, 0.5625) = 0.5625 and offX is (1920 - 607.5) / 2 =
// 656.25, so the canvas point (540, 960) lands at (960, 540).
Vec2 canvasPointToScreen(Vec2 canvas, int screenW, int screenH) {
    float scale = std::min(static_cast<float>(screenW) / kCanvasW, static_cast<float>(screenH) / kCanvasH);
    float offX = (static_cast<float>(screenW) - kCanvasW * scale) / 2;
    float offY = (static_cast<float>(screenH) - kCanvasH * scale) / 2;
    return {offX + canvas.x * scale, offY + canvas.y * scale};
}

void InputScript::apply(Engine& engine) {
    // Runs at the start of the frame about to be played, whose number frameCount() already gives.
    std::uint64_t frame = engine.frameCount();
    Input& in = engine.input();
    // The release comes before this frame's events, so back on two frames in a row gives down, up,
    // down and not one long press.
    if (backHeld_) {
        in.queueBackUp();
        backHeld_ = false;
    }
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const ScriptEvent& e = events_[next_++];
        // The cursor has already moved on, so a late event is dropped for good: one for frame 1 is
        // skipped when the first call comes at frame 2.
        if (e.frame < frame) continue;  // a frame that never ran (the run started later)
        switch (e.kind) {
        case ScriptEvent::Kind::Tap:
            in.queueTap(canvasPointToScreen(e.canvasPoint, in.screenWidth(), in.screenHeight()));
            break;
        case ScriptEvent::Kind::Back:
            // Held for one frame, like a quick press of the key.
            in.queueBackDown();
            backHeld_ = true;
            break;
        case ScriptEvent::Kind::Press: {
            // A missing button is logged and the script goes on with the next event.
            if (!ui::pressButton(engine, e.path))
                engine.log().write("INPUT", "frame " + std::to_string(frame) + ": no active button at " + e.path);
            break;
        }
        }
    }
}

} // namespace rr
