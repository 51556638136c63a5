/*
 * Checks the event log as text on disk: one JSON object per line, stamped with the local time, and
 * moved to a second file once it grows past a limit. The logger sits in an inner block in the
 * tests that read files, so it is finished with the file before the lines are read back. Time
 * comes from the engine's clock and moves when frames are run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/LocalAnalytics.h"
#include "tests/support/TestFolder.h"

namespace rr {
namespace {

// A file that cannot be opened gives an empty list, and a line break at the end adds no empty last
// line.
std::vector<std::string> readLines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(LocalAnalytics, OlderEventsMoveToASecondFileAtTheSize) {
    const test::TestFolder folder("rampart-analytics");
    const auto& dir = folder.path();
    auto file = dir / "analytics.jsonl";
    Log log;
    log.setEcho(false);
    Engine engine(log);
    LocalClock clock(engine.clock());
    {
        LocalAnalytics a(file, clock, log, 400);
        // A line takes about 70 bytes, so 40 events make some 2800 bytes and pass the limit of 400
        // several times.
        for (int i = 0; i < 40; ++i) a.logEvent("Success", "Level", i);
    }
    EXPECT_LE(std::filesystem::file_size(file), 400u);
    EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), 500u);
    // The newest event has to be in the main file, whatever has been moved to ".1".
    EXPECT_NE(readLines(file).back().find("\"Level\":39"), std::string::npos);
}

TEST(LocalAnalytics, WritesOneJsonLinePerEventWithTheLocalTime) {
    const test::TestFolder folder("rampart-analytics");
    const auto& dir = folder.path();
    auto file = dir / "analytics.jsonl";
    Log log;
    log.setEcho(false);
    Engine engine(log);
    LocalClock clock(engine.clock());
    clock.startAt(DateTime::fromParts(2026, 12, 23, 9, 30, 0));
    {
        LocalAnalytics a(file, clock, log);
        a.logEvent("D0");
        // Sixty frames make one second, which is why the later lines read 09:30:01.
        for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60.0);
        a.logEvent("Success", "Level", 7);
        // A quote and a backslash would break the JSON line if they were written as they are; both
        // the event and the parameter name need escaping.
        a.logEvent("we\"ird", "p\\", -3);
        a.logSpendVirtualCurrency("car 3", "gem", 180);
        EXPECT_EQ(a.eventCount(), 4);
    }
    auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"({"time":"2026-12-23 09:30:00","event":"D0","params":{}})");
    EXPECT_EQ(lines[1], R"({"time":"2026-12-23 09:30:01","event":"Success","params":{"Level":7}})");
    EXPECT_EQ(lines[2], R"({"time":"2026-12-23 09:30:01","event":"we\"ird","params":{"p\\":-3}})");
    EXPECT_NE(lines[3].find(R"("item_name":"car 3","virtual_currency_name":"gem","value":180)"), std::string::npos);

    // A second session appends.
    {
        // Opening an existing file must keep its four lines; the new event becomes the fifth.
        LocalAnalytics a(file, clock, log);
        a.logEvent("D1");
    }
    EXPECT_EQ(readLines(file).size(), 5u);
}

TEST(LocalAnalytics, UnwritableFileFallsBackToTheLog) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    LocalClock clock(engine.clock());
    // Nobody can create folders under /proc, not even root, so opening fails whoever runs the
    // test. The event then goes to the log as the same JSON text.
    LocalAnalytics a("/proc/no-such-dir/analytics.jsonl", clock, log);
    a.logEvent("D0");
    EXPECT_TRUE(log.contains("ANALYTICS: /proc/no-such-dir/analytics.jsonl: cannot be opened for writing"));
    EXPECT_TRUE(log.contains("\"event\":\"D0\""));
}

} // namespace
} // namespace rr
