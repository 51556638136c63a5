// A small replay driver for the fuzz targets, built with the normal compiler for `make test`: it
// feeds every file of a seed corpus to the target, then a fixed number of seeded mutations of them
// (bit flips, byte changes, inserts, deletes, repeats, splices of two inputs). Same seed, same
// inputs. On a failed check or a sanitizer report the input is written to fuzz-failure-<name>.bin
// in the working folder.
//
//   usage: <target> CORPUS_DIR [--runs N] [--seed S] [--max-len BYTES]
//          (mutants are cut to --max-len, by default 4096 or 1024 more than the largest seed)
//          <target> FILE...         (replays the given inputs only, like libFuzzer)

#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Random.h"

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define RAMPART_HAS_DEATH_CALLBACK 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::string gName = "target";
const Bytes* gCurrent = nullptr;

void keepCurrentInput() {
    if (!gCurrent) return;
    const std::string file = "fuzz-failure-" + gName + ".bin";
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(gCurrent->data(), 1, gCurrent->size(), f);
        std::fclose(f);
        std::fprintf(stderr, "the failing input is in %s\n", file.c_str());
    }
}

Bytes readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void run(const Bytes& input) {
    gCurrent = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    gCurrent = nullptr;
}

// Characters the text formats under test are made of, so mutations reach past the first check.
constexpr char kTokens[] = "0123456789 -:.,[]{}\"\nTZ+e";

Bytes mutate(const std::vector<Bytes>& corpus, rr::Random& random, std::size_t maxLen) {
    Bytes b = corpus[static_cast<std::size_t>(random.range(0, static_cast<int>(corpus.size())))];
    const int edits = random.range(1, 5);
    for (int e = 0; e < edits; ++e) {
        const int size = static_cast<int>(b.size());
        const int at = size > 0 ? random.range(0, size) : 0;
        switch (random.range(0, 7)) {
        case 0:  // flip a bit
            if (size > 0) b[static_cast<std::size_t>(at)] ^= static_cast<std::uint8_t>(1u << random.range(0, 8));
            break;
        case 1:  // any byte
            if (size > 0) b[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(random.range(0, 256));
            break;
        case 2:  // insert a character of the format
            b.insert(b.begin() + at, static_cast<std::uint8_t>(kTokens[random.range(0, sizeof kTokens - 1)]));
            break;
        case 3:  // delete a run
            if (size > 0) b.erase(b.begin() + at, b.begin() + std::min(size, at + random.range(1, 9)));
            break;
        case 4: {  // repeat a run
            if (size == 0) break;
            const int len = std::min(size - at, random.range(1, 17));
            Bytes run(b.begin() + at, b.begin() + at + len);
            b.insert(b.begin() + at, run.begin(), run.end());
            break;
        }
        case 5: {  // splice in a piece of another input
            const Bytes& other = corpus[static_cast<std::size_t>(random.range(0, static_cast<int>(corpus.size())))];
            if (other.empty()) break;
            const int from = random.range(0, static_cast<int>(other.size()));
            const int len = std::min(static_cast<int>(other.size()) - from, random.range(1, 33));
            b.insert(b.begin() + at, other.begin() + from, other.begin() + from + len);
            break;
        }
        default:  // cut the end off
            b.resize(static_cast<std::size_t>(at));
            break;
        }
    }
    if (b.size() > maxLen) b.resize(maxLen);
    return b;
}

bool parseCount(const char* text, std::uint64_t& out) {
    const std::string_view s(text);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}

} // namespace

int main(int argc, char** argv) {
    gName = fs::path(argv[0]).filename().string();
    rr::fuzz::setFailureHook(keepCurrentInput);
#ifdef RAMPART_HAS_DEATH_CALLBACK
    __sanitizer_set_death_callback(keepCurrentInput);
#endif
    std::uint64_t runs = 2000, seed = 1, maxLen = 0;
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::uint64_t* option = a == "--runs" ? &runs : a == "--seed" ? &seed : a == "--max-len" ? &maxLen : nullptr;
        if (option) {
            if (i + 1 >= argc || !parseCount(argv[++i], *option)) {
                std::fprintf(stderr, "%s: %s needs a whole number\n", gName.c_str(), a.c_str());
                return 2;
            }
        } else {
            paths.emplace_back(a);
        }
    }
    if (paths.empty()) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [--runs N] [--seed S] [--max-len BYTES] | FILE...\n", gName.c_str());
        return 2;
    }
    std::vector<Bytes> corpus;
    bool onlyFiles = true;
    for (const fs::path& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            onlyFiles = false;
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(p, ec))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files) corpus.push_back(readFile(f));
        } else if (fs::is_regular_file(p, ec)) {
            corpus.push_back(readFile(p));
        } else {
            std::fprintf(stderr, "%s: no such file or folder: %s\n", gName.c_str(), p.c_str());
            return 2;
        }
    }
    if (corpus.empty()) corpus.emplace_back();
    if (maxLen == 0) {
        maxLen = 4096;
        for (const Bytes& b : corpus) maxLen = std::max<std::uint64_t>(maxLen, b.size() + 1024);
    }
    for (const Bytes& input : corpus) run(input);
    if (onlyFiles) {
        std::printf("%s: %zu inputs replayed, no failure\n", gName.c_str(), corpus.size());
        return 0;
    }
    rr::Random random(seed);
    for (std::uint64_t i = 0; i < runs; ++i) run(mutate(corpus, random, maxLen));
    std::printf("%s: %zu seeds and %llu mutations, no failure\n", gName.c_str(), corpus.size(),
                static_cast<unsigned long long>(runs));
    return 0;
}
