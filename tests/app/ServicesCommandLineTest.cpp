// The real rampart binary with the local online services: what reaches analytics.jsonl with and
// without network, and a services.json of the player's in the data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TestFolder.h"

namespace {

struct ServicesCommandLine : ::testing::Test {
    rr::test::TestFolder folder{"rampart-svc-cli"};
    // Refers into folder, so folder must stay declared before it.
    const std::filesystem::path& dir = folder.path();

    /// The game's exit code.
    int rampart(const std::string& args) {
        return rr::test::runProgram(RAMPART_BINARY, "--data-dir " + rr::test::shellQuoted(dir) + " " + args).code;
    }
    // The temporary stream is closed when the statement ends, so the game started next reads the
    // full text.
    void writeOverride(const std::string& text) { std::ofstream(dir / "services.json") << text; }
    std::string file(const char* name) { return rr::test::readWholeFile(dir / name); }
};

TEST_F(ServicesCommandLine, WithNetworkTheSwitchEventIsLoggedAndOfflineOnlyTheFirstDay) {
    writeOverride(R"({"network": "online"})");
    ASSERT_EQ(rampart("--headless --scene 1 --frames 30"), 0);
    std::string online = file("analytics.jsonl");
    EXPECT_NE(online.find("\"event\":\"SoundOnButton\""), std::string::npos) << online;
    EXPECT_NE(online.find("\"event\":\"D0\""), std::string::npos) << online;
    EXPECT_TRUE(std::filesystem::exists(dir / "gameservice.db"));

    // The first run's events must go, or the search for SoundOnButton would find them again. The
    // save goes too, so the second run also starts without one and can log D0 as a first day.
    std::filesystem::remove(dir / "analytics.jsonl");
    std::filesystem::remove(dir / "save.db");
    // The services.json written above still says online, so this also checks that --offline wins
    // over it.
    ASSERT_EQ(rampart("--headless --scene 1 --frames 30 --offline"), 0);
    std::string offline = file("analytics.jsonl");
    EXPECT_EQ(offline.find("SoundOnButton"), std::string::npos) << offline;
    EXPECT_NE(offline.find("\"event\":\"D0\""), std::string::npos) << offline;
}

TEST_F(ServicesCommandLine, ABadOverrideIsNamedInTheLogAndLeftOut) {
    // A number where a string belongs: the JSON itself is valid, and the run must still end with
    // status 0.
    writeOverride(R"({"ads": {"banner": 12}})");
    EXPECT_EQ(rampart("--headless --scene 1 --frames 10"), 0);
    std::string log = file("log.txt");
    EXPECT_NE(log.find("\"ads.banner\" must be a string"), std::string::npos) << log;
    EXPECT_NE(log.find("using the game's own settings"), std::string::npos) << log;
}

} // namespace
