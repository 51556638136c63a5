// Whole runs of stage 1: taps at planned frames clear it and end in EndSuccess; pressing
// tap-to-play and never tapping crashes into an obstacle and ends in EndFail. Once in-process,
// the way the scripted input drives the engine, and once through the rampart program with --input.
//
// The stage is built from patterns given by the test (not the authored content), so the plan stays
// valid when the authored patterns are retuned: every floor has an obstacle 12 units along its
// side, a single one on groups 1 and 3 to 13, a stack of two on group 2 (stage 1's floors 3, 4,
// 6, 7 and 8). The taps are two per floor, a double jump, planned against this build's physics on
// seed 1; each floor's pair sits in the middle of a window about 20 frames wide.

#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/game/CarFixture.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/RunProgram.h"

namespace rr::test {
namespace {

/// Frames (counted from the frame after tap-to-play) at which the plan taps.
constexpr std::array<int, 16> kPlannedTaps = {64, 76, 225, 237, 377, 389, 533, 545,
                                              688, 700, 839, 851, 992, 1004, 1144, 1156};
constexpr int kRunFrames = 1400;

std::vector<ObstaclePatternGroup> planContent() {
    auto groups = samePatternEverywhere({{12, 0}});
    groups[2] = samePatternEverywhere({{12, 0}, {12, 1.2f}})[2];
    return groups;
}

std::string planContentJson() {
    std::string json = "{\"groups\": [\n";
    for (int g = 0; g < kObstacleGroupCount; ++g) {
        const char* pattern = g == 2 ? "{\"obstacles\": [[12.0, 0.0], [12.0, 1.2]]}" : "{\"obstacles\": [[12.0, 0.0]]}";
        json += "  {\"group\": " + std::to_string(g) + ", \"patterns\": [" + pattern + ", " + pattern + "]}";
        json += g + 1 < kObstacleGroupCount ? ",\n" : "\n";
    }
    return json + "]}\n";
}

struct CarRun : CarFixture {
    /// Presses tap-to-play, then taps at the given frames; returns the frame the run ended on (0: it did not).
    template <class Taps>
    int runWithTaps(const Taps& taps) {
        play();
        std::size_t next = 0;
        for (int f = 1; f <= kRunFrames; ++f) {
            if (next < std::size(taps) && taps[next] == f) {
                tap();
                ++next;
            }
            frames(1);
            if (!playing()) return f;
        }
        return 0;
    }

