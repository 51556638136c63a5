// The real rampart binary with the local online services: what reaches analytics.jsonl with and
// without network, and a services.json of the player's in the data directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct ServicesCommandLine : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("rampart-svc-cli-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    int rampart(const std::string& args) {
        const std::string cmd = std::string(RAMPART_BINARY) + " --data-dir '" + dir.string() + "' " + args +
                                " >/dev/null 2>&1";
        return std::system(cmd.c_str());
    }
    void writeOverride(const std::string& text) { std::ofstream(dir / "services.json") << text; }
    std::string file(const char* name) {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ServicesCommandLine, WithNetworkTheSwitchEventIsLoggedAndOfflineOnlyTheFirstDay) {
    writeOverride(R"({"network": "online"})");
    ASSERT_EQ(rampart("--headless --scene 1 --frames 30"), 0);
    std::string online = file("analytics.jsonl");
    EXPECT_NE(online.find("\"event\":\"SoundOnButton\""), std::string::npos) << online;
    EXPECT_NE(online.find("\"event\":\"D0\""), std::string::npos) << online;
    EXPECT_TRUE(std::filesystem::exists(dir / "gameservice.db"));

    std::filesystem::remove(dir / "analytics.jsonl");
    std::filesystem::remove(dir / "save.db");
    ASSERT_EQ(rampart("--headless --scene 1 --frames 30 --offline"), 0);
    std::string offline = file("analytics.jsonl");
    EXPECT_EQ(offline.find("SoundOnButton"), std::string::npos) << offline;
    EXPECT_NE(offline.find("\"event\":\"D0\""), std::string::npos) << offline;
}

TEST_F(ServicesCommandLine, ABadOverrideIsNamedInTheLogAndLeftOut) {
    writeOverride(R"({"ads": {"banner": 12}})");
    EXPECT_EQ(rampart("--headless --scene 1 --frames 10"), 0);
    std::string log = file("log.txt");
    EXPECT_NE(log.find("\"ads.banner\" must be a string"), std::string::npos) << log;
    EXPECT_NE(log.find("using the game's own settings"), std::string::npos) << log;
}

} // namespace
