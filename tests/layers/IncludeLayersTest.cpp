// The source folders keep their layer order: the engine includes nothing of the game, and each game
// folder includes only its own headers and those of the folders below it. The order is written in
// docs/architecture.md; a new folder takes its place in kGameLayers.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The game's folders, lowest first.
constexpr std::array<std::string_view, 8> kGameLayers = {"names", "scenery", "level", "vehicle",
                                                         "services", "shop", "flow", "scenes"};

// The rank of a folder is its index in kGameLayers, so a larger number means a higher layer:
// "names" gives 0, "level" gives 2, "scenes" gives 7. A folder that is not listed gives -1, which
// callers must test for before comparing ranks, since -1 would pass as lower than any real layer.
int layerOf(std::string_view folder) {
    const auto* it = std::find(kGameLayers.begin(), kGameLayers.end(), folder);
    return it == kGameLayers.end() ? -1 : static_cast<int>(it - kGameLayers.begin());
}

/// The quoted includes of a source file.
std::vector<std::string> includesOf(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Leading blanks are skipped so that an indented include counts too. The eight characters
        // from the hash must be exactly "#include", so a line with a space after the hash is
        // passed over.
        const std::size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) continue;
        const std::size_t open = line.find('"', hash + 8);
        // When there is no opening quote, the npos is handed on instead of searching again,
        // because npos + 1 wraps to 0 and would restart the search at the front of the line. An
        // include in angle brackets normally ends here, with no quote to find.
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos) out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

/// The first folder of a path inside `top` ("game/level/Floor.h" -> "level"), or empty.
std::string folderIn(std::string_view top, std::string_view path) {
    // The slash is part of the comparison, so a path in "gameplay/" is not taken for one in
    // "game/". A path shorter than the prefix simply compares unequal.
    if (path.substr(0, top.size() + 1) != std::string(top) + "/") return {};
    path.remove_prefix(top.size() + 1);
    const std::size_t slash = path.find('/');
    // A file directly inside the top folder has no further slash and gives an empty string, which
    // layerOf ranks as -1.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

/// Every include that breaks the layer order in the tree at `root`, one line each.
std::vector<std::string> layerBreaches(const fs::path& root) {
    std::vector<std::string> breaches;
    for (std::string_view top : {"engine", "game"}) {
        // The recursive iterator throws on a folder that does not exist, so a tree lacking one of
        // the two is checked for the other alone.
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            // The generic form has forward slashes on each platform, which folderIn and the
            // expected messages rely on.
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const std::string folder = folderIn(top, file);
            // Without a rank there is nothing to compare the includes against, so a file in an
            // unlisted folder gets this one line and its includes are not read.
            if (top == "game" && layerOf(folder) < 0) {
                breaches.push_back(file + ": game/" + folder + " has no place in the layer order");
                continue;
            }
            for (const std::string& inc : includesOf(entry.path())) {
                if (top == "engine") {
                    if (inc.starts_with("game/") || inc.starts_with("app/"))
                        breaches.push_back(file + " includes " + inc + ": the engine knows nothing of the game");
                    continue;
                }
                if (inc.starts_with("app/") || inc.starts_with("tools/") || inc.starts_with("tests/")) {
                    breaches.push_back(file + " includes " + inc + ": the game includes only the engine and itself");
                    continue;
                }
                const std::string to = folderIn("game", inc);
                // Empty means the include names no folder under game/, such as an engine header,
                // so the layer order has no say in it.
                if (to.empty()) continue;
                // Equal ranks pass, which lets a folder include its own headers. The unlisted
                // target needs its own test: for game/misc the second half asks whether -1 > 7,
                // which is false, and the include would slip through.
                if (layerOf(to) < 0 || layerOf(to) > layerOf(folder))
                    breaches.push_back(file + " includes " + inc + ": game/" + folder + " may not include game/" + to +
                                       ", which is above it");
            }
        }
    }
    // Directory iteration has no specified order, so sorting is what lets the test compare against
    // a fixed list.
    std::sort(breaches.begin(), breaches.end());
    return breaches;
}

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// layerBreaches opens the file.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(IncludeLayers, FindsEveryIncludeThatReachesUp) {
    const fs::path root = fs::temp_directory_path() / ("layers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                       "_" + std::to_string(std::hash<std::string>{}(__FILE__)));
    // Clears what an interrupted run may have left under the same name; a stray source file there
    // would add breaches to the result.
    fs::remove_all(root);
    write(root / "engine/core/Frame.h", "#include \"engine/base/Math.h\"\n  #include \"game/flow/GameController.h\"\n");
    write(root / "game/names/Values.h", "#include <string>\n");
    // Both includes are allowed, one lower and one in the same folder. Section.h is never written:
    // the check reads the text of includes and does not open what they name.
    write(root / "game/level/Floor.h", "#include \"game/names/Values.h\"\n#include \"game/level/Section.h\"\n");
    write(root / "game/vehicle/Car.cpp", "#include \"game/level/Floor.h\"\n#include \"game/flow/GameController.h\"\n");
    write(root / "game/flow/GameController.h", "#include \"game/vehicle/Car.h\"\n#include \"app/GameRuntime.h\"\n");
    write(root / "game/extras/Thing.h", "#include \"game/names/Values.h\"\n");
    write(root / "game/scenes/Scenes.cpp", "#include \"game/flow/GameController.h\"\n#include \"game/misc/Old.h\"\n");
    // Listed in sorted order, as layerBreaches returns them.
    const std::vector<std::string> expected = {
        "engine/core/Frame.h includes game/flow/GameController.h: the engine knows nothing of the game",
        "game/extras/Thing.h: game/extras has no place in the layer order",
        "game/flow/GameController.h includes app/GameRuntime.h: the game includes only the engine and itself",
        "game/scenes/Scenes.cpp includes game/misc/Old.h: game/scenes may not include game/misc, which is above it",
        "game/vehicle/Car.cpp includes game/flow/GameController.h: game/vehicle may not include game/flow, which is "
        "above it",
    };
    EXPECT_EQ(layerBreaches(root), expected);
    fs::remove_all(root);
}

TEST(IncludeLayers, TheSourceTreeKeepsItsOrder) {
    const fs::path root = RAMPART_SOURCE_DIR;
    // A wrong root has to stop the test here, since layerBreaches finds no folders there and
    // returns an empty list, which would look like a pass.
    ASSERT_TRUE(fs::exists(root / "game/flow/GameController.h")) << root;
    // Catches a name left in kGameLayers after its folder was renamed or removed.
    for (std::string_view folder : kGameLayers) EXPECT_TRUE(fs::is_directory(root / "game" / folder)) << folder;
    const std::vector<std::string> breaches = layerBreaches(root);
    for (const std::string& b : breaches) ADD_FAILURE() << b;
}

} // namespace
