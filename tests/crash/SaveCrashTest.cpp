// Kills the real game (SIGKILL) at seeded random moments of autoplay runs on one data folder. After
// every kill the save opens, and "Stage", "Gem" and every car's ownership hold the values of one
// save that was really made durable: the last one the game reported written, or the one it was
// writing when it died. Never a torn mix, never an older save than the last written one.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/SpawnGame.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 50;
constexpr int kChains = 2;
constexpr std::uint64_t kSeed = 20261223;

/// The checked keys that hold an integer, with their values; absent keys are left out.
using Snapshot = std::map<std::string, int>;

std::vector<std::string> checkedKeys() {
    std::vector<std::string> keys = {"Stage", "Gem"};
    for (int n = 0; n < 12; ++n) keys.push_back("UNLOCK_C" + std::to_string(n));
    return keys;
}

Snapshot fromJson(const nlohmann::json& values) {
    Snapshot s;
    for (const std::string& key : checkedKeys()) {
        auto it = values.find(key);
        if (it != values.end() && it->is_number_integer()) s[key] = it->get<int>();
    }
    return s;
}

Snapshot fromStore(const KeyValueStore& store) {
    Snapshot s;
    const std::vector<std::string> keys = checkedKeys();
    for (const KeyValueStore::Entry& e : store.entries())
        if (e.isInt && std::find(keys.begin(), keys.end(), e.key) != keys.end()) s[e.key] = e.intValue;
    return s;
}

std::string describe(const Snapshot& s) { return nlohmann::json(s).dump(); }

/// What one killed run's trace allows the save to hold.
struct Allowed {
    Snapshot durable;                ///< the last save reported written (or what was there before)
    std::optional<Snapshot> pending; ///< a save that began and was not reported done
    int written = 0;
};

Allowed readTrace(const fs::path& file, const Snapshot& before) {
    Allowed a{before, std::nullopt, 0};
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("save")) {
            ADD_FAILURE() << "trace line is not whole: " << line;
            continue;
        }
        const std::string phase = j["save"].get<std::string>();
        if (phase == "writing") {
            a.pending = fromJson(j["values"]);
        } else if (phase == "written") {
            if (!a.pending) {
                ADD_FAILURE() << "a save was reported written without having begun";
                continue;
            }
            a.durable = *a.pending;
            a.pending.reset();
            ++a.written;
        } else if (phase == "failed") {
            a.pending.reset();
        }
    }
    return a;
}

pid_t launch(const std::vector<std::string>& args) { return test::spawnGame(RAMPART_BINARY, args); }

std::vector<std::string> runArgs(const fs::path& dir, const fs::path& trace, int seed) {
    return {"--headless", "--autoplay", "--stages", "1", "--seed", std::to_string(seed), "--data-dir", dir.string(),
            "--trace-saves", trace.string()};
}

/// Waits for the game; true when it ended by itself with success.
bool endedWell(pid_t pid, bool& killed) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

