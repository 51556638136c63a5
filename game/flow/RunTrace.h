#pragma once
// --trace FILE: one JSON line per frame of the game scene, so that a tool outside the game can
// measure tap windows and warnings from what really happened. Each line describes the frame that
// has just ended:
//
//   {"frame":312,"state":"Playing","stage":0,"floor":2,"side":"Right","car":[20.5,6.12,-12.4],
//    "velocity":[0,1.9,11.2],"jump":"Ground","buff":"none","taps":1,"jumps":3,
//    "obstacles":[{"floor":2,"index":0,"at":[20.5,8.9,-8.0],"seen":true}]}
//
//   frame      the engine's frame number (the program's first frame is 1)
//   state      the run state: Ready, Playing, EndFail, EndSuccess, SHOW_CLEAR_UI, WAIT_FOR_INPUT
//   stage      the stage as its label shows it (1 for the first stage, saved as 0)
//   floor      the floor the car is on, 1 to 8 (0 before the first corner of a run)
//   side       the side of the tower the car drives along: Back, Right, Forward or Left
//   car        the car body's centre, world units (x, y, z; y up)
//   velocity   the car body's velocity, units per second
//   jump       Ground, FirstJumping or SecondJumping
//   buff       none, boost or slow
//   taps       touches that began in this frame
//   jumps      jumps the car has made since the run started (tap to play)
//   obstacles  every obstacle told to pop out of the wall that is still in the scene: its floor,
//              its place in that floor's pattern, its centre, and whether the centre is on screen
//              through the game's camera
//
// Lines are written in whole lines to a file opened fresh for the run.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace rr {

class Engine;

class RunTrace {
public:
    RunTrace() = default;
    ~RunTrace();
    RunTrace(const RunTrace&) = delete;
    RunTrace& operator=(const RunTrace&) = delete;

    /// Creates (or empties) the file; false with the reason when it cannot be opened.
    bool open(const std::filesystem::path& file, std::string& why);
    /// Writes the line of frame `frame`, which has just ended; nothing outside the game scene.
    void record(Engine& engine, std::uint64_t frame);
    /// Writes what is buffered; false when a write failed.
    bool flush();

private:
    std::FILE* file_ = nullptr;
    std::string line_;
    int lastJumpState_ = 0;
    int jumps_ = 0;
    bool wasPlaying_ = false;
    bool failed_ = false;
};

} // namespace rr