    /// Runs the rampart program headless on the game scene; returns its summary line.
    std::string runProgram(const std::string& script, int frameCount, const std::string& extra = "") {
        const auto content = dir / "content";
        std::filesystem::create_directories(content);
        std::ofstream(content / "obstacle_patterns.json") << planContentJson();
        std::ofstream(dir / "input.txt") << script;
        const std::string cmd = "RAMPART_CONTENT_DIR=" + shellQuoted(content) + " " + shellQuoted(RAMPART_BINARY) +
                                " --headless --scene 1 --seed 1 --frames " + std::to_string(frameCount) + " --input " +
                                shellQuoted(dir / "input.txt") + " --data-dir " + shellQuoted(dir / "data") + " " + extra;
        return runCommand(cmd, ErrorOutput::Merged).out;
    }
};

TEST_F(CarRun, PlannedTapsClearStageOne) {
    ASSERT_TRUE(start({}, [](GameController& g) { g.m_obstaclePatternGroups = planContent(); }));
    const int ended = runWithTaps(kPlannedTaps);
    ASSERT_GT(ended, 0) << "still playing after " << kRunFrames << " frames";
    EXPECT_EQ(game->m_gameState, GameState::EndSuccess)
        << "ended on floor " << game->GetCurrentFloor() << " at frame " << ended;
    EXPECT_EQ(game->GetCurrentFloor(), 8);
    EXPECT_EQ(car->m_section, Section::Left) << "the stage ends at the corner after the last floor";
    EXPECT_EQ(stats.stagesCleared, 1);
    EXPECT_EQ(stats.runsFailed, 0);
    EXPECT_EQ(stats.state, "EndSuccess");
}

TEST_F(CarRun, ObstaclesOnTheFloorsTheCarHasPassedStopOrLeave) {
    ASSERT_TRUE(start({}, [](GameController& g) { g.m_obstaclePatternGroups = planContent(); }));
    play();
    std::size_t next = 0;
    int floor = 0, checkedFloors = 0;
    std::size_t mostAwake = 0;
    long allocations = 0;
    for (int f = 1; f <= kRunFrames && playing(); ++f) {
        if (next < kPlannedTaps.size() && kPlannedTaps[next] == f) {
            tap();
            ++next;
        }
        // From floor 3 on, once one floor has been stopped, stopping the next allocates nothing.
        const bool counted = floor >= 3;
        if (counted) startCountingAllocations();
        frames(1);
        if (counted) {
            const long n = stopCountingAllocations();
            if (playing()) allocations += n;  // the stage's end saves, which may allocate
        }
        mostAwake = std::max(mostAwake, physics.awakeBodyCount());
        if (game->GetCurrentFloor() == floor) continue;
        floor = game->GetCurrentFloor();
        int passed = 0;
        for (const Floor& passedFloor : game->tower().floors()) {
            if (passedFloor.number >= floor) continue;
            for (const Obstacle& o : passedFloor.Obstacles) {
                // Stopped where it lies, or gone (an obstacle far below the car removes itself).
                const RigidBody* b = live(o.gameObject)->getComponent<RigidBody>();
                EXPECT_TRUE(!b->inWorld() || (b->isKinematic() && b->isSleeping()))
                    << "an obstacle of floor " << passedFloor.number << " still moves on floor " << floor;
                ++passed;
            }
        }
        checkedFloors += passed > 0;
    }
    EXPECT_EQ(stats.stagesCleared, 1);
    EXPECT_EQ(checkedFloors, 7) << "floors 2 to 8 each found the floors below them stopped";
    EXPECT_EQ(allocations, 0) << "Playing frames from floor 3 to the last corner";
    // The car and the obstacles of the floor it is on (two at most), plus the one just left while
    // the corner is turned.
    EXPECT_LE(mostAwake, 5u);
}

TEST_F(CarRun, NeverTappingCrashesIntoTheFirstObstacle) {
    // The authored patterns: every floor of stage 1 has an obstacle.
    ASSERT_TRUE(start({}, [](GameController& g) { g.m_obstaclePatternGroups.clear(); }));
    const int ended = runWithTaps(std::array<int, 0>{});
    ASSERT_GT(ended, 0);
    EXPECT_EQ(game->m_gameState, GameState::EndFail);
    EXPECT_EQ(game->GetCurrentFloor(), 1);
    EXPECT_EQ(stats.runsFailed, 1);
    EXPECT_EQ(stats.stagesCleared, 0);
    float first = 20;
    for (const Obstacle& o : game->tower().floors()[0].Obstacles) first = std::min(first, o.posX);
    EXPECT_LT(body->position().x, first) << "crashed beyond the floor's first obstacle";
}

TEST_F(CarRun, TheProgramPlaysAnInputScriptToTheEndOfTheRun) {
    std::string taps = "2 press Canvas/TapToPlay\n";
    for (int f : kPlannedTaps) taps += std::to_string(f + 1) + " tap\n";  // the program counts its first frame as 1
    const std::string cleared = runProgram(taps, kRunFrames);
    // By the last frame the end-of-stage animation is over and the clear screen is up.
    EXPECT_NE(cleared.find("\"state\":\"WAIT_FOR_INPUT\""), std::string::npos) << cleared;
    EXPECT_NE(cleared.find("\"stagesCleared\":1"), std::string::npos) << cleared;

    std::filesystem::remove_all(dir / "data");
    const std::string crashed = runProgram("2 press Canvas/TapToPlay\n", 600);
    EXPECT_NE(crashed.find("\"state\":\"EndFail\""), std::string::npos) << crashed;
    EXPECT_NE(crashed.find("\"runsFailed\":1"), std::string::npos) << crashed;
}

TEST_F(CarRun, AScreenshotMidRunShowsTheCarUnderTheFollowCamera) {
    // Frame 200 of the planned run: the car has jumped the first obstacle and rolls on, the follow
    // camera behind and above it.
    std::string taps = "2 press Canvas/TapToPlay\n";
    for (int f : kPlannedTaps) taps += std::to_string(f + 1) + " tap\n";
    const auto png = dir / "run.png";
    const std::string out = runProgram(taps, 200, "--size 540x960 --screenshot '" + png.string() + "'");
    EXPECT_NE(out.find("\"state\":\"Playing\""), std::string::npos) << out;
    ASSERT_TRUE(std::filesystem::exists(png)) << out;
    // Sky, tower, ramp, car and the run's texts: far from a flat picture.
    EXPECT_GT(std::filesystem::file_size(png), 40000u);
}

/// Pixels of a PNG (RGBA) and how many of them a test picks out; empty when it cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    static Picture load(const std::filesystem::path& file) {
        Picture p;
        int channels = 0;
        if (unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4)) {
            p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
            stbi_image_free(data);
        }
        return p;
    }
    template <class Pred>
    int count(Pred&& pred) const {
        int n = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) n += pred(&rgba[i]);
        return n;
    }
    /// Distinct colours, coarsely: a blank or flat frame has a handful.
    int shades() const {
        std::set<int> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) seen.insert((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | rgba[i + 2] >> 4);
        return static_cast<int>(seen.size());
    }
};

TEST_F(CarRun, TheProgramPicturesTheGameOverAndTheClearScreens) {
    const auto shot = [&](const std::string& script, int frameCount, const std::string& name) {
        std::filesystem::remove_all(dir / "data");
        const char* keep = std::getenv("RAMPART_SHOT_DIR");
        const auto file = (keep && *keep ? std::filesystem::path(keep) : dir) / name;
        const std::string out = runProgram(script, frameCount, "--size 540x960 --screenshot '" + file.string() + "'");
        Picture p = Picture::load(file);
        EXPECT_EQ(p.width, 540) << out;
        EXPECT_GT(p.shades(), 200) << name << " is blank or flat";
        return p;
    };
    const auto green = [](const unsigned char* px) { return px[1] > 170 && px[0] < 120 && px[2] < 160; };
    const auto yellow = [](const unsigned char* px) { return px[0] > 220 && px[1] > 170 && px[2] < 110; };

    // Never jumping: the game-over screen once its restart button is offered.
    const Picture over = shot("2 press Canvas/TapToPlay\n", 420, "end_game_over.png");
    EXPECT_GT(over.count(green), 6000) << "the restart button";

    // The planned taps clear stage 1: the clear screen with its count and buttons.
    std::string taps = "2 press Canvas/TapToPlay\n";
    for (int f : kPlannedTaps) taps += std::to_string(f + 1) + " tap\n";
    const Picture clear = shot(taps, 1560, "end_clear.png");
    EXPECT_GT(clear.count(yellow), 1500) << "the title and its stars";
    EXPECT_GT(clear.count(green), 6000) << "the claim button";
}

} // namespace
} // namespace rr::test
