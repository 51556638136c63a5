/*
 * Writes the run as text, one JSON object per line for each recorded frame. open() has to succeed
 * first; record() then gathers the game state, car, touches and obstacles into one reused line and
 * writes it whole. Write errors do not interrupt the game: they set a flag that stays set, and
 * flush() reports it.
 */
#include "game/flow/RunTrace.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/flow/GameController.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

const char* sideName(Section s) {
    switch (s) {
    case Section::Back: return "Back";
    case Section::Right: return "Right";
    case Section::Forward: return "Forward";
    case Section::Left: return "Left";
    }
    // Reached only by a value outside the listed sides, so the output still gets a string.
    return "?";
}

const char* jumpName(JumpState j) {
    switch (j) {
    case JumpState::Ground: return "Ground";
    case JumpState::FirstJumping: return "FirstJumping";
    case JumpState::SecondJumping: return "SecondJumping";
    }
    return "?";
}

const char* buffName(DebuffState b) {
    switch (b) {
    case DebuffState::NONE: return "none";
    case DebuffState::BOOST: return "boost";
    case DebuffState::SLOW_DEBUFFED: return "slow";
    }
    return "?";
}

// Formats one piece of at most 159 characters. snprintf returns the length it wanted, so a longer
// piece is cut to what the buffer holds, and a negative result adds nothing. Long content has to
// be split over several calls.
void append(std::string& s, const char* format, auto... values) {
    char buf[160];
    const int n = std::snprintf(buf, sizeof buf, format, values...);
    if (n > 0) s.append(buf, static_cast<std::size_t>(std::min<int>(n, sizeof buf - 1)));
}

// Starts with a comma, so another field must already be in the object. Numbers keep four
// significant digits: 123.456 becomes 123.5.
void appendVec(std::string& s, const char* key, Vec3 v) { append(s, ",\"%s\":[%.4g,%.4g,%.4g]", key, v.x, v.y, v.z); }

} // namespace

RunTrace::~RunTrace() {
    if (file_) std::fclose(file_);
}

bool RunTrace::open(const std::filesystem::path& file, std::string& why) {
    // Mode "w" empties a file that already exists.
    file_ = std::fopen(file.string().c_str(), "w");
    if (!file_) {
        why = "cannot write \"" + file.string() + "\": " + std::strerror(errno);
        return false;
    }
    // Room set aside once; clearing the line for each frame is meant to reuse it.
    line_.reserve(4096);
    return true;
}

// Without an open file or a car it returns before touching the jump count, so such frames leave no
// line and no trace in the totals.
void RunTrace::record(Engine& engine, std::uint64_t frame) {
    GameController* game = liveController(engine);
    CharacterControl* car = game ? engine.resolve(game->charController) : nullptr;
    if (!file_ || !car) return;
    const bool playing = game->m_gameState == GameState::Playing;
    // On the first playing frame the count restarts from the car's present jump state, so a jump
    // already under way is not counted.
    if (playing && !wasPlaying_) {
        jumps_ = 0;
        lastJumpState_ = static_cast<int>(car->GetJumpState());
    }
    wasPlaying_ = playing;
    const int jump = static_cast<int>(car->GetJumpState());
    // Relies on JumpState values rising by one per jump. Going from Ground to SecondJumping
    // between two records then adds 2, while landing lowers the value and adds nothing.
    if (playing && jump > lastJumpState_) jumps_ += jump - lastJumpState_;
    lastJumpState_ = jump;

    int taps = 0;
    const Input& input = engine.input();
    // Counts touches that began this frame; a finger held down is not counted again.
    for (int i = 0; i < input.touchCount(); ++i)
        if (input.touch(i).phase == TouchPhase::Began) ++taps;

    line_.clear();
    append(line_, "{\"frame\":%llu,\"state\":\"%s\",\"stage\":%d,\"floor\":%d,\"side\":\"%s\"",
           static_cast<unsigned long long>(frame), gameStateName(game->m_gameState), game->game_stage,
           game->tower().currentFloor() ? game->tower().currentFloor()->number : 0, sideName(car->GetSection()));
    appendVec(line_, "car", car->transform().position());
    appendVec(line_, "velocity", car->Body() ? car->Body()->velocity() : Vec3{});
    append(line_, ",\"jump\":\"%s\",\"buff\":\"%s\",\"taps\":%d,\"jumps\":%d,\"obstacles\":[", jumpName(car->GetJumpState()),
           buffName(car->DEBUFF), taps, jumps_);

    const Camera* camera = findMainCamera(engine);
    const auto width = static_cast<float>(input.screenWidth()), height = static_cast<float>(input.screenHeight());
    bool first = true;
    for (const Floor& floor : game->tower().floors()) {
        for (std::size_t i = 0; i < floor.Obstacles.size(); ++i) {
            const Obstacle& o = floor.Obstacles[i];
            // Obstacles not marked released are passed over, as are those whose object is gone or
            // inactive.
            const SceneObject* object = o.released ? engine.resolve(o.gameObject) : nullptr;
            if (!object || !object->activeInHierarchy()) continue;
            const Vec3 at = object->transform().position();
            const Vec3 screen = camera ? camera->worldToScreenPoint(at, width, height) : Vec3{-1, -1, -1};
            // Tests the object's position point against the screen, edges included, and needs it
            // in front of the camera. Something hidden behind the tower can still count as seen.
            // Without a camera the -1 depth makes this false.
            const bool seen = screen.z > 0 && screen.x >= 0 && screen.x <= width && screen.y >= 0 && screen.y <= height;
            // The index is the place in the floor's own list, so skipped obstacles leave gaps. The
            // comma depends on one flag shared by all floors, as they fill a single array.
            append(line_, "%s{\"floor\":%d,\"index\":%zu", first ? "" : ",", floor.number, i);
            appendVec(line_, "at", at);
            append(line_, ",\"seen\":%s}", seen ? "true" : "false");
            first = false;
        }
    }
    line_ += "]}\n";
    if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) failed_ = true;
}

bool RunTrace::flush() {
    // Written data may still sit in the stream's buffer, so a write error can first show up here.
    if (file_ && std::fflush(file_) != 0) failed_ = true;
    return !failed_;
}

} // namespace rr
