// The screen writer's six game screens at a small size: each run reaches its moment, each picture
// shows a scene (many shades) and no two pictures are the same screen. The runs are shared among
// three child processes so the whole takes about as long as the longest run, a stage clear.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tools/screens/Screens.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

const ScreenSettings kSmall{.width = 270, .height = 480, .car = 0};

int shades(const Image& image) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        seen.insert((image.rgba[i] >> 3) << 10 | (image.rgba[i + 1] >> 3) << 5 | (image.rgba[i + 2] >> 3));
    return static_cast<int>(seen.size());
}

/// Mean absolute difference per colour channel, 0 to 255.
double difference(const Image& a, const Image& b) {
    double sum = 0;
    std::size_t channels = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        if (i % 4 == 3) continue;
        sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        ++channels;
    }
    return channels ? sum / static_cast<double>(channels) : 0;
}

/// In a child process: shoots the screens and leaves NAME.rgba (or NAME.err) in the folder.
[[noreturn]] void shootInChild(const std::vector<std::string>& names, const fs::path& folder) {
    int failures = 0;
    for (const std::string& name : names) {
        const Screen* screen = findScreen(name);
        Image picture;
        std::string error = "no screen of that name";
        if (screen && shootScreen(*screen, kSmall, picture, error)) {
            std::ofstream(folder / (name + ".rgba"), std::ios::binary)
                .write(reinterpret_cast<const char*>(picture.rgba.data()), static_cast<std::streamsize>(picture.rgba.size()));
        } else {
            std::ofstream(folder / (name + ".err")) << error;
            ++failures;
        }
    }
    ::_exit(failures == 0 ? 0 : 1);
}

bool readPicture(const fs::path& file, Image& picture) {
    std::ifstream in(file, std::ios::binary);
    picture = Image(kSmall.width, kSmall.height);
    in.read(reinterpret_cast<char*>(picture.rgba.data()), static_cast<std::streamsize>(picture.rgba.size()));
    return in.gcount() == static_cast<std::streamsize>(picture.rgba.size());
}

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ScreenWriter, TakesSixDistinctScreensOfTheGame) {
    const fs::path folder = fs::temp_directory_path() / ("rampart-screen-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::vector<std::vector<std::string>> shares = {{"clear"}, {"bonus", "ready"}, {"airborne", "boost", "gameover"}};
    std::vector<pid_t> children;
    for (const auto& share : shares) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0) << "fork failed";
        if (pid == 0) shootInChild(share, folder);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "a screen run crashed";
    }

    const char* names[] = {"ready", "airborne", "boost", "gameover", "clear", "bonus"};
    std::vector<Image> pictures;
    for (const char* name : names) {
        Image picture;
        const bool taken = readPicture(folder / (std::string(name) + ".rgba"), picture);
        EXPECT_TRUE(taken) << name << ": " << readText(folder / (std::string(name) + ".err"));
        if (taken) {
            EXPECT_GE(shades(picture), 200) << name << " looks blank";
        }
        pictures.push_back(std::move(picture));
    }
    fs::remove_all(folder);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(difference(pictures[i], pictures[j]), 4.0) << names[i] << " and " << names[j] << " look alike";
}

} // namespace
} // namespace rr::test