/// Returns as soon as the trace shows the n-th save beginning (or the time is up), so the kill
/// that follows lands in or right after that save's commit.
void waitForSaveStart(const fs::path& trace, int n, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(trace);
        int begun = 0;
        for (std::string line; std::getline(in, line);) begun += line.find("\"writing\"") != std::string::npos;
        if (begun >= n) return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

struct ChainResult {
    int savesWritten = 0;
    int killedWhileWriting = 0;  ///< a save was under way
    int committedUnreported = 0; ///< ... and its commit had already made it to the file
    int endedFirst = 0;
};

/// Kills runs on one data folder again and again, checking the save after each kill. Each run
/// first stores seeded values with --set (saved at once), then plays. Every other kill falls at a
/// random moment; the others fall the moment a chosen save begins.
void killChain(const fs::path& dir, std::uint64_t seed, int kills, int windowMs, ChainResult& result) {
    Log log;
    log.setEcho(false);
    Random random(seed);
    Snapshot before;  // a fresh data folder holds nothing
    for (int i = 0; i < kills; ++i) {
        const fs::path trace = dir / ("trace-" + std::to_string(i) + ".jsonl");
        std::vector<std::string> args = runArgs(dir, trace, i);
        const std::string car = "UNLOCK_C" + std::to_string(random.range(0, 12));
        for (const std::string& set : {"Stage=" + std::to_string(random.range(0, 211)),
                                       "Gem=" + std::to_string(random.range(0, 100000)),
                                       car + "=" + (random.range(0, 2) ? "10" : "0")}) {
            args.push_back("--set");
            args.push_back(set);
        }
        const pid_t pid = launch(args);
        ASSERT_GT(pid, 0);
        if (i % 2 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(random.range(0, windowMs + 1)));
        else
            waitForSaveStart(trace, random.range(1, 6), std::chrono::milliseconds(windowMs));
        ::kill(pid, SIGKILL);
        bool killed = false;
        ASSERT_TRUE(endedWell(pid, killed)) << dir << " run " << i << " failed on its own";
        if (!killed) ++result.endedFirst;

        const Allowed allowed = readTrace(trace, before);
        result.savesWritten += allowed.written;
        auto store = KeyValueStore::open(dir / "save.db", log);
        ASSERT_TRUE(store->movedAsidePath().empty()) << dir << " kill " << i << " left a save that does not open";
        const Snapshot now = fromStore(*store);
        const bool isDurable = now == allowed.durable;
        const bool isPending = allowed.pending && now == *allowed.pending;
        if (allowed.pending) ++result.killedWhileWriting;
        if (isPending && !isDurable) ++result.committedUnreported;
        ASSERT_TRUE(isDurable || isPending)
            << dir << " kill " << i << ": the save holds " << describe(now) << "; the last written save was "
            << describe(allowed.durable)
            << (allowed.pending ? "; the one being written was " + describe(*allowed.pending) : std::string());
        before = now;
    }
}

TEST(SaveCrash, EveryKillLeavesTheValuesOfARealSave) {
    const fs::path root = fs::temp_directory_path() / ("rampart-crash-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "whole");

    // One whole run (a cleared stage and its claim) sets the window the kills fall in: its first
    // half holds the start-up saves, the level setup and the gem pickups of most floors.
    const auto start = std::chrono::steady_clock::now();
    const pid_t whole = launch(runArgs(root / "whole", root / "whole" / "trace.jsonl", 0));
    ASSERT_GT(whole, 0);
    bool killed = false;
    ASSERT_TRUE(endedWell(whole, killed));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const Allowed wholeRun = readTrace(root / "whole" / "trace.jsonl", {});
    EXPECT_FALSE(wholeRun.pending) << "a run that ended by itself left a save unfinished";
    ASSERT_GT(wholeRun.written, 0) << "a whole run saved nothing";

    const int window = static_cast<int>(took.count() / 2);
    // Two chains side by side keep the wall time down.
    std::vector<ChainResult> results(kChains);
    std::vector<std::thread> chains;
    for (int c = 0; c < kChains; ++c) {
        const fs::path dir = root / ("chain-" + std::to_string(c));
        fs::create_directories(dir);
        chains.emplace_back([&, c, dir] { killChain(dir, kSeed + c, kKills / kChains, window, results[c]); });
    }
    for (std::thread& t : chains) t.join();
    ChainResult total;
    for (const ChainResult& r : results) {
        total.savesWritten += r.savesWritten;
        total.killedWhileWriting += r.killedWhileWriting;
        total.committedUnreported += r.committedUnreported;
        total.endedFirst += r.endedFirst;
    }
    std::printf("%d kills within %d ms: %d saves written, %d kills while a save was under way (%d of them after its "
                "commit), %d runs ended first\n",
                kKills, window, total.savesWritten, total.killedWhileWriting, total.committedUnreported,
                total.endedFirst);
    // The kills must have landed among the saves of the runs, or nothing was tested.
    EXPECT_GE(total.savesWritten, kKills / 2);
    fs::remove_all(root);
}

/// The moment a run's clear is saved as owed: the trace shows that save written.
bool waitForOwedClear(const fs::path& trace, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(trace);
        bool owedWriting = false;
        for (std::string line; std::getline(in, line);) {
            if (owedWriting && line.find("\"written\"") != std::string::npos) return true;
            owedWriting = line.find("\"writing\"") != std::string::npos && line.find("OWED_STAGE") != std::string::npos;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

/// A kill or SIGTERM between the clear and the claim loses nothing and pays nothing twice: the
/// next start pays the clear's gems once and starts on the next stage, or (when the claim's save
/// had gone through) finds it paid.
TEST(SaveCrash, AKillOnTheClearScreenLosesNothingAndPaysOnce) {
    const fs::path root = fs::temp_directory_path() / ("rampart-clear-kill-" + std::to_string(::getpid()));
    fs::remove_all(root);
    Log log;
    log.setEcho(false);
    Random random(kSeed);
    int beforeClaim = 0;
    for (const int signal : {SIGKILL, SIGTERM}) {
        for (int i = 0; i < 4; ++i) {
            const fs::path dir = root / (std::to_string(signal) + "-" + std::to_string(i));
            fs::create_directories(dir);
            const fs::path trace = dir / "trace.jsonl";
            const int stage = 3 + i, gems = 1000;
            std::vector<std::string> args = runArgs(dir, trace, i);
            for (const std::string& set : {"Stage=" + std::to_string(stage), "Gem=" + std::to_string(gems)}) {
                args.push_back("--set");
                args.push_back(set);
            }
            const pid_t pid = launch(args);
            ASSERT_GT(pid, 0);
            ASSERT_TRUE(waitForOwedClear(trace, std::chrono::seconds(120))) << dir << ": no clear was saved as owed";
            // Half the kills at once, the others a little later on the clear screen.
            if (i % 2) std::this_thread::sleep_for(std::chrono::milliseconds(random.range(1, 150)));
            ::kill(pid, signal);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);

            // What the clear owed, and whether the claim's save made it before the end.
            int owed = -1;
            std::optional<Snapshot> claimed;
            nlohmann::json pending;
            std::ifstream in(trace);
            for (std::string line; std::getline(in, line);) {
                const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
                if (j.is_discarded() || !j.contains("save")) continue;
                if (j["save"] == "writing") pending = j["values"];
                if (j["save"] != "written" || pending.is_null()) continue;
                if (pending.contains("OWED_GEM"))
                    owed = pending["OWED_GEM"].get<int>();
                else if (owed >= 0 && pending.value("Stage", 0) == stage + 1)
                    claimed = fromJson(pending);
            }
            ASSERT_GE(owed, 0);
            if (!claimed) ++beforeClaim;
            const int paid = claimed ? claimed->at("Gem") : gems + owed;

            // Two starts after the end: the first settles what was owed, the second finds nothing.
            for (int start = 0; start < 2; ++start) {
                const pid_t again = launch({"--headless", "--scene", "1", "--frames", "3", "--data-dir", dir.string()});
                bool killed = false;
                ASSERT_TRUE(endedWell(again, killed) && !killed);
                auto store = KeyValueStore::open(dir / "save.db", log);
                EXPECT_EQ(store->getInt("Stage"), stage + 1) << dir << " start " << start;
                EXPECT_EQ(store->getInt("Gem"), paid) << dir << " start " << start;
                EXPECT_FALSE(store->hasKey("OWED_STAGE")) << dir;
            }
        }
    }
    std::printf("%d of 8 ends fell before the claim's save\n", beforeClaim);
    EXPECT_GT(beforeClaim, 0) << "no end fell in the clear window, so nothing was tested";
    fs::remove_all(root);
}

} // namespace
} // namespace rr
