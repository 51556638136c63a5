// --trace on the real program: the built-in player's first stage, one line per frame, read back
// the way an outside tool would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/RunProgram.h"

namespace {

// The parts of one trace line that the checks use. An empty state marks a line that could not be
// read, and seen counts the obstacles flagged true on that frame.
struct Line {
    long frame = 0;
    std::string state, side;
    int floor = 0, taps = 0, jumps = 0;
    double x = 0;
    std::vector<int> obstacleFloors;
    int seen = 0;
};

// Picks the fields out with three patterns instead of a JSON parser, so the order of the keys
// matters. A line starting with frame 12, state Playing, floor 3, side Back and car [1.5, gives
// those values and x = 1.5. If the head does not match, the default Line goes back and the caller
// sees its empty state.
Line parse(const std::string& s) {
    // The re delimiter is needed because the pattern itself contains a closing bracket followed by
    // a quote, which would end a plain raw string early.
    static const std::regex head(R"re(^\{"frame":(\d+),"state":"(\w+)","stage":\d+,"floor":(\d+),"side":"(\w+)","car":\[([-0-9.e]+),)re");
    static const std::regex counts(R"re("taps":(\d+),"jumps":(\d+),"obstacles":\[)re");
    static const std::regex obstacle(R"re(\{"floor":(\d+),"index":\d+,"at":\[[-0-9.e,]+\],"seen":(true|false)\})re");
    Line l;
    std::smatch m;
    if (!std::regex_search(s, m, head)) return l;
    l.frame = std::stol(m[1]);
    l.state = m[2];
    l.floor = std::stoi(m[3]);
    l.side = m[4];
    l.x = std::stod(m[5]);
    if (std::regex_search(s, m, counts)) {
        l.taps = std::stoi(m[1]);
        l.jumps = std::stoi(m[2]);
    }
    // A default-constructed iterator is the end, so a line without obstacles adds nothing.
    for (auto it = std::sregex_iterator(s.begin(), s.end(), obstacle); it != std::sregex_iterator(); ++it) {
        l.obstacleFloors.push_back(std::stoi((*it)[1]));
        if ((*it)[2] == "true") ++l.seen;
    }
    return l;
}

TEST(RunTrace, DescribesEveryFrameOfAClearedStage) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("rampart-trace-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "trace.jsonl";
    const auto [status, out] = rr::test::runProgram(RAMPART_BINARY, "--headless --autoplay --stages 1 --seed 2 --data-dir " +
                                                                        rr::test::shellQuoted(dir / "data") + " --trace " +
                                                                        rr::test::shellQuoted(file));
    ASSERT_EQ(status, 0) << out;
    std::ifstream in(file);
    std::vector<Line> lines;
    for (std::string s; std::getline(in, s);) {
        lines.push_back(parse(s));
        ASSERT_FALSE(lines.back().state.empty()) << "unreadable line: " << s;
    }
    // The lines are in memory by now, so the folder can go before the checks that may end the test
    // early.
    std::filesystem::remove_all(dir);
    ASSERT_GT(lines.size(), 600u);

    int playing = 0, highestFloor = 0, tapsWhilePlaying = 0, seen = 0;
    bool cleared = false;
    // Starts at the second line because each frame is compared with the one before it.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const Line& before = lines[i - 1];
        ASSERT_EQ(l.frame, before.frame + 1) << "one line per frame";
        // Must come before the skip below, which passes over every state but Playing.
        if (l.state == "EndSuccess") cleared = true;
        if (l.state != "Playing") continue;
        ++playing;
        tapsWhilePlaying += l.taps;
        seen += l.seen;
        EXPECT_GE(l.floor, highestFloor) << "frame " << l.frame;
        highestFloor = std::max(highestFloor, l.floor);
        if (before.state == "Playing") {
            EXPECT_GE(l.jumps, before.jumps) << "frame " << l.frame;
            // The car's x is compared only between two frames on the Back side of the same floor,
            // with 0.5 of slack: after 10.0, 9.6 passes and 9.4 fails.
            if (l.side == "Back" && before.side == "Back" && l.floor == before.floor) {
                EXPECT_GE(l.x, before.x - 0.5) << "frame " << l.frame;
            }
        }
        for (int f : l.obstacleFloors) EXPECT_LE(f, l.floor) << "frame " << l.frame << ": an obstacle out before its floor";
    }
    EXPECT_TRUE(cleared);
    EXPECT_GT(playing, 600);
    EXPECT_EQ(highestFloor, 8);
    EXPECT_GT(seen, 0);
    // Every jump was asked for by a tap.
    EXPECT_GT(lines.back().jumps, 0);
    // Taps are counted per frame and have to be summed, while jumps is a running total, so its
    // last value is enough. Extra taps that cause no jump are allowed.
    EXPECT_GE(tapsWhilePlaying, lines.back().jumps);
}

TEST(RunTrace, RefusesAFileItCannotWrite) {
    const auto dir = std::filesystem::temp_directory_path() / ("rampart-trace-bad-" + std::to_string(::getpid()));
    // The trace path runs through folders that the test never creates. Error output is merged so
    // that the message can be found in out.
    const auto [status, out] = rr::test::runProgram(RAMPART_BINARY, "--headless --frames 5 --data-dir " + rr::test::shellQuoted(dir) +
                                                                        " --trace " + rr::test::shellQuoted(dir / "no" / "such" / "t.jsonl"),
                                                    rr::test::ErrorOutput::Merged);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find("--trace cannot write"), std::string::npos) << out;
}

} // namespace
