// Writes the game's screens as PNG pictures from scripted headless runs (see --help).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "tools/screens/Screens.h"

namespace rr {
namespace {

// Turns the command line into settings, then shoots each chosen screen and writes it as a PNG.
// Parsing comes first and stops at the first bad argument, so a mistake ends the process with code
// 2 before a folder is made or a game is started. After that each screen stands alone: a failure
// is printed and counted, the rest are still tried, and the exit code becomes 1.
struct Options {
    std::string out = "screens";
    ScreenSettings settings;
    std::vector<const Screen*> only;  ///< empty: every screen
    bool help = false;
};

// The caller picks the stream: stdout for requested help, stderr after a bad argument. The names
// come from the screen table, so a new entry there is listed without a change here.
void usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: screens [--out DIR] [--size WxH] [--car N] [--only NAME[,NAME...]]\n"
                 "Writes the game's screens as PNG files from scripted headless runs of the game scene.\n"
                 "  --out DIR    folder for the pictures (made if absent; default ./screens)\n"
                 "  --size WxH   picture size, 16 to 4096 each way (default 1080x1920)\n"
                 "  --car N      the car to drive, 0 to 11 (default 0)\n"
                 "  --only LIST  only these screens, names separated by commas\n"
                 "  --help       this text\n"
                 "Screens (file NAME.png):\n");
    for (const Screen& s : allScreens()) std::fprintf(to, "  %-9s %s\n", s.name, s.description);
}

bool parseOnly(const std::string& list, Options& o, std::string& error) {
    std::size_t from = 0;
    // The bound includes the end of the list, so an empty list or a trailing comma yields an empty
    // name, which is refused as unknown.
    while (from <= list.size()) {
        // Without the clamp, a missing comma would give npos, and npos + 1 wraps to 0 and restarts
        // the scan. For "ready,boost" the commas fall at 5 and 11, and from = 12 ends the loop.
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string name = list.substr(from, comma - from);
        const Screen* s = findScreen(name);
        if (!s) {
            error = "--only: no screen named \"" + name + "\"";
            return false;
        }
        // Repeated names are kept, and a second --only adds to the first.
        o.only.push_back(s);
        from = comma + 1;
    }
    return true;
}

bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that lacks its value matches no branch below and ends in the final error.
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (a == "--size" && hasValue) {
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c catches trailing text: "1080x1920" converts two items, "1080x1920p"
            // three and "1080" one, so only the first passes.
            if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 4096 || h > 4096) {
                error = "--size wants WxH between 16 and 4096, got " + std::string(argv[i]);
                return false;
            }
            o.settings.width = w;
            o.settings.height = h;
        } else if (a == "--car" && hasValue) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            // Refuses text without digits, trailing characters as in "3x", and numbers outside the
            // range.
            if (end == argv[i] || *end || n < 0 || n > 11) {
                error = "--car wants a car number 0 to 11, got " + std::string(argv[i]);
                return false;
            }
            o.settings.car = static_cast<int>(n);
        } else if (a == "--only" && hasValue) {
            if (!parseOnly(argv[++i], o, error)) return false;
        } else {
            error = "unknown or incomplete option " + a;
            return false;
        }
    }
    return true;
}

int run(const Options& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    if (ec) {
        std::fprintf(stderr, "screens: cannot make %s: %s\n", options.out.c_str(), ec.message().c_str());
        return 1;
    }
    std::vector<const Screen*> screens = options.only;
    if (screens.empty())
        for (const Screen& s : allScreens()) screens.push_back(&s);
    int failures = 0;
    for (const Screen* s : screens) {
        const std::filesystem::path path = std::filesystem::path(options.out) / (std::string(s->name) + ".png");
        Image picture;
        std::string error;
        if (shootScreen(*s, options.settings, picture, error) && writePng(picture, path, error)) {
            std::printf("wrote %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "screens: %s: %s\n", path.c_str(), error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace
} // namespace rr

int main(int argc, char** argv) {
    rr::Options options;
    std::string error;
    // Parsing goes on after --help, so a bad argument beside it still gives the error and code 2.
    if (!rr::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "screens: %s\n", error.c_str());
        rr::usage(stderr);
        return 2;
    }
    if (options.help) {
        rr::usage(stdout);
        return 0;
    }
    return rr::run(options);
}
