// A scripted session of the real binary: from the game scene into the shop, buy and equip car 1,
// back to the game and start a run with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunProgram.h"

namespace {

std::string run(const std::string& args) { return rr::test::runProgram(RAMPART_BINARY, args).out; }

TEST(ShopSession, BuysCarOneEquipsItAndStartsARunWithIt) {
    const auto dir = std::filesystem::temp_directory_path() / ("rampart-shop-session-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "shop.txt";
    std::ofstream(script) << "# into the shop, buy car 1, select it again, back, play\n"
                             "5 press Canvas/Shop\n"
                             "20 press ShopCanvas/Lists/NormalList/Viewport/Content/1\n"
                             "30 press ShopCanvas/Buttons/Purchase\n"
                             "70 press ShopCanvas/Lists/NormalList/Viewport/Content/1\n"
                             "110 key back\n"
                             "180 press Canvas/TapToPlay\n";
    const std::string data = "--data-dir '" + (dir / "data").string() + "'";
    const std::string summary =
        run("--headless --scene 1 --seed 1 --frames 200 --set Gem=70 --input '" + script.string() + "' " + data);
    EXPECT_NE(summary.find("\"gem\":0"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\"state\":\"Playing\""), std::string::npos) << summary;

    const std::string dump = run("--dump-store " + data);
    EXPECT_NE(dump.find("\"UNLOCK_C1\":10"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"CharacterIndex\":1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Gem\":0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"SelectIndex\":1"), std::string::npos) << dump;

    // The log names no button the script could not press.
    std::ifstream log(dir / "data" / "log.txt");
    for (std::string line; std::getline(log, line);) EXPECT_EQ(line.find("INPUT"), std::string::npos) << line;
    std::filesystem::remove_all(dir);
}

} // namespace
